#pragma once
// Scene loading for game code, on the running engine.

#include "engine/scene/AsyncLoad.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

class Scenes {
public:
    static void load(int index);
    static std::shared_ptr<AsyncLoad> loadAsync(int index);
    // SceneManager::addLoadWork on the running engine.
    static void addLoadWork(std::string name, std::function<bool()> slice);
    static int activeIndex();
    static Scene& active();
};

} // namespace engine
