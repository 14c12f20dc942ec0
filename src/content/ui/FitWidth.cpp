/*
 * Sets the scale to the free screen width divided by the element's own width.
 */
#include "content/ui/FitWidth.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace content::ui {

void FitWidth::fit() {
    auto* r = object().get<engine::UiRect>();
    if (!r || width <= 0) return;
    // 960 units free for a width of 1280 give 0.75; the floor of 0.1 keeps the scale positive.
    r->scale = std::clamp((engine::Ui::screen().w - reserve) / width, 0.1f, 1.0f);
}

} // namespace content::ui
