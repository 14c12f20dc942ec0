#pragma once
// Small steps the menu controller repeats on its scene objects.

#include "engine/anim/ValueAnimation.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace game::menu {

inline void show(const engine::Ref<engine::SceneObject>& o) { o->setActive(true); }
inline void hide(const engine::Ref<engine::SceneObject>& o) { o->setActive(false); }

inline void hideAll(const engine::RefList<engine::SceneObject>& list) {
    for (const auto& o : list) o->setActive(false);
}

// Plays the object's prepared animation from its beginning.
inline void restartAnimation(const engine::Ref<engine::SceneObject>& o) {
    auto* animation = o->get<engine::ValueAnimation>();
    if (!animation) throw engine::MissingReference(o->name() + " has no value animation");
    animation->restart();
}

} // namespace game::menu
