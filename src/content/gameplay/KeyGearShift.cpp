/*
 * Each update weighs the held keys, the slider's gear (0 is D, 1 is R) and the Player's speed, and
 * a timer grows only while they all call for a shift. A frame that breaks this clears the timer.
 * Once it is full, the slider's state and a hit test decide whether the value flips.
 */
#include "content/gameplay/KeyGearShift.h"

#include "engine/input/Input.h"
#include "game/gameplay/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

#include <cmath>
#include <glm/glm.hpp>

namespace content::gameplay {

void KeyGearShift::update() {
    using engine::Input;
    using engine::Key;
    auto* slider = object().get<engine::Slider>();
    const bool back = Input::key(Key::Down) || Input::key(Key::S);
    const bool ahead = Input::key(Key::Up) || Input::key(Key::W);
    // Without a slider the gear is -1, which matches neither case below, so the slider is not null
    // past the early return.
    const float gear = slider ? slider->value() : -1.0f;
    // Held against the gear, and only that way.
    const bool against = (gear == 0 && back && !ahead) || (gear == 1 && ahead && !back);
    game::GameManager* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* c = gm ? gm->Player.tryGet() : nullptr;
    auto* body = c ? c->get<engine::Rigidbody>() : nullptr;
    // Along the nose: a braked car still sways a little on its springs.
    const bool stands = body && std::abs(glm::dot(body->velocity(), c->transform().forward())) < standing;
    if (!against || !stands) {
        stood_ = 0;
        return;
    }
    stood_ += engine::Time::deltaTime();
    if (stood_ + 1e-6 < standFor) return;
    // Cleared before the checks below, so a refused shift waits another full 0.2 s.
    stood_ = 0;
    if (!slider->enabled() || !slider->interactable) return;
    const engine::Rect r = engine::Ui::rectOf(object());
    if (engine::Ui::hitTest({r.x + r.w * 0.5f, r.y + r.h * 0.5f}) != &object()) return;
    slider->setValue(gear == 0 ? 1.0f : 0.0f);
}

} // namespace content::gameplay
