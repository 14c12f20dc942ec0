// The player's line on the completion panel, through the real gameplay
// scene: shipped levels driven by the autopilot on the touch buttons,
// Bullet car and real bay. The panel's map draws the line from the start
// arrow into the bay, as long as the car's own way there, backwards
// stretches in their own colour; a retried level starts a fresh line.

#include "game/levels/GameplaySceneFixture.h"

#include "content/levels/LevelLibrary.h"
#include "content/levels/LevelMap.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/DrivenLine.h"
#include "game/record/LevelNumbering.h"
#include "support/Fingers.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Sketch;

bool sameColour(engine::Color a, engine::Color b) { return a == b; }

std::vector<const Sketch::Shape*> shapesOf(const Sketch& sketch, engine::Color colour) {
    std::vector<const Sketch::Shape*> out;
    for (const auto& shape : sketch.list())
        if (sameColour(shape.color, colour)) out.push_back(&shape);
    return out;
}

glm::vec2 centroid(const std::vector<glm::vec2>& pts) {
    glm::vec2 sum{0.0f};
    for (auto p : pts) sum += p;
    return sum / static_cast<float>(pts.size());
}

// Inside the bay's rectangle on the ground, grown by `margin` metres.
bool inBay(const content::LevelData& level, glm::vec2 xz, float margin) {
    const float a = glm::radians(level.bay.yaw);
    const glm::vec2 ax(std::cos(a), -std::sin(a)), az(std::sin(a), std::cos(a));
    const glm::vec2 d = xz - glm::vec2(level.bay.position.x, level.bay.position.z);
    return std::abs(glm::dot(d, ax)) <= level.bay.size.x * 0.5f + margin &&
           std::abs(glm::dot(d, az)) <= level.bay.size.y * 0.5f + margin;
}

class CompletionMap : public testsupport::GameplaySceneFixture {
protected:
    game::DrivenLine& line() { return *scene().find("GameController")->get<game::DrivenLine>(); }
    engine::SceneObject& find(const std::string& path) {
        engine::SceneObject* o = scene().find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Plays level n with the autopilot up to the completion panel; the
    // metres the car's centre moved on the ground, frame by frame.
    float drive(int n, std::size_t maxPoints = 0) {
        using game::MainManager;
        store.writeInt("Mode", game::modeOfLevel({MainManager::classicTotalLevel, MainManager::modernTotalLevel,
                                                  MainManager::ConeHurdels_TotalLevel, MainManager::challange_TotalLevel},
                                                 n)); // the level's own scenery
        play(n, true);
        if (maxPoints) line().maxPoints = maxPoints;
        return untilParked(n);
    }
    // The level in play driven on to the completion panel.
    float untilParked(int n) {
        float moved = 0;
        glm::vec2 last{NAN};
        const bool shown = clock->runUntil(
            [&] {
                if (gm().Player.alive() && !game::Complete::COMPLETE) {
                    const glm::vec3 p = gm().Player->transform().position();
                    if (!std::isnan(last.x)) moved += glm::distance(last, glm::vec2(p.x, p.z));
                    last = {p.x, p.z};
                }
                return gm().GpPannels[2]->activeSelf() || game::Crash::FAIL;
            },
            240.0);
        EXPECT_TRUE(shown && !game::Crash::FAIL) << "level " << n << ": " << autopilot()->describe();
        clock->runGame(0.5); // the panel's cover goes
        return moved;
    }
    const Sketch& course() { return *find("CompletePanel/MapCard/Map/Course").get<Sketch>(); }
    testsupport::Fingers fingers{*clock};
};

struct Drive {
    int level;
    std::size_t maxPoints; // 0: as the scene has it
};

void PrintTo(const Drive& d, std::ostream* os) { *os << "level " << d.level << ", at most " << d.maxPoints << " points"; }

// Whether the level's driving line goes forwards, and backwards, somewhere.
bool drivesInGear(const content::LevelData& level, int gear) {
    return std::any_of(level.drivingLine.begin(), level.drivingLine.end(),
                       [gear](const content::LinePoint& p) { return p.gear == gear; });
}

class CompletionMapOfLevel : public CompletionMap, public ::testing::WithParamInterface<Drive> {};

TEST_P(CompletionMapOfLevel, ShowsTheLineDrivenFromTheStartIntoTheBay) {
    const Drive c = GetParam();
    const auto held = content::LevelLibrary::shipped().find(c.level);
    ASSERT_NE(held, nullptr);
    const content::LevelData& level = *held;
    const bool ahead = drivesInGear(level, 0), backs = drivesInGear(level, 1);
    const float moved = drive(c.level, c.maxPoints);
    if (HasFailure()) return;

    // The recorded line, in the level's space.
    const game::DrivenLine& driven = line();
    EXPECT_FALSE(driven.recording());
    const auto& pts = driven.points();
    ASSERT_GE(pts.size(), 3u);
    if (c.maxPoints) {
        EXPECT_LE(pts.size(), c.maxPoints);
    }
    EXPECT_LT(glm::length(pts.front().xz), 0.5f) << "starts where the level starts";
    EXPECT_TRUE(inBay(level, pts.back().xz, 0.3f)) << "ends in the bay, at " << pts.back().xz.x << "," << pts.back().xz.y;
    EXPECT_NEAR(driven.length(), moved, std::max(0.5f, 0.03f * moved)) << "as long as the way the car went";
    if (backs) {
        EXPECT_GT(driven.reverseLength(), 2.0f) << "the line backs into the bay";
    } else {
        EXPECT_LT(driven.reverseLength(), 0.3f) << "a line driven forwards has no backwards stretch";
    }
    if (ahead) {
        EXPECT_LT(driven.reverseLength(), driven.length() - 2.0f) << "the line drives forwards too";
    }

    // The panel's map: the player's line from the start arrow into the
    // drawn bay, beside the card and clear of its buttons.
    ASSERT_TRUE(find("CompletePanel/MapCard").activeInHierarchy());
    const Sketch& map = course();
    const auto forwards = shapesOf(map, content::kDrivenColour);
    const auto backwards = shapesOf(map, content::kDrivenBackingColour);
    EXPECT_EQ(!forwards.empty(), ahead);
    EXPECT_EQ(!backwards.empty(), backs);
    const Sketch::Shape* first = nullptr;
    const Sketch::Shape* lastRun = nullptr;
    ASSERT_FALSE(forwards.empty() && backwards.empty());
    for (const auto& shape : map.list())
        if (sameColour(shape.color, content::kDrivenColour) || sameColour(shape.color, content::kDrivenBackingColour)) {
            if (!first) first = &shape;
            lastRun = &shape;
        }
    const Sketch::Shape& startArrow = map.list().back();
    EXPECT_LT(glm::distance(first->points.front(), centroid(startArrow.points)), 0.05f) << "from the start arrow";
    const auto bays = shapesOf(map, content::kBayColour);
    ASSERT_EQ(bays.size(), 1u);
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (auto p : bays[0]->points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 end = lastRun->points.back();
    EXPECT_TRUE(end.x >= lo.x && end.x <= hi.x && end.y >= lo.y && end.y <= hi.y) << "into the drawn bay";
    for (const auto& shape : map.list())
        for (auto p : shape.points) {
            EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << "inside the map";
        }

    // The legend measures both lines.
    const auto text = [&](const char* path) { return find(std::string("CompletePanel/MapCard/") + path).get<engine::Text>()->text; };
    EXPECT_EQ(text("Yours/Length"), "Your line " + std::to_string(static_cast<int>(std::lround(driven.length()))) + " m");
    EXPECT_EQ(text("Autopilots/Length"),
              "Autopilot " + std::to_string(static_cast<int>(std::lround(content::drivingLineLength(level)))) + " m");
    EXPECT_NEAR(content::drivingLineLength(level), driven.length(), 0.25f * driven.length() + 2.0f)
        << "the autopilot drove its own line";

    const engine::Rect card = engine::Ui::rectOf(find("CompletePanel/Card"));
    const engine::Rect side = engine::Ui::rectOf(find("CompletePanel/MapCard"));
    EXPECT_LE(card.x + card.w, side.x) << "the map sits beside the card";
    const engine::Rect screen = engine::Ui::screen();
    EXPECT_GE(card.x, screen.x);
    EXPECT_LE(side.x + side.w, screen.x + screen.w);
    engine::SceneObject& next = find("CompletePanel/Card/Buttons/Next");
    EXPECT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(next).centre()), &next);
}

// A straight, backing straight in, a turn, the first level that drives
// forwards and then backs into its bay (the levels are generated, so it is
// looked up), and that one thinned to 40 points.
std::vector<Drive> drives() {
    int both = 0;
    const auto& lib = content::LevelLibrary::shipped();
    for (int n = 1; n <= lib.highestNumber() && !both; ++n)
        if (const auto level = lib.find(n); level && drivesInGear(*level, 0) && drivesInGear(*level, 1)) both = n;
    std::vector<Drive> out{{1, 0}, {3, 0}, {4, 0}};
    if (both) out.insert(out.end(), {{both, 0}, {both, 40}});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, CompletionMapOfLevel, ::testing::ValuesIn(drives()),
                         [](const ::testing::TestParamInfo<Drive>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.maxPoints ? "Thinned" : "");
                         });

TEST(CompletionMapLevels, SomeShippedLevelDrivesForwardsThenBacksIn) {
    EXPECT_EQ(drives().size(), 5u) << "no shipped level to test a line of both directions on";
}

TEST_F(CompletionMap, ARetriedLevelStartsAFreshLine) {
    const float firstWay = drive(1);
    if (HasFailure()) return;
    const float firstLength = line().length();
    engine::SceneObject& retry = find("CompletePanel/Card/Buttons/Retry");
    ASSERT_EQ(engine::Ui::hitTest(engine::Ui::rectOf(retry).centre()), &retry);
    const engine::Ref<game::DrivenLine> before(line());
    fingers.tap(retry);
    ASSERT_TRUE(clock->runUntil([&] { return !before.alive() && scene().find("GameController"); }, 10.0))
        << "the level reloads";
    clock->frames(2);
    EXPECT_TRUE(line().recording());
    EXPECT_LT(line().length(), 1.0f) << "nothing of the first run";
    EXPECT_FALSE(find("CompletePanel/MapCard").activeSelf());
    const float secondWay = untilParked(1);
    if (HasFailure()) return;
    EXPECT_NEAR(line().length(), firstLength, 0.1f * firstLength) << "one run's line, not two";
    EXPECT_NEAR(firstWay, secondWay, 0.1f * firstWay);
}

} // namespace
