#pragma once
// Fingers on the screen, fed the way the window feeds them: each press,
// move and release reaches both the raw input (pixels) and the interface
// (reference units, through hit testing). Positions are in reference units.

#include "engine/input/Input.h"
#include "engine/loop/ManualClock.h"
#include "engine/ui/Ui.h"

#include <glm/glm.hpp>

namespace testsupport {

struct Fingers {
    engine::ManualClock& clock;

    static glm::vec2 pixels(glm::vec2 ref) { return ref * engine::Ui::pixelsPerUnit(); }
    void down(int id, glm::vec2 ref) const {
        engine::Input::touchDown(id, pixels(ref));
        engine::Ui::pointerDown(id, ref);
    }
    void move(int id, glm::vec2 ref) const {
        engine::Input::touchMove(id, pixels(ref));
        engine::Ui::pointerMove(id, ref);
    }
    void up(int id, glm::vec2 ref) const {
        engine::Input::touchMove(id, pixels(ref));
        engine::Ui::pointerUp(id, ref);
        engine::Input::touchUp(id);
    }
    // Runs frames and clears each frame's movement, as the window does.
    void frames(int n = 1) const {
        for (int i = 0; i < n; ++i) {
            clock.frames(1);
            engine::Input::endFrame();
        }
    }
    void tap(glm::vec2 ref) const {
        down(0, ref);
        up(0, ref);
        frames();
    }
    void tap(const engine::SceneObject& o) const { tap(engine::Ui::rectOf(o).centre()); }
};

} // namespace testsupport
