/*
 * Compares the last input device with the wanted one and writes alpha 1 or 0, if there is a
 * UiRect.
 */
#include "content/ui/DeviceOnly.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

void DeviceOnly::apply() {
    if (auto* r = object().get<engine::UiRect>()) r->alpha = engine::Input::lastDevice() == device_ ? 1.0f : 0.0f;
}

} // namespace content::ui
