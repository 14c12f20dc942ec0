#pragma once
// The boot scene's controller: keeps the splash up while the menu scene
// loads in the background, switches the ad manager on after 0.5 s and lets
// the menu take over after 2.5 s (later only while it is still loading).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/AsyncLoad.h"

#include <memory>

namespace game {

class SplashScreen : public engine::Behaviour {
public:
    SplashScreen();

    // The object that carries the ad manager, switched off as built.
    engine::Ref<engine::SceneObject> ads;

protected:
    void start() override;

private:
    void enableAds();
    void loadScene();

    std::shared_ptr<engine::AsyncLoad> sync;
};

} // namespace game
