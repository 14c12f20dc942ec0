/*
 * Builds the toast's card under a holder that fills the canvas, then hands the card and its two
 * blank texts to the AchievementToast on that holder.
 */
#include "content/ui/AchievementToastCard.h"

#include "content/ui/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/AchievementToast.h"

namespace content::ui {

void buildAchievementToast(engine::Scene& s, engine::SceneObject& canvas) {
    auto& holder = fill(s, "AchievementToast", &canvas);
    auto& toast = holder.add<game::AchievementToast>();
    // Made with card() rather than panel(), which would make its image a touch target.
    auto& c = card(s, "Card", &holder, {{0.5f, 0}, {0, 64}, {560, 92}}, palette::card, 26);
    c.get<engine::Image>()->outline = palette::gold;
    picture(s, "Trophy", &c, {{0, 0.5f}, {20, 0}, {56, 56}}, "star", palette::gold);
    label(s, "Heading", &c, {{0, 0}, {92, 10}, {440, 24}}, "ACHIEVEMENT", 18, palette::gold, true).align =
        engine::TextAlign::Left;
    auto& title = label(s, "Title", &c, {{0, 0}, {92, 34}, {450, 32}}, "", 28, palette::white, true);
    title.align = engine::TextAlign::Left;
    auto& coins = label(s, "Coins", &c, {{0, 1}, {92, -6}, {450, 24}}, "", 18, palette::muted);
    coins.align = engine::TextAlign::Left;
    toast.card = c;
    toast.titleTxt = title;
    toast.coinsTxt = coins;
    // Only the card is hidden. The holder stays active, so the toast behaviour is not switched off
    // along with what it shows.
    c.setActive(false);
}

} // namespace content::ui
