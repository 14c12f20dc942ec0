// The menu's level maps and kinds of parking, read off the level files: the
// map keeps the course inside its square the right way up, the kind agrees
// with the difficulty table's for every shipped level.

#include "content/levels/AssetDirectory.h"
#include "content/levels/LevelLibrary.h"
#include "content/levels/LevelMap.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// Averages the corner points, which is enough to compare where two shapes lie. For corners (0,0),
// (1,0) and (0,1) it gives about (0.33, 0.33). The shape needs at least one point, as the sum is
// divided by their count.
glm::vec2 middle(const engine::Sketch::Shape& s) {
    glm::vec2 sum{0.0f};
    for (auto p : s.points) sum += p;
    return sum / static_cast<float>(s.points.size());
}

TEST(LevelMap, TheCourseFitsTheSquareWithTheStartBelowAndTheBayWhereTheFilePutsIt) {
    const auto& lib = content::LevelLibrary::shipped();
    // Numbers are walked without gaps, so a missing or broken file in the range fails the test
    // with the library's reason.
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        const auto level = lib.find(n);
        ASSERT_NE(level, nullptr) << lib.whyMissing(n);
        SCOPED_TRACE("level " + std::to_string(n));
        const auto shapes = content::levelMapShapes(*level);
        ASSERT_GE(shapes.size(), 4u);
        for (const auto& s : shapes)
            for (auto p : s.points) {
                ASSERT_GE(p.x, 0.0f);
                ASSERT_LE(p.x, 1.0f);
                ASSERT_GE(p.y, 0.0f);
                ASSERT_LE(p.y, 1.0f);
            }
        // The start triangle is last; the bay is filled in its own colour.
        // +Z is up (smaller y), +X to the right, in the same scale both ways.
        const auto bayShape = std::find_if(shapes.begin(), shapes.end(),
                                           [](const auto& s) { return s.color == content::kBayColour; });
        ASSERT_NE(bayShape, shapes.end());
        const glm::vec2 start = middle(shapes.back()), bay = middle(*bayShape);
        // The start is the origin of the level, so the bay's position is also its offset from the
        // start. The y of this vector holds the file's Z.
        const glm::vec2 file(level->bay.position.x, level->bay.position.z);
        // A bay within 3 units of the start's axis is skipped, because its side is too slight to
        // judge from the middles of drawn shapes.
        if (std::abs(file.x) > 3.0f) {
            EXPECT_EQ(bay.x > start.x, file.x > 0);
        }
        if (std::abs(file.y) > 3.0f) {
            EXPECT_EQ(bay.y < start.y, file.y > 0);
        }
        if (glm::length(file) > 5.0f) {
            const glm::vec2 d = bay - start;
            // Both angles are measured from straight up, with the map's y negated because it grows
            // downwards. A bay at (10, 10) has bearing 0.785, and a map offset of (0.2, -0.2)
            // gives the same. Were y squeezed to -0.1, the angle would be 1.107 and miss the 0.15
            // tolerance.
            EXPECT_NEAR(std::atan2(d.x, -d.y), std::atan2(file.x, file.y), 0.15f) << "the bay's bearing from the start";
        }
    }
}

// Reads the kind column of the table by level number and compares it with the kind worked out from
// each level file, so a change to either one alone shows up here.
TEST(LevelMap, KindsMatchTheDifficultyTable) {
    std::ifstream in(content::assetPath("../docs/levels.tsv"));
    ASSERT_TRUE(in) << "docs/levels.tsv is missing";
    std::string line;
    std::getline(in, line); // the car
    std::getline(in, line); // the columns
    std::map<int, std::string> kinds;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string number, mode, title, kind;
        // Cells are read in column order, so mode and title are taken just to reach the kind;
        // later columns are ignored.
        std::getline(cells, number, '\t');
        std::getline(cells, mode, '\t');
        std::getline(cells, title, '\t');
        std::getline(cells, kind, '\t');
        kinds[std::stoi(number)] = kind;
    }
    const auto& lib = content::LevelLibrary::shipped();
    // A repeated number overwrites its earlier row in the map, so a duplicate or a left-out level
    // makes the count differ.
    ASSERT_EQ(static_cast<int>(kinds.size()), lib.highestNumber());
    std::map<std::string, int> seen;
    for (auto [n, kind] : kinds) {
        const auto level = lib.find(n);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(content::bayKindName(content::bayKind(*level)), kind) << "level " << n;
        ++seen[kind];
    }
    // The lookup adds a zero for a kind that did not occur, so a kind no level uses fails here
    // instead of going untested.
    for (const char* k : {"ahead", "reverse", "parallel", "angled", "lift"}) EXPECT_GT(seen[k], 0) << k;
}

TEST(LevelMap, EveryKindHasItsOwnPictogram) {
    using content::BayKind;
    const BayKind all[] = {BayKind::Ahead, BayKind::Reverse, BayKind::Parallel, BayKind::Angled, BayKind::Lift};
    for (BayKind a : all) {
        const auto icon = content::bayKindIcon(a);
        ASSERT_FALSE(icon.empty()) << content::bayKindName(a);
        for (const auto& s : icon)
            for (auto p : s.points) EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << content::bayKindName(a);
        for (BayKind b : all) {
            if (a == b) continue;
            const auto other = content::bayKindIcon(b);
            // Starting from equal sizes keeps other[i] in range, and the loop ends at the first
            // shape that differs. Only points are compared, so two icons that differ just in
            // colour count as alike.
            bool same = icon.size() == other.size();
            for (std::size_t i = 0; same && i < icon.size(); ++i) same = icon[i].points == other[i].points;
            EXPECT_FALSE(same) << content::bayKindName(a) << " and " << content::bayKindName(b) << " look alike";
        }
    }
}

// The traffic's path is on the map, dashed, from its vehicle where it sets
// off to an arrow where it drives to; a level without traffic has none of
// its colour, and every shipped level with traffic shows its paths.
TEST(LevelMap, TrafficPathsAreDrawnTheWayTheyDrive) {
    const auto level = content::parseLevel(R"({"number": 30, "props": [], "bay": {"position": [0,0,30]},
      "drivingLine": [{"at": [0, 30]}], "traffic": [{"path": [[-12, 10], [12, 10]]}]})",
                                           "030.json");
    const auto shapes = content::levelMapShapes(level);
    std::vector<const engine::Sketch::Shape*> traffic;
    for (const auto& s : shapes)
        if (s.color == content::kTrafficColour) traffic.push_back(&s);
    ASSERT_GE(traffic.size(), 6u) << "dashes, an arrow head and the vehicle";
    const glm::vec2 from = content::levelMapPoint(level, 1, {}, {-12, 10});
    const glm::vec2 to = content::levelMapPoint(level, 1, {}, {12, 10});
    // The vehicle (a filled 4-corner shape) sits at the start; the arrow head (a triangle) at the end.
    const auto vehicle = std::find_if(traffic.begin(), traffic.end(), [](auto* s) { return s->points.size() == 4; });
    const auto head = std::find_if(traffic.begin(), traffic.end(), [](auto* s) { return s->points.size() == 3; });
    ASSERT_NE(vehicle, traffic.end());
    ASSERT_NE(head, traffic.end());
    EXPECT_LT(glm::distance(middle(**vehicle), from), 0.02f);
    EXPECT_LT(glm::distance((*head)->points[0], to), 0.01f) << "the arrow points where it drives to";
    // Dashes: pieces of line with gaps between them, along the path's height on the map.
    int dashes = 0;
    for (auto* s : traffic)
        if (s->points.size() == 2 && s->width > 0) {
            ++dashes;
            EXPECT_NEAR(s->points[0].y, from.y, 1e-4f);
        }
    EXPECT_GE(dashes, 5);

    const auto& lib = content::LevelLibrary::shipped();
    int withTraffic = 0;
    for (int n = 1; n <= lib.highestNumber(); ++n) {
        const auto l = lib.find(n);
        ASSERT_NE(l, nullptr);
        const auto map = content::levelMapShapes(*l);
        const bool drawn = std::any_of(map.begin(), map.end(), [](const auto& s) { return s.color == content::kTrafficColour; });
        EXPECT_EQ(drawn, !l->traffic.empty()) << "level " << n;
        withTraffic += l->traffic.empty() ? 0 : 1;
    }
    EXPECT_GT(withTraffic, 0);
}

} // namespace
