#pragma once
// Puts its element in one of two places by the screen's shape: `narrow`
// while the screen is less than `below` reference units wide (4:3 and 16:9
// next to 720 high), `wide` otherwise. For a control whose place on a wide
// phone would lie over the middle of a narrower screen.

#include "content/ui/UiKit.h"
#include "engine/core/Behaviour.h"

namespace content::ui {

class ShapePlace : public engine::Behaviour {
public:
    Place wide;
    Place narrow;
    float below = 0; // screen width in reference units

    ShapePlace() { answerAs("ShapePlace"); }
    void awake() override { fit(); }
    void onActiveChanged() override { fit(); }
    void update() override { fit(); }
    void fit();
};

} // namespace content::ui
