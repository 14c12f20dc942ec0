/*
 * Compares the scheme in use with the control's own on each call, then sets its opacity and its
 * touch parts to match, writing the enabled flags only when they change.
 */
#include "content/gameplay/SchemeOnly.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/UiRect.h"

namespace content::gameplay {

void SchemeOnly::apply() {
    const bool mine = platform::VehicleController::scheme() == scheme_;
    if (auto* r = object().get<engine::UiRect>()) r->alpha = mine ? 1.0f : 0.0f;
    if (auto* p = object().get<engine::PointerArea>(); p && p->enabled() != mine) p->setEnabled(mine);
    if (auto* b = object().get<engine::Button>(); b && b->enabled() != mine) b->setEnabled(mine);
}

} // namespace content::gameplay
