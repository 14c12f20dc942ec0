#pragma once
// Scene loading for game code, on the running engine.

#include "engine/scene/AsyncLoad.h"

#include <memory>

namespace engine {

class Scene;

class Scenes {
public:
    static void load(int index);
    static std::shared_ptr<AsyncLoad> loadAsync(int index);
    static int activeIndex();
    static Scene& active();
};

} // namespace engine
