#pragma once
// The window follows the Graphics setting of the stored player record
// ("Graphics"), and keeps there the level a first start measured.

#include "engine/backend/WindowApp.h"

namespace content::menu {

void followGraphicsSetting(engine::backend::WindowOptions& window);

} // namespace content::menu
