/*
 * Hands one pointer event to the behaviours on the area's object, each in its own guard.
 */
#include "engine/ui/PointerArea.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

void PointerArea::deliver(const PointerEvent& event) {
    for (Behaviour* b : object().getAll<Behaviour>()) {
        // Tested before each call, so a handler can switch off a later one.
        if (!b->isActiveAndEnabled()) continue;
        guard(b->className() + ".onPointerEvent", [&] { b->onPointerEvent(event); });
    }
}

} // namespace engine
