/*
 * Checks how car tunings are read from JSON, using the shipped asset files and short texts written
 * in place. CarTuning::load() takes a path and CarTuning::parse() takes the text plus a file name
 * that is used in messages. Good data fills a CarTuning over its defaults, and bad data throws
 * CarTuning::Error with the file, the place and the fault. No engine runs here; the fixture header
 * is included for assetPath().
 */
#include "DriveFixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

using drive::CarTuning;
using drivetest::assetPath;

namespace {

TEST(CarTuningTest, EveryTuningInTheAssetsLoads) {
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assetPath("cars"))) {
        // The catalog lies in the same folder but is not a tuning, so it is left out.
        if (entry.path().extension() != ".json" || entry.path().filename() == "catalog.json") continue;
        EXPECT_NO_THROW(CarTuning::load(entry.path())) << entry.path();
        ++loaded;
    }
    // An empty folder would pass the loop without checking anything; the count rules that out.
    EXPECT_GE(loaded, 2);
    const CarTuning hatch = CarTuning::load(assetPath("cars/hatch.json"));
    const CarTuning pickup = CarTuning::load(assetPath("cars/pickup.json"));
    EXPECT_EQ(hatch.name, "Hatch");
    EXPECT_EQ(pickup.drive, CarTuning::Drive::Rear);
    EXPECT_GT(pickup.mass, hatch.mass);
    EXPECT_EQ(pickup.chassisSize, glm::vec3(1.95f, 1.0f, 5.1f));
    EXPECT_EQ(pickup.suspension.stiffness, 18.0f);
}

TEST(CarTuningTest, MissingKeysKeepTheirDefaults) {
    const CarTuning t = CarTuning::parse(R"({"topSpeed": 25, "wheels": {"radius": 0.4}})", "mini.json");
    EXPECT_EQ(t.topSpeed, 25.0f);
    EXPECT_EQ(t.wheelRadius, 0.4f);
    // Compared with a default-made CarTuning instead of fixed numbers, so changing a default does
    // not break the test. Friction shows that a whole absent section keeps its defaults too.
    EXPECT_EQ(t.mass, CarTuning{}.mass);
    EXPECT_EQ(t.suspension.friction, CarTuning{}.suspension.friction);
}

TEST(CarTuningTest, BadDataNamesTheFileThePlaceAndTheFault) {
    struct Row {
        const char* text;
        const char* message;
    };
    // Places are written as paths from the root, with array positions counted from 0: the -2 in
    // [1, -2, 3] is /chassis/size/1. The first text is 14 characters long, so its error is at
    // column 15, where the input ends.
    const Row rows[] = {
        {R"({"mass": 1100,)", "bad.json: parse error at line 1, column 15"},
        {R"([1, 2])", "bad.json: /: must be an object"},
        {R"({"mas": 1100})", "bad.json: /mas: unknown key"},
        {R"({"mass": "heavy"})", "bad.json: /mass: must be a number (got \"heavy\")"},
        {R"({"mass": 0})", "bad.json: /mass: must be above 0 (got 0)"},
        {R"({"brakeForce": -1})", "bad.json: /brakeForce: must be 0 or more (got -1)"},
        {R"({"maxSteerAngle": 95})", "bad.json: /maxSteerAngle: must be at most 80 (got 95)"},
        {R"({"highSpeedSteer": 1.5})", "bad.json: /highSpeedSteer: must be from 0 to 1 (got 1.5)"},
        {R"({"drive": "sideways"})", "bad.json: /drive: must be \"front\", \"rear\" or \"all\" (got \"sideways\")"},
        {R"({"name": ""})", "bad.json: /name: must be a non-empty text"},
        {R"({"chassis": {"size": [1, 2]}})", "bad.json: /chassis/size: must be an array of 3 numbers"},
        {R"({"chassis": {"size": [1, -2, 3]}})", "bad.json: /chassis/size/1: must be above 0 (got -2)"},
        {R"({"wheels": 4})", "bad.json: /wheels: must be an object (got 4)"},
        {R"({"suspension": {"stiffness": -3}})", "bad.json: /suspension/stiffness: must be above 0 (got -3)"},
        {R"({"suspension": {"stifness": 3}})", "bad.json: /suspension/stifness: unknown key"},
    };
    for (const Row& r : rows) {
        try {
            CarTuning::parse(r.text, "bad.json");
            ADD_FAILURE() << "accepted " << r.text;
        } catch (const CarTuning::Error& e) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix check. It lets a message go on after the expected part, as the parse error
            // may.
            EXPECT_EQ(std::string(e.what()).rfind(r.message, 0), 0u) << e.what();
        }
    }
    try {
        CarTuning::load("/nowhere/car.json");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const CarTuning::Error& e) {
        EXPECT_STREQ(e.what(), "/nowhere/car.json: cannot be opened");
    }
}

} // namespace
