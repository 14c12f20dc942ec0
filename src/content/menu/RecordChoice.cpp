/*
 * Each refresh colours the buttons from the stored value, so a tap shows only through what the
 * record then reads.
 */
#include "content/menu/RecordChoice.h"

#include "game/record/PlayerRecord.h"

namespace content::menu {

void RecordChoice::choose(std::int32_t value) {
    game::writeInt(key, value);
    update();
}

void RecordChoice::update() {
    const std::int32_t now = game::readInt(key);
    for (const Option& o : options)
        if (engine::Image* image = o.shown.tryGet()) {
            const engine::Color want = o.value == now ? chosen : other;
            // Assigned only on a difference, as this runs every frame.
            if (!(image->color == want)) image->color = want;
        }
}

} // namespace content::menu
