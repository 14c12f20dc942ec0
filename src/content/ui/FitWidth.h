#pragma once
// Shrinks its element (scale about its pivot) when the screen is too
// narrow for it: on a 4:3 screen a row laid out for 16:9 still fits, with
// `reserve` units left free for what sits beside it. Never grows it.

#include "engine/core/Behaviour.h"

namespace content::ui {

class FitWidth : public engine::Behaviour {
public:
    float width = 1280; // the element's own width, in reference units
    float reserve = 0;  // kept free beside it, both sides together

    FitWidth() { answerAs("FitWidth"); }
    void awake() override { fit(); }
    void update() override { fit(); }
    void fit();
};

} // namespace content::ui
