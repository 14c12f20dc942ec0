#include "content/cars/CarCatalog.h"

#include "content/levels/AssetDirectory.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;

constexpr std::pair<BodyStyle, const char*> kStyles[] = {{BodyStyle::Hatch, "hatch"},
                                                         {BodyStyle::Sedan, "sedan"},
                                                         {BodyStyle::Pickup, "pickup"},
                                                         {BodyStyle::Sports, "sports"},
                                                         {BodyStyle::Van, "van"}};

struct Reader {
    std::string file;
    [[noreturn]] void fail(const std::string& where, const std::string& why) const {
        throw CarCatalogError(file + ": " + (where.empty() ? "/" : where) + ": " + why);
    }
    const json& need(const json& o, const std::string& where, const char* key) const {
        if (!o.contains(key)) fail(where + "/" + key, "is missing");
        return o.at(key);
    }
    std::string text(const json& v, const std::string& where) const {
        if (!v.is_string() || v.get<std::string>().empty()) fail(where, "must be a non-empty text");
        return v.get<std::string>();
    }
    int whole(const json& v, const std::string& where, int lo, int hi) const {
        if (!v.is_number_integer()) fail(where, "must be a whole number");
        const long long n = v.get<long long>();
        if (n < lo || n > hi) fail(where, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(n);
    }
    engine::Color colour(const json& v, const std::string& where) const {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail(where, "must be a list of 3 or 4 numbers 0..1");
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) fail(where + "/" + std::to_string(i), "must be a number");
            c[i] = v[i].get<float>();
            if (c[i] < 0 || c[i] > 1) fail(where + "/" + std::to_string(i), "must be from 0 to 1");
        }
        return {c[0], c[1], c[2], c[3]};
    }
    void onlyKeys(const json& o, const std::string& where, std::initializer_list<const char*> allowed) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) fail(where + "/" + it.key(), "is not a field of this object (a typo?)");
        }
    }
};

} // namespace

const char* bodyStyleName(BodyStyle style) {
    for (const auto& [s, n] : kStyles)
        if (s == style) return n;
    return "?";
}

CarCatalog CarCatalog::parse(const std::string& text, const std::string& sourceName) {
    Reader r{sourceName};
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw CarCatalogError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) r.fail("", "must be a JSON object");
    r.onlyKeys(root, "", {"cars"});
    const json& cars = r.need(root, "", "cars");
    if (!cars.is_array() || cars.empty()) r.fail("/cars", "must be a list of at least one car");

    CarCatalog catalog;
    catalog.directory_ = std::filesystem::path(sourceName).parent_path().string();
    std::set<std::string> ids;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const std::string at = "/cars/" + std::to_string(i);
        const json& c = cars[i];
        if (!c.is_object()) r.fail(at, "must be an object");
        r.onlyKeys(c, at, {"id", "name", "price", "tuning", "style", "body", "accent", "specs"});
        CarInfo car;
        car.index = static_cast<int>(i);
        car.id = r.text(r.need(c, at, "id"), at + "/id");
        if (!ids.insert(car.id).second) r.fail(at + "/id", "\"" + car.id + "\" is used by an earlier car");
        car.name = r.text(r.need(c, at, "name"), at + "/name");
        car.price = r.whole(r.need(c, at, "price"), at + "/price", 0, 1'000'000'000);
        if (i == 0 && car.price != 0) r.fail(at + "/price", "the first car is the free one: its price must be 0");
        car.tuning = r.text(r.need(c, at, "tuning"), at + "/tuning");
        if (car.tuning.find("..") != std::string::npos || car.tuning.front() == '/')
            r.fail(at + "/tuning", "must be a file name inside the cars folder");
        const std::string style = r.text(r.need(c, at, "style"), at + "/style");
        bool known = false;
        for (const auto& [s, n] : kStyles)
            if (style == n) car.style = s, known = true;
        if (!known) r.fail(at + "/style", "unknown body style \"" + style + "\" (known: hatch, sedan, pickup, sports, van)");
        car.body = r.colour(r.need(c, at, "body"), at + "/body");
        car.accent = c.contains("accent") ? r.colour(c.at("accent"), at + "/accent") : engine::Color{0.9f, 0.9f, 0.9f, 1};
        if (c.contains("specs")) {
            const json& s = c.at("specs");
            if (!s.is_object()) r.fail(at + "/specs", "must be an object");
            r.onlyKeys(s, at + "/specs", {"speed", "handling", "brakes"});
            if (s.contains("speed")) car.specs.speed = r.whole(s.at("speed"), at + "/specs/speed", 0, 100);
            if (s.contains("handling")) car.specs.handling = r.whole(s.at("handling"), at + "/specs/handling", 0, 100);
            if (s.contains("brakes")) car.specs.brakes = r.whole(s.at("brakes"), at + "/specs/brakes", 0, 100);
        }
        catalog.cars_.push_back(std::move(car));
    }
    return catalog;
}

CarCatalog CarCatalog::readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw CarCatalogError(path + ": cannot open the car catalog");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

const CarCatalog& CarCatalog::shipped() {
    static const CarCatalog catalog = readFile(assetPath("cars/catalog.json"));
    return catalog;
}

const CarInfo& CarCatalog::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("car " + std::to_string(index) + " is not in the catalog of " + std::to_string(count()));
    return cars_[static_cast<std::size_t>(index)];
}

std::string CarCatalog::tuningPath(const CarInfo& car) const {
    return (std::filesystem::path(directory_) / car.tuning).string();
}

} // namespace content
