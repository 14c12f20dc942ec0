#pragma once
// The way to the bay. While the bay is off screen (or behind the camera),
// an arrow at the edge of a band of the screen that no control uses
// points towards it, with the distance from the car ("12 m"); while it is
// on screen the bay's marking pulses instead. Both stop once the car is
// parked or the level has failed. The arrow never takes touches.

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>
#include <memory>

namespace game {

class BayPointer : public engine::Behaviour {
public:
    BayPointer();

    engine::Ref<engine::SceneObject> arrow; // UiRect anchored top left, pivot centre
    engine::Ref<engine::Image> arrowImage;
    engine::Ref<engine::Text> distanceText;
    // The band the arrow keeps to, as insets from the screen's edges in
    // reference units (left, top, right, bottom), clear of every control.
    glm::vec4 band{330, 140, 210, 310};
    std::shared_ptr<engine::Material> marking; // the bay's lines
    engine::Color calm, bright;                // the pulse runs between them
    float pulseSeconds = 0.9f;

    // Where the bay stood on the last frame: on the screen or not.
    bool bayOnScreen() const { return onScreen_; }

protected:
    void lateUpdate() override;

private:
    bool onScreen_ = false;
    bool pulsing_ = false;
    double pulseTime_ = 0;
};

} // namespace game
