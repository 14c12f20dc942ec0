#include "engine/ui/Button.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    const auto actions = onClick; // an action may rebind the button
    for (const auto& action : actions) guard(object().name() + " click", action);
    return true;
}

} // namespace engine
