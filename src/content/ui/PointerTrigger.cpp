/*
 * Picks the action list that matches an enter or exit event and runs it in order; other kinds are
 * ignored.
 */
#include "content/ui/PointerTrigger.h"

#include "engine/core/Guard.h"
#include "engine/ui/PointerEvent.h"

namespace content::ui {

void PointerTrigger::onPointerEvent(const engine::PointerEvent& event) {
    const auto* actions = event.kind == engine::PointerEvent::Kind::Enter  ? &onEnter
                          : event.kind == engine::PointerEvent::Kind::Exit ? &onExit
                                                                           : nullptr;
    if (!actions) return;
    // Walks the live list, so an action must not add to or remove from it.
    for (const auto& action : *actions) engine::guard("PointerTrigger", action);
}

} // namespace content::ui
