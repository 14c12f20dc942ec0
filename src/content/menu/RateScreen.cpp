// The rate panel, the coins-for-a-video panel and the no-video warning.

#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"

namespace content::menu {

using namespace content::ui;

// Builds three overlays on the menu canvas, each left inactive, and stores them in the main
// manager's fields so that it can show them later. The buttons call back into the manager through
// a plain pointer, so it must outlive them. The rate panel also fills the manager's rate1 and
// rate2 lists with promotion cards.
inline constexpr int kStars = 5;

void buildRatePanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    auto& panel = shade(s, "RatePanel", &b.canvas);
    panel.setActive(false);
    m.ratePanel = panel;

    // Raised 50 above the centre, because the promotion row takes the bottom of the same shade.
    auto& c = card(s, "Card", &panel, {{0.5f, 0.5f}, {0, -50}, {600, 420}}, palette::card, 30);
    popIn(c, 0.4f);
    m.rateAnimatedPanel = c;
    label(s, "Title", &c, {{0.5f, 0}, {0, 56}, {540, 50}}, "Enjoying Baypark?", 40, palette::white, true);
    label(s, "Line", &c, {{0.5f, 0}, {0, 106}, {540, 32}}, "Tap the stars to rate your parking.", 24,
          palette::muted);
    auto& row = group(s, "Stars", &c, {{0.5f, 0.5f}, {0, 10}, {500, 90}});
    game::MainManager* mm = &m;
    // Counts from 1, since k is also the number starClicked receives. The stars stand 100 apart: k
    // = 1 gives x = -200, k = 3 gives 0 and k = 5 gives 200. The -200 start centres exactly five,
    // so another kStars needs another start.
    for (int k = 1; k <= kStars; ++k) {
        auto& star = picture(s, "Star" + std::to_string(k), &row,
                             {{0.5f, 0.5f}, {-200.0f + 100.0f * static_cast<float>(k - 1), 0}, {84, 84}}, "star");
        star.outline = {0.35f, 0.25f, 0.05f, 0.9f};
        star.object().add<engine::Button>().onClick.push_back([mm, k] { mm->starClicked(k); });
        // Pushed in order, so star k sits k - 1 places after the first one added here.
        m.stars.push_back(star);
    }
    // THANK YOU and RATE US share one place and size and both start hidden, so only one of them
    // should be active at a time.
    auto& thanks = button(s, "ThankYou", &c, {{0.5f, 1}, {0, -40}, {280, 76}}, palette::blue, "THANK YOU", "",
                          [mm] { mm->thankuClicked(); }, 38, 30);
    thanks.setActive(false);
    m.thankuBtn = thanks;
    auto& rate = button(s, "RateUs", &c, {{0.5f, 1}, {0, -40}, {280, 76}}, palette::green, "RATE US", "star",
                        [mm] { mm->rateClicked(); }, 38, 30);
    rate.setActive(false);
    m.rateBtn = rate;
    m.rateCloseBtn = asBack(roundButton(s, "Close", &c, {{1, 0}, {-18, 18}, {56, 56}}, palette::red, "close",
                                 [mm] { mm->closeRatePanel(); }));

    // 680 wide for two areas of 330, one at each end, which leaves a gap of 20 between them.
    auto& promos = group(s, "Promotions", &panel, {{0.5f, 1}, {0, -40}, {680, 96}});
    buildPromoArea(b, "RateAds1", &promos, {0, 0.5f}, {0, 0}, m.rate1);
    buildPromoArea(b, "RateAds2", &promos, {1, 0.5f}, {0, 0}, m.rate2);
}

void buildCoinsPanel(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    auto& panel = shade(s, "CoinsPanel", &b.canvas);
    panel.setActive(false);
    m.coinsPanel = panel;
    game::MainManager* mm = &m;

    auto& c = card(s, "Card", &panel, {{0.5f, 0.5f}, {0, 0}, {560, 400}}, palette::card, 30);
    label(s, "Title", &c, {{0.5f, 0}, {0, 56}, {500, 50}}, "FREE COINS", 40, palette::gold, true);
    auto& coin = picture(s, "Coin", &c, {{0.5f, 0.5f}, {-70, -20}, {96, 96}}, "coin", palette::gold);
    pulse(coin.object(), 0.94f, 1.06f, 1.0f, 1.0f, 0.5f);
    // The amount here and in the line below is fixed text, not read from the manager, so the two
    // have to be changed together.
    label(s, "Amount", &c, {{0.5f, 0.5f}, {50, -20}, {160, 80}}, "+100", 52, palette::white, true);
    label(s, "Line", &c, {{0.5f, 0.5f}, {0, 56}, {500, 32}}, "Watch a short video to earn 100 coins.", 24,
          palette::muted);
    asAdvert(button(s, "Watch", &c, {{0.5f, 1}, {0, -36}, {300, 80}}, palette::green, "WATCH", "play",
           [mm] { mm->coinsOnVideo(); }, 40, 32));
    asBack(roundButton(s, "Close", &c, {{1, 0}, {-18, 18}, {56, 56}}, palette::red, "close", [mm] { mm->closeCoinsPanel(); }));
}

// A bare strip near the bottom of the canvas, with no shade behind it and no button of its own to
// close it.
void buildVideoWarning(MenuBuild& b) {
    engine::Scene& s = b.scene;
    auto& warning = card(s, "VideoWarning", &b.canvas, {{0.5f, 1}, {0, -60}, {600, 70}}, palette::red, 35);
    label(s, "Text", &warning, {{0.5f, 0.5f}, {0, 0}, {580, 60}}, "No video right now. Please try again later.", 24,
          palette::white, true);
    warning.setActive(false);
    b.manager.videoWarning = warning;
}

} // namespace content::menu
