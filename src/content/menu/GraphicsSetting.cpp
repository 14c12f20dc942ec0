/*
 * Installs two callbacks that go to the stored player record at every call, so no level is cached
 * here.
 */
#include "content/menu/GraphicsSetting.h"

#include "game/record/PlayerRecord.h"

namespace content::menu {

void followGraphicsSetting(engine::backend::WindowOptions& window) {
    window.graphics = [] { return game::readInt(game::keys::Graphics); };
    window.onGraphicsChosen = [](int level) { game::writeInt(game::keys::Graphics, level); };
}

} // namespace content::menu
