/*
 * Copies one of two places into the element's UiRect on each call, so a changed screen width is
 * picked up at the next update.
 */
#include "content/ui/ShapePlace.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

void ShapePlace::fit() {
    auto* r = object().get<engine::UiRect>();
    if (!r) return;
    // A width of exactly `below` takes `wide`.
    const Place& p = engine::Ui::screen().w < below ? narrow : wide;
    r->anchor(p.anchor);
    r->position = p.position;
    r->size = p.size;
}

} // namespace content::ui
