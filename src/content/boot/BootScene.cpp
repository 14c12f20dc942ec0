#include "content/boot/BootScene.h"

#include "content/ui/TurnPhoneCard.h"
#include "content/boot/FrontEndSettings.h"
#include "content/boot/MusicKeeper.h"
#include "content/levels/LevelLibrary.h"
#include "content/ui/UiKit.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Scene.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/boot/SplashScreen.h"
#include "game/ads/Ads_Manager.h"

namespace content {
namespace {

using namespace content::ui;

engine::SceneObject& buildAds(engine::Scene& s, const sdk::Settings& settings) {
    auto& o = s.create("Ads");
    auto& ads = o.add<game::Ads_Manager>();
    ads.appID = settings.ads.appId;
    // The seven banner placements share one unit id. The list holds pointers so that the
    // assignment writes to the component's own fields and not to copies.
    for (std::string* unit : {&ads.SmallBannerTopMid, &ads.SmallBannerBottomRight, &ads.SmallBannerTopRightt,
                              &ads.SmallBannerTopLeft, &ads.LargeBannerBottomRight, &ads.LargeBannerBottomLeft,
                              &ads.LargeBannerTopLeft})
        *unit = settings.ads.bannerUnitId;
    ads.interstitialID = settings.ads.interstitialUnitId;
    ads.vantroAdID = settings.ads.rewardedGameId;
    ads.testBannerID = settings.ads.testBannerUnitId;
    ads.testInterstitialID = settings.ads.testInterstitialUnitId;
    ads.enableTestMode = settings.ads.testMode;
    // Switched on by the splash 0.5 s into the boot.
    ads.setEnabled(false);
    return o;
}

void buildSplashArt(engine::Scene& s, engine::SceneObject& splash) {
    auto& canvas = fill(s, "Canvas", &splash);
    canvas.add<engine::Image>().color = palette::night;

    // Bay lines fanning across the lower half.
    auto& lines = group(s, "BayLines", &canvas, {{0.5f, 1}, {0, -40}, {1000, 150}});
    // Spaced 150 apart from -375 to 375, so the six lines lie evenly about the centre. A different
    // count needs a new starting offset to stay centred.
    for (int i = 0; i < 6; ++i)
        card(s, "Line" + std::to_string(i), &lines, {{0.5f, 0.5f}, {-375.0f + 150.0f * static_cast<float>(i), 0}, {10, 150}},
             {1, 1, 1, 0.16f}, 5);

    // The parking sign: a blue square with a white P, pulsing.
    auto& sign = card(s, "Sign", &canvas, {{0.5f, 0.5f}, {0, -120}, {190, 190}}, palette::blue, 32);
    // Relies on card() having put an Image on the object; the pointer is used without a test.
    sign.get<engine::Image>()->outline = palette::white;
    label(s, "P", &sign, {{0.5f, 0.5f}, {0, 4}, {190, 190}}, "P", 150, palette::white, true);
    pulse(sign, 0.94f, 1.06f, 1.0f, 1.0f, 0.7f);

    label(s, "Title", &canvas, {{0.5f, 0.5f}, {0, 60}, {900, 130}}, "Baypark", 120, palette::white, true);
    label(s, "Tagline", &canvas, {{0.5f, 0.5f}, {0, 140}, {800, 40}}, "Every bay is a puzzle", 30, palette::muted);

    auto& hint = group(s, "Progress", &canvas, {{0.5f, 1}, {0, -60}, {400, 40}});
    auto& text = label(s, "Text", &hint, {{0.5f, 0.5f}, {-20, 0}, {300, 40}}, "Opening the lot", 26, palette::white);
    pulse(text.object(), 1.0f, 1.0f, 0.45f, 1.0f, 0.8f);
    for (int i = 0; i < 3; ++i) {
        // The dots sit at x = 140, 162 and 184, to the right of the text's centre at -20.
        auto& dot = card(s, "Dot" + std::to_string(i), &hint, {{0.5f, 0.5f}, {140.0f + 22.0f * static_cast<float>(i), 4}, {12, 12}},
                         palette::orange, 6);
        auto& a = pulse(dot, 0.6f, 1.2f, 0.2f, 1.0f, 0.4f);
        // Replaces the starting scale given to pulse() with 0.6, 0.8 and 1.0 for the three dots.
        a.fromScale = 0.6f + 0.2f * static_cast<float>(i); // out of step, so they ripple
    }
}

} // namespace

void buildBootScene(engine::Scene& s) {
    const sdk::Settings& settings = frontEndSettings();

    // The hundred level files are checked behind the splash, a few
    // milliseconds a frame, before the menu (whose level grid needs them)
    // is built: on a phone's browser, checking them in the menu's build
    // held one frame for a tenth of a second.
    engine::Scenes::addLoadWork("checking the level files", [] {
        return LevelLibrary::checkShippedAhead(std::chrono::milliseconds(4));
    });

    buildMusicKeeper(s);

    auto& ads = buildAds(s, settings);

    auto& splash = s.create("Splash");
    splash.add<engine::UiRect>().stretch();
    splash.add<game::SplashScreen>().ads = ads;
    buildSplashArt(s, splash);
    ui::buildTurnPhoneCard(s);
}

} // namespace content
