#pragma once
// The guide lines on the ground: in R two lines from the rear corners of
// the car in play follow the path they will take for the next 4 m at the
// wheel angle of this frame; in D the same ahead of the car, when the
// player turned them on ("GuideLinesAhead"). Red near the car, yellow from
// 0.5 m, green from 1 m, with marks across at 0.5, 1 and 2 m (GuidePath).
//
// They are flat pieces a centimetre over the road, drawn with the world,
// so props stand over them; they have no collider and take no touch. They
// hide while the car is not driven (the level over, another gear).

#include "content/gameplay/GuidePath.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace engine {
class Slider;
}

namespace content::gameplay {

class GuideLines : public engine::Behaviour {
public:
    GuideLines() { answerAs("GuideLines"); }

    static constexpr int segmentsPerLine = 16;
    std::vector<engine::Ref<engine::SceneObject>> left, right; // segmentsPerLine each
    std::vector<engine::Ref<engine::SceneObject>> marks;        // 2 per mark: left, right

    // Which lines show now: 0 none, -1 behind the car, 1 ahead of it.
    int showing() const { return showing_; }
    // The far ends of the two lines in the car's ground plane (x to its right).
    glm::vec2 farLeft() const { return farLeft_; }
    glm::vec2 farRight() const { return farRight_; }

    void lateUpdate() override;

private:
    void hideAll();
    int showing_ = 0;
    glm::vec2 farLeft_{0.0f}, farRight_{0.0f};
};

// The car's outline as the guide lines and the sensors measure it: from its
// "Chassis" box and its tuning.
GuideShape guideShapeOf(const engine::SceneObject& car);

// The lines' pieces, hidden, under one root object "GuideLines".
void buildGuideLines(engine::Scene& s);

} // namespace content::gameplay
