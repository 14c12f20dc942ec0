#pragma once
// Calls scene-wired actions from the pointer events of the PointerArea on
// its object: what a scene sets up to bind an area's enter and exit to a
// behaviour's operations.

#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace content::ui {

class PointerTrigger : public engine::Behaviour {
public:
    std::vector<std::function<void()>> onEnter;
    std::vector<std::function<void()>> onExit;

    PointerTrigger() { answerAs("PointerTrigger"); }
    void onPointerEvent(const engine::PointerEvent& event) override;
};

} // namespace content::ui
