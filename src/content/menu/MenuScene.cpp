#include "content/menu/MenuScene.h"
#include "content/ui/AchievementToastCard.h"

#include "content/ui/TurnPhoneCard.h"
#include "content/menu/NoticeBoard.h"

#include "content/boot/FrontEndSettings.h"
#include "content/ui/BackKey.h"
#include "content/boot/MusicKeeper.h"
#include "content/menu/MenuBuild.h"
#include "content/ui/ClearOfAds.h"
#include "content/ui/DeviceOnly.h"
#include "content/ui/UiKit.h"
#include "content/levels/LevelLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/menu/MainManager.h"
#include "game/record/LevelNumbering.h"
#include "platform/VehicleController.h"
#include "game/ads/CustomAdsManager.h"

#include <algorithm>

namespace content {

namespace menu {
LevelBands shippedLevelBands() {
    LevelBands bands;
    const int highest = LevelLibrary::shipped().highestNumber();
    const int firstChallenge = bands.classic + bands.modern + bands.coneHurdles + 1;
    if (highest >= firstChallenge) bands.challenge = std::max(bands.challenge, highest - firstChallenge + 1);
    return bands;
}
static_assert(LevelBands{}.total() == LevelLibrary::shippedLevelCount, "the library names missing files up to the grid's length");

game::BandCounts applyShippedLevelBands() {
    const LevelBands bands = shippedLevelBands();
    const game::BandCounts counts{bands.classic, bands.modern, bands.coneHurdles, bands.challenge};
    game::MainManager::classicTotalLevel = counts.classicTotalLevel;
    game::MainManager::modernTotalLevel = counts.modernTotalLevel;
    game::MainManager::ConeHurdels_TotalLevel = counts.ConeHurdels_TotalLevel;
    game::MainManager::challange_TotalLevel = counts.challange_TotalLevel;
    game::MainManager::totalLevels = game::totalLevels(counts);
    return counts;
}

std::function<void()> MenuBuild::command(const std::string& name) const {
    game::MainManager* m = &manager;
    return [m, name] { m->btnClicks(name); };
}
} // namespace menu

namespace {

engine::AudioSource& sound(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                           const std::string& clip) {
    auto& o = s.create(name, parent);
    auto& a = o.add<engine::AudioSource>();
    a.clip = clip;
    return a;
}

} // namespace

void buildMenuScene(engine::Scene& s) {
    const sdk::Settings& settings = frontEndSettings();

    // The rotator comes first: its start-up registers it before the menu's
    // start-up asks it to rotate.
    auto& promoObject = s.create("Promotions");
    auto& promotions = promoObject.add<game::CustomAdsManager>();
    promotions.bikeStoreUrl = settings.promotion.bike;
    promotions.tankStoreUrl = settings.promotion.tank;
    promotions.cycleStoreUrl = settings.promotion.cycle;
    promotions.shootingStoreUrl = settings.promotion.shooting;

    // The menu carries a keeper of its own, so it also has music when it is
    // the first scene (tests, the scenario runner); booted through the
    // splash, this one removes itself.
    buildMusicKeeper(s);
    platform::VehicleController::setSchemeFlags(&game::MainManager::touchbtns, &game::MainManager::steering,
                                                &game::MainManager::tilt);

    auto& managerObject = s.create("MenuManager");
    auto& manager = managerObject.add<game::MainManager>();
    manager.storePageUrl = settings.links.storePage;
    manager.developerPageUrl = settings.links.developerPage;
    manager.privacyPolicyUrl = settings.links.privacyPolicy;
    manager.button_sound = sound(s, "ClickSound", &managerObject, "click");
    manager.next_pre_audio = sound(s, "CarSwitchSound", &managerObject, "gear");

    auto& canvas = s.create("Canvas");
    canvas.add<engine::UiRect>().stretch();
    canvas.add<ui::BackKey>();

    menu::MenuBuild b{s, manager, promotions, canvas, CarCatalog::shipped(), menu::shippedLevelBands()};
    manager.classicLevelCount = b.bands.classic;
    manager.modernLevelCount = b.bands.modern;
    manager.ConeHurdels_LevelCount = b.bands.coneHurdles;
    manager.challange_LevelCount = b.bands.challenge;
    manager.levelUnavailable = [](int n) { return LevelLibrary::shipped().entry(n) == nullptr; };

    // Drawing order is creation order: screens first, then the coin bar over
    // them, then the overlays and the warnings on top.
    menu::buildShowroom(b);
    menu::buildMainMenu(b);
    menu::buildCarSelection(b);
    menu::buildModePanel(b);
    menu::buildLevelSelection(b);
    menu::buildAchievementsScreen(b);
    menu::buildCoinBar(b);
    // What the pad does here, while a pad is the last input; it never takes a touch.
    auto& padHints = ui::panel(s, "PadHints", &canvas, {{0.5f, 1}, {80, -12}, {460, 40}}, ui::palette::hud, 20);
    padHints.get<engine::Image>()->raycastTarget = false;
    ui::label(s, "Text", &padHints, {{0.5f, 0.5f}, {0, 0}, {450, 36}}, "D-PAD MOVE    A SELECT    B BACK", 20,
              ui::palette::white, true);
    padHints.add<ui::DeviceOnly>(engine::InputDevice::Gamepad);
    // Bottom centre, else a bottom corner, else over the promotion card
    // below a grid: never over a promotion card or a banner.
    padHints.add<ui::ClearOfAds>(std::vector<ui::Place>{{{0.5f, 1}, {80, -12}, {460, 40}},
                                                        {{0, 1}, {24, -12}, {440, 40}},
                                                        {{1, 1}, {-24, -12}, {440, 40}},
                                                        {{0.5f, 1}, {0, -126}, {440, 40}}});
    menu::buildSettingsPanel(b);
    menu::buildQuitPanel(b);
    menu::buildRatePanel(b);
    menu::buildCoinsPanel(b);
    menu::buildLoadingPanel(b);
    menu::buildVideoWarning(b);
    menu::buildDailyCard(b);
    ui::buildAchievementToast(s, canvas);
    menu::buildNoticeBoard(s, canvas);
    ui::buildTurnPhoneCard(s);
}

} // namespace content
