/*
 * Feeds level files to the parser as JSON text and checks both the values it returns and the
 * errors it throws. Good input is read into a level whose fields are compared one by one,
 * including the defaults for what the text leaves out. Bad input must throw a LevelFileError whose
 * message gives the file name, the path to the faulty value where there is one, and the rule it
 * broke. The error tests are tables of small documents, built from a shared valid part and one
 * fault, so a new rule needs only a new row. Only the last test goes to the file system.
 */
#include "content/levels/LevelData.h"

#include <gtest/gtest.h>

namespace {

// A valid level shared by two tests. It has no "traffic" field, and the traffic test relies on
// that to check that the list is then empty. Its bay of 3 x 5.5 m is only just long enough, as the
// parser refuses anything shorter than 5.4 m.
const char* kGood = R"({
  "number": 3, "title": "Reverse in", "par": 7,
  "placement": {"position": [0, 0, 0], "rotation": 0},
  "props": [
    {"kind": "cone", "position": [1.5, 0, 6], "dynamic": true, "blinker": true},
    {"kind": "barrier", "position": [0, 0, 12], "rotation": 90, "size": [4, 1, 0.3]},
    {"kind": "trigger", "position": [0, 0, 4], "tag": "BrakeDemo"}
  ],
  "bay": {"position": [0, 0, 20], "rotation": 180, "size": [3, 5.5]},
  "drivingLine": [{"at": [0, 10]}, {"at": [0, 20], "gear": "R", "speed": 2}]
})";

TEST(LevelData, ReadsEveryField) {
    const auto level = content::parseLevel(kGood, "003.json");
    EXPECT_EQ(level.par, 7);
    EXPECT_EQ(level.number, 3);
    // An assertion that stops the test, since the lines below index into the list and a short one
    // would be read out of bounds. The driving line below is guarded in the same way.
    ASSERT_EQ(level.props.size(), 3u);
    EXPECT_EQ(level.props[0].kind, content::PropKind::Cone);
    EXPECT_TRUE(level.props[0].dynamic && level.props[0].blinker);
    EXPECT_FLOAT_EQ(level.props[1].yaw, 90);
    // The size is optional in a prop, hence the arrow: only the barrier gives one in this text.
    EXPECT_EQ(level.props[1].size->x, 4);
    EXPECT_EQ(level.props[2].tag, "BrakeDemo");
    EXPECT_EQ(level.bay.position.z, 20);
    ASSERT_EQ(level.drivingLine.size(), 2u);
    // The letter "R" in the file becomes gear 1 in the parsed level.
    EXPECT_EQ(level.drivingLine[1].gear, 1);
    EXPECT_FLOAT_EQ(level.drivingLine[1].speed, 2);
}

// The wanted text is looked for anywhere in the error, so a row may leave out the tail of a
// message, such as the value that was found. Rewording a message or renaming a field in the parser
// means changing the rows here.
TEST(LevelData, BadFilesNameTheFileThePlaceAndTheFault) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The valid remainder of a level, without its outer braces, so that a row using it has one
    // fault of its own. Rows about the bay or the driving line spell out both instead.
    const std::string bay = R"("bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9]}])";
    // Several rows sit at the edge of a limit. A bay of 3 x 5 is wide enough for 2.2 but too short
    // for 5.4, so one good side does not save it. 1e400 does not fit a double and fails as JSON,
    // while 1e308 does fit and must be caught by the range check. 2147483648 and
    // 9223372036854775808 are one past the largest signed 32-bit and 64-bit integers, so they must
    // be refused by range and not wrap round to a number that passes.
    const Case cases[] = {
        {"{ \"number\": 1,", "bad.json: not valid JSON"},
        {R"({"props": [], )" + bay + "}", "bad.json: /number: is missing"},
        {R"({"number": 1, "props": [{"kind": "rocket", "position": [0,0,0]}], )" + bay + "}",
         "bad.json: /props/0/kind: unknown kind \"rocket\""},
        {R"({"number": 1, "props": [{"kind": "cone", "position": [0,0]}], )" + bay + "}",
         "bad.json: /props/0/position: must be a list of 3 numbers"},
        {R"({"number": 1, "props": [{"kind": "cone", "position": [0,"x",0]}], )" + bay + "}",
         "bad.json: /props/0/position/1: must be a number"},
        {R"({"number": 1, "props": [{"kind": "cone", "position": [0,0,0], "colour": "red"}], )" + bay + "}",
         "bad.json: /props/0/colour: is not a field of this object"},
        {R"({"number": 1, "props": [{"kind": "trigger", "position": [0,0,0]}], )" + bay + "}",
         "bad.json: /props/0/tag: a trigger needs a tag"},
        {R"({"number": 1, "props": [], "bay": {"position": [0,0,9], "size": [1, 2]}, "drivingLine": [{"at": [0, 9]}]})",
         "bad.json: /bay/size: a car does not fit"},
        {R"({"number": 1, "props": [], "bay": {"position": [0,0,9], "size": [3, 5]}, "drivingLine": [{"at": [0, 9]}]})",
         "bad.json: /bay/size: a car does not fit in less than 2.2 x 5.4 m"},
        {R"({"number": 1, "props": [], "bay": {"position": [0,0,9]}, "drivingLine": []})",
         "bad.json: /drivingLine: must hold at least 1 entry"},
        // Numbers beyond a double, beyond the world, or null where a value is needed.
        {R"({"number": 1, "placement": {"rotation": 1e400}, "props": [], )" + bay + "}",
         "bad.json: not valid JSON: number overflow parsing '1e400'"},
        {R"({"number": 1, "props": [{"kind": "cone", "position": [1e15,0,0]}], )" + bay + "}",
         "bad.json: /props/0/position/0: must be from -1000 to 1000 (got 1e+15)"},
        {R"({"number": 1, "props": [{"kind": "block", "position": [0,0,0], "size": [1, 1e308, 1]}], )" + bay + "}",
         "bad.json: /props/0/size/1: must be above 0 and at most 200 (got 1e+308)"},
        {R"({"number": 9223372036854775808, "props": [], )" + bay + "}", "bad.json: /number: must be from 1 to 9999"},
        {R"({"number": 2147483648, "props": [], )" + bay + "}", "bad.json: /number: must be from 1 to 9999"},
        {R"({"number": 1, "props": [{"kind": "cone", "position": null}], )" + bay + "}",
         "bad.json: /props/0/position: is null; a value is required"},
        {R"({"number": 1, "props": [{"kind": "cone", "position": [0,0,0], "rotation": null}], )" + bay + "}",
         "bad.json: /props/0/rotation: is null"},
        {R"({"number": 1, "props": [], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9], "speed": 2147483648}]})",
         "bad.json: /drivingLine/0/speed: must be above 0 and at most 30"},
        {R"({"number": 1, "title": )" + std::string(100, '[') + std::string(100, ']') + ", " + R"("props": [], )" + bay + "}",
         "bad.json: too deeply nested: lists and objects nest deeper than 32 levels"},
        {R"({"number": 1, "props": [], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9], "gear": "P"}]})",
         "bad.json: /drivingLine/0/gear: must be \"D\" or \"R\""},
        // The par: a time to beat, so above nothing and within an hour.
        {R"({"number": 1, "par": 0, "props": [], )" + bay + "}", "bad.json: /par: must be above 0 and at most 3600 (got 0)"},
        {R"({"number": 1, "par": -4, "props": [], )" + bay + "}", "bad.json: /par: must be above 0 and at most 3600 (got -4)"},
        {R"({"number": 1, "par": "21", "props": [], )" + bay + "}", "bad.json: /par: must be a number"},
        {R"({"number": 1, "par": null, "props": [], )" + bay + "}", "bad.json: /par: is null"},
        {R"({"number": 1, "night": "yes", "props": [], )" + bay + "}", "bad.json: /night: must be true or false"},
    };
    for (const auto& c : cases) {
        try {
            content::parseLevel(c.text, "bad.json");
            // Reached only when the parser accepts the text. It records a failure without leaving
            // the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const content::LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what() << "\nwanted: " << c.message;
        }
    }
}

// A level is at night when its file says so, else when its title has the
// word night in it; a word that only holds the letters does not count.
TEST(LevelData, NightComesFromTheFieldOrTheTitle) {
    struct Case {
        const char* fields;
        bool night;
    };
    // Case does not matter and a hyphen ends a word, so "Twelfth-night run" counts, while
    // "Knights" and "Nightfall" only contain the letters. The last two rows set the field against
    // the title, once each way, to show that the field wins.
    const Case cases[] = {
        {R"("title": "Night shift")", true},
        {R"("title": "Port by NIGHT")", true},
        {R"("title": "night")", true},
        {R"("title": "Twelfth-night run")", true},
        {R"("title": "Knights of the quay")", false},
        {R"("title": "Nightfall")", false},
        {R"("title": "Reverse in")", false},
        {R"("number": 2)", false}, // no title at all
        {R"("title": "Night shift", "night": false)", false},
        {R"("title": "Reverse in", "night": true)", true},
    };
    const std::string rest = R"("props": [], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9]}])";
    for (const Case& c : cases) {
        std::string fields = c.fields;
        // A level must have a number, so one is put in front unless the row brings its own; the
        // row without a title does, which avoids giving the key twice.
        if (fields.find("\"number\"") == std::string::npos) fields = R"("number": 1, )" + fields;
        const auto level = content::parseLevel("{" + fields + ", " + rest + "}", "night.json");
        EXPECT_EQ(level.night, c.night) << c.fields;
    }
}

// Traffic: each vehicle's path, pace, start delay and what it does at the end.
TEST(LevelData, ReadsTrafficWithItsDefaults) {
    // The first vehicle gives only its path, so everything else checked on it is a default: a car
    // at speed 3 with no delay that leaves at the end and does not come again. The other two set
    // the optional fields, one as a loop and one as a vehicle that leaves and returns.
    const auto level = content::parseLevel(R"({"number": 30, "props": [], "bay": {"position": [0,0,9]},
      "drivingLine": [{"at": [0, 9]}],
      "traffic": [{"path": [[-12, 6], [12, 6]]},
                  {"kind": "forklift", "path": [[-5, 2], [5, 2], [5, 8]], "speed": 2.5, "delay": 4, "end": "loop"},
                  {"kind": "straddleCarrier", "path": [[0, -3], [0, 30]], "end": "leave", "every": 20}]})",
                                           "030.json");
    ASSERT_EQ(level.traffic.size(), 3u);
    const auto& car = level.traffic[0];
    EXPECT_EQ(car.kind, content::TrafficKind::Car);
    EXPECT_FLOAT_EQ(car.speed, 3.0f);
    EXPECT_FLOAT_EQ(car.delay, 0);
    EXPECT_FALSE(car.loop);
    EXPECT_FLOAT_EQ(car.every, 0) << "one that leaves comes once unless it says";
    EXPECT_EQ(car.path[1], glm::vec2(12, 6));
    EXPECT_EQ(level.traffic[1].kind, content::TrafficKind::Forklift);
    EXPECT_TRUE(level.traffic[1].loop);
    EXPECT_FLOAT_EQ(level.traffic[1].delay, 4);
    EXPECT_FLOAT_EQ(level.traffic[1].speed, 2.5f);
    EXPECT_EQ(level.traffic[2].kind, content::TrafficKind::StraddleCarrier);
    EXPECT_FLOAT_EQ(level.traffic[2].every, 20);
    EXPECT_TRUE(content::parseLevel(kGood, "003.json").traffic.empty());
}

TEST(LevelData, BrokenTrafficNamesTheFileThePlaceAndTheFault) {
    // Stops right after the "traffic" key: the row supplies the value and the loop adds the
    // closing brace.
    const std::string head = R"({"number": 1, "props": [], "bay": {"position": [0,0,9]}, "drivingLine": [{"at": [0, 9]}], "traffic": )";
    // Distances decide some rows. From [4, 0] to [4.2, 0.1] is about 0.22 m, under the 0.5 m that
    // neighbouring points must keep. The loop ending at [0, 0.2] is refused because that point is
    // 0.2 m from its start, and a loop closes itself. The last row has a good vehicle first, so
    // the index in the message must be 1 and not 0.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"path": [[0, 0], [4, 0]]})", "bad.json: /traffic: must be a list"},
        {R"([{"speed": 3}])", "bad.json: /traffic/0/path: is missing"},
        {R"([{"path": [[0, 0]]}])", "bad.json: /traffic/0/path: must hold at least 2 entries"},
        {R"([{"path": [[0, 0], [4, 0, 1]]}])", "bad.json: /traffic/0/path/1: must be a list of 2 numbers"},
        {R"([{"path": [[0, 0], [4, 0], [4.2, 0.1]]}])", "bad.json: /traffic/0/path/2: lies within 0.5 m of the point before"},
        {R"([{"path": [[0, 0], [2000, 0]]}])", "bad.json: /traffic/0/path/1/0: must be from -1000 to 1000"},
        {R"([{"path": [[0, 0], [4, 0]], "kind": "tram"}])", "bad.json: /traffic/0/kind: unknown kind \"tram\" (known: car, forklift, straddleCarrier)"},
        {R"([{"path": [[0, 0], [4, 0]], "speed": 0}])", "bad.json: /traffic/0/speed: must be above 0 and at most 15 (got 0)"},
        {R"([{"path": [[0, 0], [4, 0]], "speed": 40}])", "bad.json: /traffic/0/speed: must be above 0 and at most 15"},
        {R"([{"path": [[0, 0], [4, 0]], "delay": -1}])", "bad.json: /traffic/0/delay: must be from 0 to 600 (got -1)"},
        {R"([{"path": [[0, 0], [4, 0]], "end": "park"}])", "bad.json: /traffic/0/end: must be \"loop\" or \"leave\""},
        {R"([{"path": [[0, 0], [4, 0]], "end": "loop"}])", "bad.json: /traffic/0/path: a loop needs at least 3 points"},
        {R"([{"path": [[0, 0], [4, 0], [4, 4], [0, 0.2]], "end": "loop"}])", "bad.json: /traffic/0/path: a loop goes back to its first point by itself"},
        {R"([{"path": [[0, 0], [4, 0], [4, 4]], "end": "loop", "every": 5}])", "bad.json: /traffic/0/every: only a vehicle that leaves sets off again"},
        {R"([{"path": [[0, 0], [4, 0]], "colour": "red"}])", "bad.json: /traffic/0/colour: is not a field of this object"},
        {R"([{"path": [[0, 0], [4, 0]]}, {"path": null}])", "bad.json: /traffic/1/path: is null"},
    };
    for (const auto& [traffic, message] : cases) {
        try {
            content::parseLevel(head + traffic + "}", "bad.json");
            ADD_FAILURE() << "accepted: " << traffic;
        } catch (const content::LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what() << "\nwanted: " << message;
        }
    }
}

// Checks message and type together: the inner handler looks at the text, and the outer macro needs
// the exception to arrive, so a call that throws nothing fails too.
TEST(LevelData, MissingFileSaysSo) {
    EXPECT_THROW(
        {
            try {
                content::readLevelFile("/nonexistent/042.json");
            } catch (const content::LevelFileError& e) {
                EXPECT_NE(std::string(e.what()).find("/nonexistent/042.json: cannot open"), std::string::npos);
                // Passes the same exception on; without this the macro would see no throw and
                // fail.
                throw;
            }
        },
        content::LevelFileError);
}

} // namespace
