/*
 * Builds the world that the gameplay tests run in and gives them short ways into it. SetUp clears
 * state that outlives a test and plugs the fixture's fakes into the global services; chooseLevel
 * then writes the stored choice, and loadGameplay registers a menu stub and a gameplay scene,
 * loads the latter and runs one frame. The scene builder wires the controller's references by
 * hand, so a new reference in GameManager or CarControls needs an object here too. The accessors
 * go through the static instances and the current Player, so they are usable only after
 * loadGameplay.
 */
#include "GameplayFixture.h"

#include "drive/Car.h"
#include "drive/FollowCamera.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunStatics.h"
#include "platform/Services.h"
#include "platform/VehicleController.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/ads/CustomAdsManager.h"
#include "game/car/BrakeLights.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <algorithm>

namespace gameplaytest {

using engine::SceneObject;

// rfind with position 0 can match only at the start, which makes it a prefix test: "show1" counts
// and "hide1" does not. Showing the same banner twice counts as two.
int RecordingAdService::bannerShows() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("show", 0) == 0;
    }));
}

// Counts exact placement names. The fake records a show before it reports the result, so skipped
// or failed shows are included.
int RecordingVideoService::showsOf(const std::string& placement) const {
    return static_cast<int>(std::count(shows.begin(), shows.end(), placement));
}

// The singletons and run statics live as long as the process, so whatever an earlier test left in
// them has to go before the new scene is built.
void GameplayFixture::SetUp() {
    EngineFixture::SetUp();
    game::resetRunStatics();
    game::Ads_Manager::Instance.reset();
    game::AnalyticsManager::analytics.reset();
    game::CustomAdsManager::instance.reset();
    engine::Assets::clear();
    engine::AudioListener::setPaused(false);
    engine::AudioSource::setDevice(&audio);
    // The reset has to come before the setters below, or it would drop the fakes they register.
    platform::Services::reset();
    platform::Services::setStore(&store);
    platform::Services::setAnalytics(&analytics);
    platform::Services::setDevice(&device);
    platform::Services::setAds(&ads);
    platform::Services::setRewardedVideo(&video);
    // The menu's bands: Classic 20, Modern 20, Cone hurdles 35, Challenge 5.
    game::MainManager::classicTotalLevel = 20;
    game::MainManager::modernTotalLevel = 20;
    game::MainManager::ConeHurdels_TotalLevel = 35;
    game::MainManager::challange_TotalLevel = 5;
    // The four bands add up to 20 + 20 + 35 + 5 = 80, which is also the default levelCount; 79 is
    // the zero-based index of the last of those levels.
    game::MainManager::totalLevels = 79;
    // First-run defaults as the menu writes them.
    store.writeInt("sound", 1);
    // A test that needs another value overwrites it between SetUp and loadGameplay, as the one
    // with effects off does. CONTROLS is not written here, so tests that depend on the scheme set
    // it themselves.
    store.writeInt("sfx", 1);
    store.writeInt("GAMESTART", 1);
    store.writeInt("Car0", 1);
    store.writeInt("CurrentPlayer", 0);
}

// The fakes are members of the fixture, while the services and the audio system hold global
// pointers to them, so those pointers must be cleared before the fixture is destroyed. The base is
// torn down first, while the fakes are still registered. The controller's globals are reset
// because demos change the static control scheme.
void GameplayFixture::TearDown() {
    EngineFixture::TearDown();
    engine::AudioSource::setDevice(nullptr);
    engine::AudioListener::setPaused(false);
    platform::Services::reset();
    platform::VehicleController::resetGlobals();
}

// Call this before loadGameplay, since the choice is read as the scene starts. The scene holds two
// cars, so car should be 0 or 1. Other stored settings, such as sfx or CONTROLS, are left as they
// are.
void GameplayFixture::chooseLevel(int level, int mode, int car) {
    store.writeInt("LEVELNUMBER", level);
    store.writeInt("Mode", mode);
    store.writeInt("CurrentPlayer", car);
}

namespace {

// The active state is set before the caller adds any component, so components on a hidden object
// are added while it is inactive. A null parent makes a root object.
SceneObject& make(engine::Scene& s, const std::string& name, SceneObject* parent = nullptr, bool shown = true) {
    SceneObject& o = s.create(name, parent);
    o.setActive(shown);
    return o;
}

SceneObject& withImage(SceneObject& o) {
    o.add<engine::Image>();
    return o;
}

// Names are the prefix plus a zero-based index, so "Hand" with a count of 7 gives Hand0 to Hand6,
// and the list index matches the number in the name.
engine::RefList<SceneObject> list(engine::Scene& s, const std::string& prefix, int count, SceneObject* parent,
                                  bool shown, bool images) {
    engine::RefList<SceneObject> out;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = make(s, prefix + std::to_string(i), parent, shown);
        if (images) o.add<engine::Image>();
        out.push_back(&o);
    }
    return out;
}

// Returns the new source, so the caller can go on to set flags such as music and loop.
engine::AudioSource& sourceOn(SceneObject& o, const std::string& clip) {
    auto& a = o.add<engine::AudioSource>();
    a.clip = clip;
    return a;
}

} // namespace

// Both scenes are only registered here; their builders run when a scene is loaded. The options are
// captured by value because the argument is gone by the time a reload runs the builder again. The
// counters let a test tell a restart from a return to the menu.
void GameplayFixture::loadGameplay(SceneOptions options) {
    // The menu stays empty: a test needs to know just that it was loaded, which menuLoads records.
    engine->scenes().registerScene(1, "menu", [this](engine::Scene&) { ++menuLoads; });
    engine->scenes().registerScene(2, "gameplay", [this, options](engine::Scene& s) {
        ++gameplayBuilds;
        if (options.withSound) {
            SceneObject& keeper = make(s, "MusicKeeper");
            auto& sound = keeper.add<game::Sound>();
            SceneObject& music = make(s, "Music", &keeper);
            auto& src = sourceOn(music, "music");
            src.music = true;
            src.loop = true;
            // This refers to the child object that carries the source, not to the source itself.
            sound.audio = &music;
        }
        if (options.withAds) {
            SceneObject& adsObject = make(s, "Ads");
            auto& manager = adsObject.add<game::Ads_Manager>();
            manager.appID = "test-app";
            manager.vantroAdID = "test-game";
        }
        if (options.withAnalytics) make(s, "Analytics").add<game::AnalyticsManager>();
        make(s, "Promotions").add<game::CustomAdsManager>();

        SceneObject& ground = make(s, "Ground");
        ground.add<engine::BoxCollider>(glm::vec3(400, 1, 400));
        ground.transform().localPosition = {0, -0.5f, 0};

        // The controller object: gear selector first, then the controller.
        SceneObject& controller = make(s, "Controller");
        // The order of these two matters. With reverse_level set before loading, the selector must
        // see the flag and open in reverse before the controller's start-up clears it;
        // GearSelectorTest checks both effects.
        auto& cc = controller.add<game::CarControls>();
        auto& gm = controller.add<game::GameManager>();

        SceneObject& canvas = make(s, "Canvas");
        gm.skipBtn = &make(s, "skipBtn", &canvas, false);
        gm.failDummyPanel = &make(s, "failDummyPanel", &canvas);
        gm.completeDummyPanel = &make(s, "completeDummyPanel", &canvas);
        gm.loadingPanel = &make(s, "loadingPanel", &canvas, false);
        gm.completesound = &sourceOn(make(s, "completesound"), "complete");
        gm.hitSound = &sourceOn(make(s, "hitSound"), "hit");
        gm.button_sound = &sourceOn(make(s, "button_sound"), "click");
        gm.GpPannels = list(s, "Panel", 4, &canvas, false, false);

        for (int i = 0; i < 2; ++i) {
            SceneObject& c = make(s, "Car" + std::to_string(i), nullptr, false);
            c.setTag("Player");
            c.transform().localPosition = {0, 0.6f, 0};
            c.add<engine::Rigidbody>(1200.0f);
            drive::CarTuning tuning;
            // Car 0 gets 40 and car 1 gets 50, so the top speed shows which car is in play. The
            // gear tests use car 0 and expect 40 in drive and 45 in reverse.
            tuning.topSpeed = 40.0f + 10.0f * i;
            c.add<drive::Car>(tuning);
            auto& crash = c.add<game::Crash>();
            // The car index is part of the prefix, giving Lamp0_0, Lamp0_1, Lamp1_0 and Lamp1_1,
            // so the two cars' lamps never share a name.
            crash.brakeLights = list(s, "Lamp" + std::to_string(i) + "_", 2, &c, true, false);
            crash.transparentMat = engine::Assets::material("Glass", {1, 1, 1, 0.3f});
            crash.find_parking_panel = &make(s, "findParking" + std::to_string(i), &canvas, false);
            c.add<game::BrakeLights>();
            gm.playerCars.push_back(&c);
        }

        const int levels = options.levelCount;
        for (int n = 1; n <= levels; ++n) {
            // These are templates that run when the game builds a level, after this loop has
            // ended, so n and the props function are copied into each one. Level n sits at index n
            // - 1, while builtLevels and the props function receive the one-based number. An empty
            // props function is skipped.
            gm.Levels.push_back([this, n, props = options.levelProps](SceneObject& root) {
                builtLevels.push_back(n);
                if (props) props(root, n);
            });
            // Each level has its own z, so level 6 starts at z = 6 and a wrong index shows up as a
            // wrong position. The quaternion takes w first, so 1, 0, 0, 0 means no rotation.
            gm.levelsPosition.push_back({glm::vec3(0, 0, static_cast<float>(n)), glm::quat(1, 0, 0, 0)});
        }
        gm.modes = list(s, "Mode", 4, nullptr, true, false);

        gm.drovik_Cam = &make(s, "drovik_Cam");
        // The follow camera sits on this child, so tests reach it through completeCam and not
        // through drovik_Cam.
        SceneObject& follow = make(s, "completeCam", gm.drovik_Cam.get());
        follow.add<engine::Camera>();
        follow.add<drive::FollowCamera>();
        gm.completeCam = &follow;
        gm.anim_Cam = &make(s, "anim_Cam", nullptr, false);
        gm.levelNo = &make(s, "levelNo", &canvas).add<engine::Text>();
        gm.healthTxt = &make(s, "healthTxt", &canvas).add<engine::Text>();
        gm.hands = list(s, "Hand", 7, &canvas, false, true);
        for (auto& h : gm.hands) h->add<engine::Animator>();
        // One hand starts visible so that tests can see a demo hide it.
        gm.hands[0]->setActive(true);
        gm.objstodeactive = list(s, "Deactive", 3, &canvas, true, true);
        gm.deactiveOnSpeedDemo = list(s, "SpeedDemo", 2, &canvas, true, true);
        gm.deactiveDirectionDemo = list(s, "DirDemo", 7, &canvas, true, true);
        gm.deactiveBrakeDemo = list(s, "BrakeDemoUi", 2, &canvas, true, true);
        // These lists start visible and with an Image, because demos hide some entries by
        // deactivating the object and others by disabling the image. The tests use fixed indices,
        // up to 13 here and up to 6 in the direction list, so the counts must not shrink.
        gm.deactiveReverseDemo = list(s, "RevDemo", 14, &canvas, true, true);
        for (const char* name : {"rightBtn", "leftBtn"}) {
            SceneObject& b = withImage(make(s, name, &canvas));
            // Button and Image are separate on purpose: the steering demo locks the button while
            // its image stays visible.
            b.add<engine::Button>();
            (std::string(name) == "rightBtn" ? gm.rightBtn : gm.leftBtn) = &b;
        }
        gm._controls = &make(s, "_controls", &canvas);
        auto& slider = make(s, "gearSlider", gm._controls.get()).add<engine::Slider>();
        slider.maxValue = 3;
        slider.wholeNumbers = true;
        // The callback drops the slider's value, so setGearSlider has to find the position itself.
        // Since cc is already a reference, the capture refers to the component and outlives this
        // builder's local scope.
        slider.onValueChanged.push_back([&cc](float) { cc.setGearSlider(); });
        gm.gearSlider = &slider;
        SceneObject& demoPanel = make(s, "DemoGearPanel", &canvas, false);
        auto& demoSlider = make(s, "gearSliderDemo", &demoPanel).add<engine::Slider>();
        demoSlider.maxValue = 3;
        demoSlider.wholeNumbers = true;
        // The demo slider feeds the same selector method as the main one, although its panel
        // starts hidden.
        demoSlider.onValueChanged.push_back([&cc](float) { cc.setGearSlider(); });
        gm.gearSliderDemo = &demoSlider;
        gm.notification = &make(s, "notification", &canvas, false);
        gm.notification->add<engine::ValueAnimation>();
        gm.musicOnBtn = &make(s, "musicOnBtn", &canvas);
        gm.musicOffBtn = &make(s, "musicOffBtn", &canvas);
        gm.sfxOnBtn = &make(s, "sfxOnBtn", &canvas);
        gm.sfxOffBtn = &make(s, "sfxOffBtn", &canvas);
        gm.steeringRadio = &make(s, "steeringRadio", &canvas);
        gm.btnRadio = &make(s, "btnRadio", &canvas);
        gm.tiltRadio = &make(s, "tiltRadio", &canvas);
        gm.steeringImg = &make(s, "steeringImg", &canvas).add<engine::Image>();
        gm.btnImg = &make(s, "btnImg", &canvas).add<engine::Image>();
        gm.tiltImg = &make(s, "tiltImg", &canvas).add<engine::Image>();
        gm.settingEnable = {1, 0.8f, 0, 1};
        gm.settingDisable = {0.5f, 0.5f, 0.5f, 1};
        gm.customAdsPanel = &make(s, "customAdsPanel", &canvas, false);
        gm.customAdsPanelSetting = &make(s, "customAdsPanelSetting", &canvas, false);
        gm.customAds = list(s, "Promo", 2, gm.customAdsPanel.get(), false, false);
        gm.customAdsSetting = list(s, "PromoSetting", 2, gm.customAdsPanelSetting.get(), false, false);
        gm.parkingMat = engine::Assets::material("ParkingBay", {1, 1, 1, 1});
        gm.parkingGreenColor = engine::Assets::material("ParkingGreen", {0, 1, 0, 1});
        gm.parkingDefaultColor = engine::Assets::material("ParkingDefault", {1, 1, 0.9f, 1});
        gm.videoWarning = &make(s, "videoWarning", &canvas, false);
        gm.videoWarning->add<engine::ValueAnimation>();
        gm.doubleCoinsBtn = &make(s, "doubleCoinsBtn", gm.GpPannels[2].get());
        gm.coinsTxt = &make(s, "coinsTxt", gm.GpPannels[2].get()).add<engine::Text>();
        gm.rewardTxt = &make(s, "rewardTxt", gm.GpPannels[2].get()).add<engine::Text>();
        // All three stars are named "star", so a lookup by name cannot tell them apart; use their
        // index in completeStars. The call to object() goes back from the new Image to the object
        // that holds it.
        for (int i = 0; i < 3; ++i) gm.completeStars.push_back(make(s, "star", gm.GpPannels[2].get()).add<engine::Image>().object());
        gm.allLevelsDonePanel = &make(s, "allLevelsDonePanel", &canvas, false);
        gm.complete_Particle = &make(s, "complete_Particle", nullptr, false);
        gm.complete_Particle->add<engine::ParticleEffect>();
        gm.barrier = &make(s, "barrier", nullptr, false);
        auto& arm = make(s, "barrierArm", gm.barrier.get());
        // One default clip is added so that the clip list is not empty.
        arm.add<engine::Animation>().clips.push_back({});

        // Both lists start fully visible, a mix that matches neither the drive nor the reverse
        // layout. A test that sees either layout therefore knows that the selector arranged it.
        cc.controlsBtns = list(s, "ControlsBtns", 2, gm._controls.get(), true, false);
        cc.gearBtns = list(s, "GearBtn", 4, gm._controls.get(), true, false);
        cc.geraSound = &sourceOn(make(s, "geraSound"), "gear");
        cc.D = &make(s, "D", &canvas).add<engine::Text>();
        cc.N = &make(s, "N", &canvas).add<engine::Text>();
        cc.R = &make(s, "R", &canvas).add<engine::Text>();
        cc.P = &make(s, "P", &canvas).add<engine::Text>();
        // This is the same slider as gm.gearSlider, so the controller and the selector work on one
        // position.
        cc.geraBox = &slider;
    });
    engine->scenes().loadNow(2);
    // Loading only builds the objects; this frame runs their start-ups, on which the checks that
    // follow in the tests depend.
    clock->frames(1);
}

// There is no null check: the instance exists only once the gameplay scene is loaded, and SetUp
// does not create it.
game::GameManager& GameplayFixture::gm() { return *game::GameManager::instance; }
game::CarControls& GameplayFixture::gear() { return *game::CarControls::instance; }
game::Crash& GameplayFixture::crash() { return *gm().Player->get<game::Crash>(); }
drive::Car& GameplayFixture::car() { return *gm().Player->get<drive::Car>(); }

// Throws on an unknown path, so a misspelt name fails the test with that path in the message and
// no null reference reaches the caller.
SceneObject& GameplayFixture::obj(const std::string& path) {
    SceneObject* o = scene().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

} // namespace gameplaytest
