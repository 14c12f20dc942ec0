// The gameplay scene as built: every object the controllers use is there,
// the level start-up runs to its last step, broken or missing level files
// stop it cleanly, and a real hazard in a level counts a hit.

#include "GameplaySceneFixture.h"
#include "content/cars/CarCatalog.h"
#include "content/gameplay/LevelMaterials.h"
#include "content/gameplay/LevelTemplates.h"
#include "engine/render/MeshRenderer.h"
#include "content/levels/LevelFolderCheck.h"
#include "content/levels/LevelLibrary.h"
#include "engine/core/Notices.h"
#include "game/car/BrakeLights.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testsupport::GameplaySceneFixture;

// Level 4 lies in the first band of 20 levels, so play() stores Mode 1 and modes[0] is the scenery
// that must show. The LevelStart4 event stands for the end of the start-up: if a step before it
// stops on an unfilled reference, the event is absent.
TEST_F(GameplaySceneFixture, StartUpReachesItsLastStepWithEveryReferenceFilled) {
    play(4);
    clock->frames(3);
    EXPECT_TRUE(logged("LevelStart4")) << "start-up stopped before the analytics step";
    auto& g = gm();
    EXPECT_EQ(g.GpPannels.size(), 4u);
    EXPECT_EQ(g.hands.size(), 7u);
    EXPECT_EQ(g.modes.size(), 4u);
    EXPECT_GE(g.deactiveReverseDemo.size(), 14u);
    EXPECT_GE(g.deactiveDirectionDemo.size(), 5u);
    EXPECT_EQ(g.Levels.size(), g.levelsPosition.size());
    EXPECT_GE(g.Levels.size(), 10u);
    // The loop below proves nothing over an empty list, so the count is settled first, against the
    // car catalog.
    ASSERT_EQ(static_cast<int>(g.playerCars.size()), content::CarCatalog::shipped().count());
    for (auto& car : g.playerCars) {
        EXPECT_EQ(car->tag(), "Player");
        auto* crash = car->get<game::Crash>();
        ASSERT_NE(crash, nullptr);
        EXPECT_EQ(crash->brakeLights.size(), 2u);
        // SetUp stores CurrentPlayer 0, so one car is active and the others must be hidden.
        EXPECT_EQ(car->activeSelf(), car == g.Player) << "only the chosen car is shown";
    }
    EXPECT_TRUE(g.modes[0]->activeSelf());
    EXPECT_FALSE(g.modes[1]->activeSelf());
    EXPECT_FALSE(g.barrier->activeSelf()) << "the barrier belongs to level 2 only";
    EXPECT_EQ(g.levelNo->text, "4");
    // The text counts hits taken, not chances left: it starts at 0/3 and reads 1/3 after the first
    // hit.
    EXPECT_EQ(g.healthTxt->text, "0/3");
    EXPECT_EQ(g.parkingMat->color, g.parkingDefaultColor->color);
    ASSERT_NE(scene().find("Level4"), nullptr) << "the level was built";
    EXPECT_NE(scene().find("Level4/Bay/Goal"), nullptr);
    // The brake lights took the chosen car's lamps, which start off.
    auto* lights = scene().find("Canvas/Hud")->get<game::BrakeLights>();
    ASSERT_NE(lights, nullptr);
    // Lights[0] is read next, so a wrong count has to end the test here.
    ASSERT_EQ(lights->Lights.size(), 2u);
    EXPECT_FALSE(lights->Lights[0]->activeSelf());
}

// Buttons and the slider are worked through their own click() and setValue(), so the wiring made
// by the scene builder is tested along with the controller's reaction.
TEST_F(GameplaySceneFixture, CommandButtonsReachTheController) {
    play(6);
    clock->frames(3);
    // The pause button on the HUD carries "pause"; resume brings the game back.
    ASSERT_TRUE(scene().find("Canvas/Hud/PauseBtn")->get<engine::Button>()->click());
    EXPECT_TRUE(gm().GpPannels[0]->activeSelf());
    EXPECT_TRUE(gm().isPaused);
    ASSERT_TRUE(scene().find("Canvas/PausePanel/Card/Resume")->get<engine::Button>()->click());
    EXPECT_FALSE(gm().GpPannels[0]->activeSelf());
    // Resume has to give back the time scale as well as hide the panel, or the game would stay
    // slowed or frozen behind a closed panel.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    // The camera button walks the views.
    scene().find("Canvas/Hud/CameraBtn")->get<engine::Button>()->click();
    EXPECT_EQ(gm().cameraIndex, 1);
    // The gear slider drives the gear selector.
    gm().gearSlider->setValue(1);
    EXPECT_TRUE(game::CarControls::instance->controlsBtns[1]->activeSelf());
    EXPECT_FALSE(game::CarControls::instance->controlsBtns[0]->activeSelf());
}

// The number is taken from the shipped library, one past its highest, so the test still holds when
// levels are added.
TEST_F(GameplaySceneFixture, ALevelWithoutAFileStopsTheStartUpBeforeBuilding) {
    const int missing = content::LevelLibrary::shipped().highestNumber() + 1;
    play(missing);
    // The same three frames are enough for level 4 to log its start event, so a missing event here
    // means the start-up stopped, not that it is still on its way.
    clock->frames(3);
    EXPECT_FALSE(logged("LevelStart" + std::to_string(missing)));
    EXPECT_EQ(scene().find("Level" + std::to_string(missing)), nullptr);
    EXPECT_TRUE(gm().Player->activeSelf()) << "the steps before the level still ran";
}

// The scene is registered here instead of through play(), because the level under test is made in
// code and has to take the place of a shipped one.
TEST_F(GameplaySceneFixture, AConeInTheWayCountsAHitAndFlashes) {
    // A level whose line runs straight through a knockable, blinking cone.
    content::LevelData level;
    level.number = 1;
    content::PropData cone;
    cone.kind = content::PropKind::Cone;
    // The line runs along x = 0 to the bay at z = 30. The cone stands 0.4 aside at z = 8, near
    // enough for the car's body to strike it well before the bay.
    cone.position = {0.4f, 0, 8};
    cone.dynamic = true;
    cone.blinker = true;
    level.props.push_back(cone);
    level.bay.position = {0, 0, 30};
    level.drivingLine = {{{0, 30}, 0, 3.5f, false}};
    store.writeInt("LEVELNUMBER", 1);
    engine->scenes().registerScene(2, "gameplay", [level](engine::Scene& s) {
        content::buildGameplayScene(s);
        // The swap must follow buildGameplayScene, which makes the GameManager and its list. Level
        // 1 sits at index 0. The autopilot gets the same level, so it drives the line that belongs
        // to these props.
        s.find("GameController")->get<game::GameManager>()->Levels[0] = content::levelPrefab(level);
        s.create("Autopilot").add<content::Autopilot>(level);
    });
    engine->scenes().loadNow(2);
    auto* pilot = scene().find("Autopilot")->get<content::Autopilot>();
    // The run stops at the first hit, which is why the text below can be expected to read exactly
    // 1/3. If 20 seconds pass without one, the autopilot's own description is printed.
    ASSERT_TRUE(clock->runUntil([] { return game::Crash::failIndex > 0; }, 20.0)) << pilot->describe();
    EXPECT_EQ(gm().healthTxt->text, "1/3");
    clock->frames(2);
    engine::SceneObject* hit = scene().find("Level1/Props/Cone");
    ASSERT_NE(hit, nullptr);
    const auto flash = content::looks::flash();
    const auto* part = hit->children().front()->get<engine::MeshRenderer>();
    // The flash switches between two materials, and which one is on after two frames is a matter
    // of timing, so either passes.
    EXPECT_TRUE(part->material == flash[0] || part->material == flash[1]) << "the hit cone flashes";
    // Once the flashing is over every part wears the cone colour again.
    clock->runGame(1.0);
    EXPECT_EQ(hit->children().front()->get<engine::MeshRenderer>()->material, content::looks::prop("cone"));
    // One hit out of three must not fail the run, even a second later.
    EXPECT_FALSE(game::Crash::FAIL);
}

TEST(LevelLibrary, ABrokenFileIsLeftOutWithItsFilePointerAndFault) {
    // The process id keeps test processes running side by side out of one another's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("baypark-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = R"({"number": %d, "props": [], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9]}]})";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is read.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    char buf[200];
    std::snprintf(buf, sizeof buf, good.c_str(), 1);
    write("001.json", buf);
    write("002.json", R"({"number": 2, "props": [{"kind": "cone", "position": [0, 0]}], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9]}]})");
    std::snprintf(buf, sizeof buf, good.c_str(), 4); // says 4, named 003
    write("003.json", buf);
    std::snprintf(buf, sizeof buf, good.c_str(), 5);
    // With 005 present and no 004, the folder has a gap below its highest number. The file 003
    // that claims to be level 4 must not fill it.
    write("005.json", buf);
    // This is a plain TEST without the fixture's SetUp, so notices left by earlier tests are
    // cleared here.
    engine::Notices::clear();

    const auto lib = content::LevelLibrary::readFolder(dir.string());
    EXPECT_EQ(lib.highestNumber(), 5);
    ASSERT_NE(lib.find(1), nullptr);
    ASSERT_NE(lib.find(5), nullptr);
    EXPECT_EQ(lib.find(2), nullptr);
    EXPECT_EQ(lib.find(3), nullptr);
    EXPECT_NE(lib.whyMissing(2).find("002.json: /props/0/position: must be a list of 3 numbers"), std::string::npos) << lib.whyMissing(2);
    EXPECT_NE(lib.whyMissing(3).find("003.json: /number: is 4 but the file name says level 3"), std::string::npos) << lib.whyMissing(3);
    EXPECT_NE(lib.whyMissing(4).find("no level file"), std::string::npos);
    EXPECT_NE(lib.whyMissing(4).find("004.json"), std::string::npos) << lib.whyMissing(4);
    // Two errors but three notices: 002 and 003 are faulty files, while the absent 004 is told to
    // the player without counting as an error.
    EXPECT_EQ(lib.errors().size(), 2u);
    ASSERT_EQ(engine::Notices::all().size(), 3u) << "the player is told too, of the missing file as well";
    EXPECT_NE(engine::Notices::all()[2].find((dir / "004.json").string() + " is missing: level 4 cannot be played"),
              std::string::npos)
        << engine::Notices::all()[2];

    // Checked a file a step (no time to spare), the folder gives the same
    // library and tells the player the same things, once, at the end.
    {
        // A copy is needed, because the list is cleared on the next line and compared again after
        // finish().
        const auto told = engine::Notices::all();
        engine::Notices::clear();
        content::LevelFolderCheck check(dir.string(), 0);
        std::vector<bool> steps;
        // The bound of 6 ends the loop even if step() never reports the end, and the empty() test
        // guards back() on the first pass.
        for (int i = 0; i < 6 && (steps.empty() || !steps.back()); ++i) steps.push_back(check.step(std::chrono::nanoseconds(0)));
        EXPECT_EQ(steps, (std::vector<bool>{false, false, false, true})) << "one file a step, four files";
        EXPECT_EQ(engine::Notices::all().size(), 2u) << "the broken files are told as they are met, the missing one at the end";
        const auto sliced = check.finish();
        EXPECT_EQ(engine::Notices::all(), told);
        EXPECT_EQ(sliced.errors(), lib.errors());
        EXPECT_EQ(sliced.highestNumber(), lib.highestNumber());
        // Going to 6 also compares a number past the highest file. Entries are compared by
        // presence, since the two libraries are separate objects.
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(sliced.whyMissing(n), lib.whyMissing(n)) << n;
            EXPECT_EQ(sliced.entry(n) != nullptr, lib.entry(n) != nullptr) << n;
        }
    }

    // Missing files past the highest, up to the grid's length, in one notice.
    engine::Notices::clear();
    // The result is dropped because the notices are what matters: two broken files, the missing
    // 004, then one for the range 6 to 8, which makes four with the range last at index 3.
    content::LevelLibrary::readFolder(dir.string(), 8);
    ASSERT_EQ(engine::Notices::all().size(), 4u);
    EXPECT_NE(engine::Notices::all()[3].find((dir / "006.json").string() + " to 008.json are missing: levels 6 to 8"),
              std::string::npos)
        << engine::Notices::all()[3];
    engine::Notices::clear();

    // The scene's stand-in for a broken level refuses to build, with the reason.
    auto stand = content::unavailableLevelPrefab(2, lib.whyMissing(2));
    engine::Engine e;
    engine::Scene s(2, "t");
    auto& root = s.create("root");
    try {
        stand(root);
        ADD_FAILURE() << "built a broken level";
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("level 2 is not available: "), std::string::npos);
    }

    // Only the check's result is kept: each look reads the file again, so
    // one spoilt or swapped since is named, never played from memory.
    engine::Notices::clear();
    // The JSON breaks off inside the props list, so a library that still answered from its first
    // reading would wrongly find level 1.
    write("001.json", R"({"number": 1, "props": [)");
    std::string why;
    EXPECT_EQ(lib.find(1, &why), nullptr);
    EXPECT_NE(why.find("001.json: "), std::string::npos) << why;
    EXPECT_EQ(engine::Notices::all().size(), 1u);
    std::snprintf(buf, sizeof buf, good.c_str(), 5);
    // This file is valid in itself but now says 5, so the fault is the number differing from the
    // level first read under this name.
    write("001.json", buf);
    EXPECT_EQ(lib.find(1, &why), nullptr);
    EXPECT_NE(why.find("001.json: /number: is 5 but was level 1"), std::string::npos) << why;
    std::snprintf(buf, sizeof buf, good.c_str(), 1);
    write("001.json", buf);
    // With the right file back the same library finds level 1 again, so the earlier failures were
    // not remembered either.
    ASSERT_NE(lib.find(1), nullptr);
    EXPECT_EQ(lib.find(1)->bay.position.z, 9.0f);
    // The folder goes last, because every find() above opens its file anew.
    std::filesystem::remove_all(dir);
}

} // namespace
