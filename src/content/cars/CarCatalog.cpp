/*
 * Reads the list of cars from JSON, checks it, and pairs each car with a driving tuning. cars_ and
 * tunings_ run in parallel: a car's index is its position in both, so they must grow together and
 * keep their order. shipped drives the whole path once, from readFile through parse to
 * loadTunings, and keeps the result for the run. A bad catalog is replaced by the single built-in
 * car, while a bad tuning affects just the car that names it.
 */
#include "content/cars/CarCatalog.h"

#include "content/levels/AssetDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/data/JsonReader.h"
#include "engine/data/OutsideFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

namespace content {
namespace {

using nlohmann::json;

// Used in both directions, by parse to turn a name into a style and by bodyStyleName for the
// reverse. The error message in parse spells out the known names separately, so a new style must
// be added there too.
constexpr std::pair<BodyStyle, const char*> kStyles[] = {{BodyStyle::Hatch, "hatch"},
                                                         {BodyStyle::Sedan, "sedan"},
                                                         {BodyStyle::Pickup, "pickup"},
                                                         {BodyStyle::Sports, "sports"},
                                                         {BodyStyle::Van, "van"}};

using engine::JsonReader;
using engine::NumberRange;

constexpr std::size_t kMostCars = 64;

engine::Color colour(const JsonReader& r, const json& v, const std::string& where) {
    // The length is checked before the copy because c has room for four values. Alpha stays 1 when
    // three are given: [0.9, 0.3, 0.2] becomes 0.9, 0.3, 0.2, 1.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        r.fail(where, "must be a list of 3 or 4 numbers 0..1 (got " + JsonReader::describe(v) + ")");
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) c[i] = r.real(v[i], where + "/" + std::to_string(i), NumberRange::between(0, 1));
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

const char* bodyStyleName(BodyStyle style) {
    for (const auto& [s, n] : kStyles)
        if (s == style) return n;
    return "?";
}

CarCatalog CarCatalog::parse(const std::string& text, const std::string& sourceName) {
    // Faults are raised as CarCatalogError, the type shipped catches to fall back to the built-in
    // car.
    const JsonReader r(sourceName, &engine::raiseAs<CarCatalogError>);
    const json root = r.parse(text);
    r.object(root, "", {"cars"});
    const json& cars = r.required(root, "", "cars");
    r.list(cars, "/cars", 1, kMostCars);

    CarCatalog catalog;
    catalog.source_ = sourceName;
    // Tuning files are looked up beside the catalog. A source name without a folder gives an empty
    // directory, and tuning paths are then relative to the working directory.
    catalog.directory_ = std::filesystem::path(sourceName).parent_path().string();
    std::set<std::string> ids;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const std::string at = "/cars/" + std::to_string(i);
        const json& c = cars[i];
        r.object(c, at, {"id", "name", "price", "tuning", "style", "body", "accent", "specs"});
        CarInfo car;
        car.index = static_cast<int>(i);
        car.id = r.text(r.required(c, at, "id"), at + "/id", true, 40);
        // insert reports false when the id is already in the set, so the later of two equal ids is
        // the one named in the error.
        if (!ids.insert(car.id).second) r.fail(at + "/id", "\"" + car.id + "\" is used by an earlier car");
        car.name = r.text(r.required(c, at, "name"), at + "/name", true, 40);
        car.price = static_cast<int>(r.whole(r.required(c, at, "price"), at + "/price", 0, 1'000'000'000));
        if (i == 0 && car.price != 0) r.fail(at + "/price", "the first car is the free one: its price must be 0");
        car.tuning = r.text(r.required(c, at, "tuning"), at + "/tuning", true, 100);
        // An absolute name would replace the directory when tuningPath joins the two. The test for
        // ".." is a plain substring search, so a name like "fast..toml" is refused as well.
        if (car.tuning.find("..") != std::string::npos || car.tuning.front() == '/')
            r.fail(at + "/tuning", "must be a file name inside the cars folder");
        const std::string style = r.text(r.required(c, at, "style"), at + "/style");
        bool known = false;
        for (const auto& [st, n] : kStyles)
            if (style == n) car.style = st, known = true;
        if (!known) r.fail(at + "/style", "unknown body style \"" + style + "\" (known: hatch, sedan, pickup, sports, van)");
        car.body = colour(r, r.required(c, at, "body"), at + "/body");
        // Without an accent the car keeps the default colour of CarInfo; the specs below likewise
        // keep their defaults for keys left out.
        if (const json* a = r.optional(c, at, "accent")) car.accent = colour(r, *a, at + "/accent");
        if (const json* sp = r.optional(c, at, "specs")) {
            r.object(*sp, at + "/specs", {"speed", "handling", "brakes"});
            auto bar = [&](const char* key, int& out) {
                if (const json* v = r.optional(*sp, at + "/specs", key)) out = static_cast<int>(r.whole(*v, at + "/specs/" + key, 0, 100));
            };
            bar("speed", car.specs.speed);
            bar("handling", car.specs.handling);
            bar("brakes", car.specs.brakes);
        }
        catalog.cars_.push_back(std::move(car));
        catalog.tunings_.emplace_back();
        // The name is read back from the stored car because car has just been moved from. This
        // default tuning holds the place until loadTunings puts the loaded one there.
        catalog.tunings_.back().name = catalog.cars_.back().name;
    }
    return catalog;
}

// Needs no file, so it works when nothing can be read. The one car keeps a default tuning under
// its own name, and the source and directory stay empty.
CarCatalog CarCatalog::builtIn() {
    CarCatalog catalog;
    CarInfo car;
    car.id = "city";
    car.name = "City Hatch";
    car.body = {0.93f, 0.33f, 0.20f, 1};
    catalog.cars_.push_back(car);
    catalog.tunings_.emplace_back();
    catalog.tunings_.back().name = car.name;
    return catalog;
}

// Failures are caught per car, so one bad file does not stop the rest. When load throws, the
// assignment never happens and the default tuning from parse stays in place.
void CarCatalog::loadTunings() {
    for (CarInfo& car : cars_) {
        try {
            tunings_[static_cast<std::size_t>(car.index)] = drive::CarTuning::load(tuningPath(car));
        } catch (const std::exception& e) {
            // Name the catalog too: the file at fault is the one it names.
            car.fault = std::string(e.what()) + " (the tuning \"" + car.tuning + "\" named by " +
                        (source_.empty() ? std::string("the car catalog") : source_) + " at /cars/" +
                        std::to_string(car.index) + "/tuning)";
            engine::Log::error(std::string("car \"") + car.id + "\": " + car.fault);
            if (car.index == 0) {
                // The free car stays: every player owns it. It drives on the default tuning.
                engine::Notices::post("The car \"" + car.name + "\" could not load its tuning and drives with the default one: " + car.fault);
            } else {
                // The car stays in the list, merely marked, so the indices of the cars after it do
                // not shift.
                car.offered = false;
                engine::Notices::post("The car \"" + car.name + "\" is not offered: " + car.fault);
            }
        }
    }
}

// Files are limited to 262,144 bytes. The path is passed on as the source name, which is how parse
// learns the folder for the tunings. The tunings are not loaded here.
CarCatalog CarCatalog::readFile(const std::string& path) {
    constexpr std::size_t kMostCatalogBytes = 256 * 1024;
    const engine::OutsideFile file = engine::OutsideFile::read(path, kMostCatalogBytes);
    if (file.missing()) throw CarCatalogError(path + ": cannot open the car catalog");
    if (!file.ok()) throw CarCatalogError(path + ": the car catalog " + file.why);
    return parse(file.text, path);
}

const CarCatalog& CarCatalog::shipped() {
    // A local static is built on the first call and then reused, so the file is read and its
    // notices posted once. Only CarCatalogError leads to the built-in car; another exception would
    // leave this function, and the next call would try again.
    static const CarCatalog catalog = [] {
        try {
            CarCatalog c = readFile(assetPath("cars/catalog.json"));
            c.loadTunings();
            return c;
        } catch (const CarCatalogError& e) {
            engine::Log::error(std::string("car catalog: ") + e.what() + "; using the built-in car");
            engine::Notices::post(std::string("The car catalog could not be read, so only the built-in car is offered: ") + e.what());
            return builtIn();
        }
    }();
    return catalog;
}

const drive::CarTuning& CarCatalog::tuning(int index) const {
    // Called just for its range check, so a bad index throws before it reaches tunings_.
    at(index);
    return tunings_[static_cast<std::size_t>(index)];
}

const CarInfo& CarCatalog::at(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. In a catalog of 5 cars, 0 to 4 are valid, and -1 and 5 throw.
    if (index < 0 || index >= count())
        throw std::out_of_range("car " + std::to_string(index) + " is not in the catalog of " + std::to_string(count()));
    return cars_[static_cast<std::size_t>(index)];
}

// Joins the names without checking that the file exists; a missing one shows up when loadTunings
// tries to load it.
std::string CarCatalog::tuningPath(const CarInfo& car) const {
    return (std::filesystem::path(directory_) / car.tuning).string();
}

} // namespace content
