// The level grid in the real window: the menu walked by touch to the
// Classic grid (through the scenario runner's hit-tested taps), then drawn
// by the window loop with SDL's offscreen driver. Each cell shows its
// level's map (the bay in green where the file puts it, on the map's dark
// ground), a locked level's map faded under the padlock, and the
// pictogram of its kind of parking. The screenshot is kept in the build
// folder (level-maps.png) to look at.

#include "backend/PngImage.h"

#include "content/boot/BootScene.h"
#include "content/levels/LevelLibrary.h"
#include "content/levels/LevelMap.h"
#include "engine/backend/WindowApp.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuFixture.h"
#include "runner/ScenarioRunner.h"
#include "support/MenuWalk.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using backendtest::PngImage;
using backendtest::Rgb;

class WindowLevelMaps : public frontendtest::MenuFixture {
protected:
    // Boots, walks by touch to `mode`'s level grid with `played` levels
    // done, and draws it in the window; the screenshot's path.
    std::string gridShot(const std::string& mode, int played, const std::string& expectShown) {
        store.writeInt("GAMESTART", 1);
        store.writeInt("Car0", 1);
        store.writeInt("LevelPlayed", played);
        engine->scenes().registerScene(1, "menu", content::buildMenuScene);
        engine->scenes().registerScene(2, "gameplay stand-in", [](engine::Scene& s) { s.create("GameplayStandIn"); });
        load(content::buildBootScene, 0);
        std::ostringstream out;
        runner::ScenarioRunner r(*engine, &store, out);
        EXPECT_TRUE(r.runText(testsupport::bootToMainMenu() + testsupport::menuWalkToMode(mode) + "wait 1\n" + expectShown,
                              "grid"))
            << out.str();
        const std::string shot = std::string(BAYPARK_TEST_BINARY_DIR) + "/level-maps-" + mode + ".png";
        engine::backend::WindowOptions o;
        o.vsync = false;
        o.maxFrames = 3;
        o.screenshotFrame = 3;
        o.screenshotPath = shot;
        EXPECT_EQ(engine::backend::runWindow(*engine, o), 0);
        return shot;
    }
    glm::ivec2 pixelOf(const std::string& path, glm::vec2 unit) {
        const engine::Rect rect = engine::Ui::rectOf(object(path));
        const float ppu = engine::Ui::pixelsPerUnit();
        return glm::ivec2((rect.x + unit.x * rect.w) * ppu, (rect.y + unit.y * rect.h) * ppu);
    }
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
};


// The middle of the bay's marking in a level's map as the cell drew it, in unit space.
glm::vec2 bayInMap(const engine::SceneObject& course) {
    for (const auto& shape : course.get<engine::Sketch>()->list()) {
        if (!(shape.color == content::kBayColour)) continue;
        glm::vec2 sum{0.0f};
        for (auto p : shape.points) sum += p;
        return sum / static_cast<float>(shape.points.size());
    }
    ADD_FAILURE() << course.path() << " has no bay";
    return {};
}

bool greenish(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 30; }

TEST_F(WindowLevelMaps, TheGridShowsEachLevelsMapAndKind) {
    const std::string shot = gridShot("Classic", 3, // levels 1 to 4 open
                                      "expect-shown LevelSelection/ClassicGrid/Page1/Level4/Button/Map/Course\n"
                                      "expect-shown LevelSelection/ClassicGrid/Page1/Level6/Lock/Map/Course\n");
    const PngImage image(shot);
    ASSERT_EQ(image.width(), 1280) << "no screenshot at " << shot;

    const std::string page = "LevelSelection/ClassicGrid/Page1/";
    for (int level : {1, 2, 3, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string cell = page + "Level" + std::to_string(level) + "/Button/";
        const glm::ivec2 bay = pixelOf(cell + "Map/Course", bayInMap(object(cell + "Map/Course")));
        const Rgb seen = image.meanAround(bay.x, bay.y, 1);
        EXPECT_TRUE(greenish(seen)) << "the bay at " << bay.x << "," << bay.y << " is " << seen.r << "," << seen.g << ","
                                    << seen.b;
        // The map's own dark ground in its corner, not the button's colour.
        const glm::ivec2 corner = pixelOf(cell + "Map", {0.5f, 0.97f});
        const Rgb ground = image.meanAround(corner.x, corner.y, 1);
        EXPECT_LT(ground.r + ground.g + ground.b, 200) << "map ground " << ground.r << "," << ground.g << "," << ground.b;
        const auto& number = *object(cell + "Number").get<engine::Text>();
        EXPECT_EQ(number.text, std::to_string(level));
    }
    // A locked level's map is there, fainter than an open one's.
    const std::string openMap = page + "Level4/Button/Map/Course", lockedMap = page + "Level6/Lock/Map/Course";
    const glm::ivec2 openBay = pixelOf(openMap, bayInMap(object(openMap)));
    const Rgb open = image.meanAround(openBay.x, openBay.y, 1);
    const glm::ivec2 lockedBay = pixelOf(lockedMap, bayInMap(object(lockedMap)));
    const Rgb locked = image.meanAround(lockedBay.x, lockedBay.y, 1);
    EXPECT_GT(locked.g, locked.r + 10) << "the locked level's bay still shows";
    EXPECT_LT(locked.g, open.g - 30) << "and is faded";
    // The kind's pictogram: level 1 drives ahead into its bay, level 3 backs in.
    for (auto [level, kind] : {std::pair{1, content::BayKind::Ahead}, std::pair{3, content::BayKind::Reverse}}) {
        const auto* icon = object(page + "Level" + std::to_string(level) + "/Button/Kind").get<engine::Sketch>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->list().size(), content::bayKindIcon(kind).size());
        const glm::ivec2 car = pixelOf(page + "Level" + std::to_string(level) + "/Button/Kind", {0.5f, 0.2f});
        const Rgb c = image.meanAround(car.x, car.y, 1);
        EXPECT_TRUE(c.r > 180 && c.g > 150 && c.b < 140) << "the gold car of the pictogram: " << c.r << "," << c.g << "," << c.b;
    }
    // The buttons still take the touches: nothing drawn on them covers them.
    for (int level : {1, 4}) {
        const std::string button = page + "Level" + std::to_string(level) + "/Button";
        EXPECT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(object(button)).centre()), &object(button));
    }
}

// The last mode's grid: lifts and parallel bays, each cell's pictogram the
// one of its level's kind, drawn (the screenshot differs from the map's
// ground where the pictogram stands).
TEST_F(WindowLevelMaps, TheChallengeGridShowsLiftsAndParallelBays) {
    const std::string shot = gridShot("Challenge", 99, "expect-shown LevelSelection/ChallengeGrid/Page1/Level76/Button/Kind\n");
    const PngImage image(shot);
    ASSERT_EQ(image.width(), 1280) << "no screenshot at " << shot;
    const std::string page = "LevelSelection/ChallengeGrid/Page1/";
    std::map<content::BayKind, int> kinds;
    for (int level = 76; level <= 85; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const content::BayKind kind = content::bayKind(*content::LevelLibrary::shipped().find(level));
        ++kinds[kind];
        const std::string icon = page + "Level" + std::to_string(level) + "/Button/Kind";
        const auto* sketch = object(icon).get<engine::Sketch>();
        ASSERT_NE(sketch, nullptr);
        const auto want = content::bayKindIcon(kind);
        ASSERT_EQ(sketch->list().size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(sketch->list()[i].points, want[i].points);
        const glm::ivec2 a = pixelOf(icon, {0, 0}), b = pixelOf(icon, {1, 1});
        EXPECT_GT(image.share(a.x, a.y, b.x, b.y, [](Rgb c) { return c.r > 180 && c.g > 150 && c.b < 140; }), 0.04)
            << "the pictogram's gold car";
    }
    EXPECT_GT(kinds[content::BayKind::Lift], 0);
    EXPECT_GT(kinds[content::BayKind::Parallel], 0);
}

} // namespace
