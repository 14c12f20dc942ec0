/*
 * Checks the car catalog from the shipped data down to the bodies built from it. The shipped list
 * is tested for its own rules, then bad catalog texts are parsed to pin the exact error wording.
 * Broken tuning files are written to a temporary folder and loaded in two steps, readFile and then
 * loadTunings, with the outcome read from each car's offered flag and fault text and from the
 * notice board. That board is shared state, so it is cleared around each load. The last test
 * builds every shipped car in a bare scene and inspects its parts.
 */
#include "content/cars/CarCatalog.h"
#include "engine/loop/Engine.h"
#include "engine/core/Notices.h"
#include "support/TempDir.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <fstream>
#include <set>

namespace {

TEST(CarCatalog, ShippedCarsDifferAndTheFirstIsFree) {
    const auto& cat = content::CarCatalog::shipped();
    ASSERT_GE(cat.count(), 5);
    EXPECT_EQ(cat.at(0).price, 0);
    // Sets drop duplicates, so their sizes after the loop tell how many different styles and
    // tuning files the catalog uses.
    std::set<content::BodyStyle> styles;
    std::set<std::string> tunings;
    for (const auto& car : cat.cars()) {
        styles.insert(car.style);
        tunings.insert(car.tuning);
        // Compares addresses, not contents: a car's index must equal its position, and at() must
        // return the stored entry itself.
        EXPECT_EQ(&cat.at(car.index), &car);
        EXPECT_TRUE(car.offered && car.fault.empty()) << car.id << ": " << car.fault;
    }
    // This relies on the second shipped car having a mass other than the default; retuning it to
    // exactly that value would fail here.
    EXPECT_NE(cat.tuning(1).mass, drive::CarTuning{}.mass) << "the shipped tunings are read, not the defaults";
    // An exact count, so shipping a car in a sixth style, or dropping the only car of one, means
    // changing this number.
    EXPECT_EQ(styles.size(), 5u);
    EXPECT_EQ(tunings.size(), static_cast<std::size_t>(cat.count()));
    // The count is one past the last valid index, the nearest value that must be refused.
    EXPECT_THROW(cat.at(cat.count()), std::out_of_range);
}

TEST(CarCatalog, BadCatalogsNameTheFileThePlaceAndTheFault) {
    const std::string car = R"({"id": "a", "name": "A", "price": 0, "tuning": "a.json", "style": "hatch", "body": [1, 0, 0]})";
    // Each pair holds a catalog text and a part of the message it must produce. Places are paths
    // counted from zero, so /cars/0/body/2 is the third body number of the first car. Every text
    // has one fault, so the expected message does not depend on the order of the checks.
    const std::pair<std::string, std::string> cases[] = {
        {"{", "cat.json: not valid JSON"},
        {R"({"cars": []})", "cat.json: /cars: must hold at least 1 entry"},
        {R"({"cars": [{"id": "a", "name": "A", "price": 1e400, "tuning": "a.json", "style": "hatch", "body": [1,0,0]}]})",
         "cat.json: not valid JSON: number overflow"},
        {R"({"cars": [{"id": "a", "name": "A", "price": 0, "tuning": "a.json", "style": "hatch", "body": [1,0,null]}]})",
         "cat.json: /cars/0/body/2: must be a number (got null)"},
        {R"({"cars": [{"id": "a", "name": null, "price": 0, "tuning": "a.json", "style": "hatch", "body": [1,0,0]}]})",
         "cat.json: /cars/0/name: is null"},
        {R"({"cars": [{"id": "a", "name": "A", "price": 10, "tuning": "a.json", "style": "hatch", "body": [1,0,0]}]})",
         "cat.json: /cars/0/price: the first car is the free one"},
        {R"({"cars": [)" + car + "," + car + "]}", "cat.json: /cars/1/id: \"a\" is used by an earlier car"},
        {R"({"cars": [{"id": "a", "name": "A", "price": 0, "tuning": "a.json", "style": "tank", "body": [1,0,0]}]})",
         "cat.json: /cars/0/style: unknown body style \"tank\""},
        {R"({"cars": [{"id": "a", "name": "A", "price": 0, "tuning": "../x.json", "style": "van", "body": [1,0,0]}]})",
         "cat.json: /cars/0/tuning: must be a file name inside the cars folder"},
        {R"({"cars": [{"id": "a", "name": "A", "price": 0, "tuning": "a.json", "style": "van", "body": [1,2,0]}]})",
         "cat.json: /cars/0/body/1: must be from 0 to 1"},
        {R"({"cars": [{"id": "a", "name": "A", "price": 0, "tuning": "a.json", "style": "van", "body": [1,0,0], "colour": 1}]})",
         "cat.json: /cars/0/colour: is not a field"},
    };
    for (const auto& [text, want] : cases) {
        try {
            content::CarCatalog::parse(text, "cat.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const content::CarCatalogError& e) {
            // Looks for the wanted text anywhere in the message, so extra words around it are
            // accepted but a changed wording fails.
            EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
        }
    }
}

// A car whose tuning file is broken is not offered (and says why on the
// notice board); the free car stays, on the default tuning.
TEST(CarCatalog, BrokenTuningsHideTheirCarButNeverTheFreeOne) {
    testsupport::TempDir dir("catalog");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    std::string cars;
    // Writes three cars priced 0, 10 and 20; for i = 1 the piece is a comma, then id "c1", name
    // "C1" and tuning "t1.json". The first must cost 0, or the catalog itself would be rejected
    // before any tuning is read.
    for (int i = 0; i < 3; ++i)
        cars += std::string(i ? "," : "") + R"({"id": "c)" + std::to_string(i) + R"(", "name": "C)" + std::to_string(i) +
                R"(", "price": )" + std::to_string(i * 10) + R"(, "tuning": "t)" + std::to_string(i) +
                R"(.json", "style": "hatch", "body": [1, 0, 0]})";
    write("catalog.json", R"({"cars": [)" + cars + "]}");
    // A number a double can hold, unlike 1e400, so it gets past the JSON reader and is stopped by
    // the range check on mass.
    write("t0.json", R"({"mass": 1e308})");
    write("t1.json", R"({"mass": 900, "topSpeed": 30})");
    // Two objects are already open, so the 31st of the 50 brackets makes level 33 and passes the
    // limit of 32. The text is also never closed, yet the depth is what must be reported.
    write("t2.json", R"({"suspension": {"travel": )" + std::string(50, '[') + "}");

    // Notices left by earlier tests would upset the exact count expected below.
    engine::Notices::clear();
    content::CarCatalog cat = content::CarCatalog::readFile((dir / "catalog.json").string());
    cat.loadTunings();
    EXPECT_TRUE(cat.at(0).offered);
    EXPECT_NE(cat.at(0).fault.find("t0.json: /mass: must be from 50 to 50000 (got 1e+308)"), std::string::npos) << cat.at(0).fault;
    EXPECT_FLOAT_EQ(cat.tuning(0).mass, drive::CarTuning{}.mass);
    // The fallback takes its values from the default tuning but still carries the car's name from
    // the catalog.
    EXPECT_EQ(cat.tuning(0).name, "C0");
    EXPECT_TRUE(cat.at(1).offered);
    EXPECT_FLOAT_EQ(cat.tuning(1).topSpeed, 30);
    EXPECT_FALSE(cat.at(2).offered);
    const auto& notices = engine::Notices::all();
    // One notice for each broken car, in catalog order, and none for the sound C1. The assertion
    // stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("\"C0\" could not load its tuning and drives with the default one"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("\"C2\" is not offered: "), std::string::npos) << notices[1];
    EXPECT_NE(notices[1].find("t2.json: too deeply nested: lists and objects nest deeper than 32 levels"), std::string::npos) << notices[1];
    // The catalog that names the file is named too, with the place of the name.
    const std::string namedBy = "(the tuning \"t2.json\" named by " + (dir / "catalog.json").string() + " at /cars/2/tuning)";
    EXPECT_NE(notices[1].find(namedBy), std::string::npos) << notices[1];
    EXPECT_NE(notices[0].find("named by " + (dir / "catalog.json").string() + " at /cars/0/tuning"), std::string::npos) << notices[0];
    // A missing file is named the same way.
    std::filesystem::remove(dir / "t1.json");
    engine::Notices::clear();
    // A fresh catalog is read because the first one has already loaded t1.json; C1, offered
    // before, must now drop out.
    content::CarCatalog again = content::CarCatalog::readFile((dir / "catalog.json").string());
    again.loadTunings();
    EXPECT_FALSE(again.at(1).offered);
    EXPECT_NE(again.at(1).fault.find("t1.json: cannot be opened (the tuning \"t1.json\" named by "), std::string::npos)
        << again.at(1).fault;
    engine::Notices::clear();
}

TEST(CarBody, BrakeLampsAreTheirOwnObjectsAndStylesDiffer) {
    engine::Engine e;
    engine::Scene s(1, "t");
    std::set<std::size_t> partCounts;
    for (const auto& car : content::CarCatalog::shipped().cars()) {
        auto& parent = s.create(car.id);
        const auto parts = content::buildCarBody(s, parent, car);
        ASSERT_NE(parts.brakeLampLeft, nullptr);
        ASSERT_NE(parts.brakeLampRight, nullptr);
        EXPECT_NE(parts.brakeLampLeft, parts.brakeLampRight);
        EXPECT_TRUE(parts.brakeLampLeft->children().empty()) << "hiding a lamp hides nothing else";
        EXPECT_EQ(parts.wheels.size(), 4u);
        // Fixes the order of the wheel list as well as the name: the first entry is the object
        // called WheelFL.
        EXPECT_EQ(parts.root->find("WheelFL"), parts.wheels[0]);
        partCounts.insert(parts.root->children().size());
        // Brake lamps glow: unlit red, shared by every car.
        EXPECT_TRUE(parts.brakeLampLeft->get<engine::MeshRenderer>()->material->unlit);
    }
    // Counts the direct children of each body's root, so styles may share a number as long as
    // three different totals turn up.
    EXPECT_GE(partCounts.size(), 3u) << "the styles are built differently";
}

} // namespace
