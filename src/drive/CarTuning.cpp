/*
 * Turns a JSON description of a car into a CarTuning and works out how high that car rides. Data
 * passes from load, which reads the file, to parse, which makes JSON of the text, to fromJson,
 * which starts from the default tuning and overwrites just the figures that are present. The
 * source name travels along the whole way, so an error at any stage can say where the bad data
 * came from.
 */
#include "drive/CarTuning.h"

#include "engine/data/JsonReader.h"
#include "engine/data/OutsideFile.h"

#include <nlohmann/json.hpp>

namespace drive {
namespace {

using nlohmann::json;

using engine::JsonReader;
using engine::NumberRange;

// The range of every figure (docs/physics-and-driving.md): wide enough for
// any road car and then some, narrow enough that the physics stays sane.
void read(const JsonReader& r, const json& obj, const std::string& path, const char* key, float& out, NumberRange range) {
    // An absent key leaves out untouched, which is how the defaults survive. At the top level path
    // is empty, so the key mass is reported as "/mass"; inside a group it becomes
    // "/suspension/stiffness".
    if (const json* v = r.optional(obj, path, key)) out = r.real(*v, path + "/" + key, range);
}

void readVec(const JsonReader& r, const json& obj, const std::string& path, const char* key, glm::vec3& out,
             NumberRange range) {
    if (const json* v = r.optional(obj, path, key)) out = r.vec<3>(*v, path + "/" + key, range);
}

} // namespace

// With the default tuning the springs compress by 9.81 / 80 = 0.123 m, so the origin settles at
// 0.3 - 0.123 + 0.33 - 0 = 0.507 m. With 0.2 m of travel, any stiffness below about 12.3 hits the
// travel limit, and softer springs lower the car no further.
float CarTuning::rideHeight() const {
    // Four springs carry the weight: compression = g / (4 x stiffness).
    const float compression = std::min(9.81f / (4.0f * suspension.stiffness), suspension.travel);
    return suspension.restLength - compression + wheelRadius - wheelHeight;
}

CarTuning CarTuning::fromJson(const json& j, const std::string& source) {
    const JsonReader r(source, &engine::raiseAs<Error>);
    using R = NumberRange;
    CarTuning t;
    // A new field needs its key in this list as well as a read below; the same goes for the lists
    // of the groups.
    r.object(j, "", {"name", "mass", "engineForce", "brakeForce", "topSpeed", "maxSteerAngle", "highSpeedSteer",
                     "steerSpeed", "drive", "chassis", "wheels", "suspension"});
    if (const json* v = r.optional(j, "", "name")) t.name = r.text(*v, "/name", true, 64);
    read(r, j, "", "mass", t.mass, R::between(50, 50000));
    read(r, j, "", "engineForce", t.engineForce, R::above(0, 1e6));
    read(r, j, "", "brakeForce", t.brakeForce, R::between(0, 1e6));
    read(r, j, "", "topSpeed", t.topSpeed, R::above(0, 400));
    read(r, j, "", "maxSteerAngle", t.maxSteerAngle, R::above(0, 80));
    read(r, j, "", "highSpeedSteer", t.highSpeedSteer, R::between(0, 1));
    read(r, j, "", "steerSpeed", t.steerSpeed, R::above(0, 3600));
    if (const json* v = r.optional(j, "", "drive")) {
        // The type is checked first because get<std::string>() on a number or object would throw
        // the JSON library's own exception, without the source and path that fail is given.
        const std::string d = v->is_string() ? v->get<std::string>() : "";
        if (d == "front") t.drive = Drive::Front;
        else if (d == "rear") t.drive = Drive::Rear;
        else if (d == "all") t.drive = Drive::All;
        else r.fail("/drive", "must be \"front\", \"rear\" or \"all\" (got " + JsonReader::describe(*v) + ")");
    }
    // Groups are optional as a whole and key by key: one that gives only "size" keeps the default
    // centre.
    if (const json* c = r.optional(j, "", "chassis")) {
        r.object(*c, "/chassis", {"size", "centre"});
        readVec(r, *c, "/chassis", "size", t.chassisSize, R::above(0, 20));
        readVec(r, *c, "/chassis", "centre", t.chassisCentre, R::between(-10, 10));
    }
    if (const json* w = r.optional(j, "", "wheels")) {
        r.object(*w, "/wheels", {"radius", "width", "base", "track", "height"});
        read(r, *w, "/wheels", "radius", t.wheelRadius, R::above(0, 3));
        read(r, *w, "/wheels", "width", t.wheelWidth, R::above(0, 2));
        read(r, *w, "/wheels", "base", t.wheelBase, R::above(0, 20));
        read(r, *w, "/wheels", "track", t.track, R::above(0, 10));
        read(r, *w, "/wheels", "height", t.wheelHeight, R::between(-5, 5));
    }
    if (const json* sp = r.optional(j, "", "suspension")) {
        Suspension& s = t.suspension;
        r.object(*sp, "/suspension", {"restLength", "travel", "stiffness", "dampingRelaxation", "dampingCompression",
                                      "friction", "rollInfluence"});
        read(r, *sp, "/suspension", "restLength", s.restLength, R::above(0, 3));
        read(r, *sp, "/suspension", "travel", s.travel, R::above(0, 3));
        // Zero has to stay excluded here, since rideHeight divides by the stiffness.
        read(r, *sp, "/suspension", "stiffness", s.stiffness, R::above(0, 1000));
        read(r, *sp, "/suspension", "dampingRelaxation", s.dampingRelaxation, R::between(0, 1000));
        read(r, *sp, "/suspension", "dampingCompression", s.dampingCompression, R::between(0, 1000));
        read(r, *sp, "/suspension", "friction", s.friction, R::above(0, 1e5));
        read(r, *sp, "/suspension", "rollInfluence", s.rollInfluence, R::between(0, 1));
    }
    return t;
}

CarTuning CarTuning::parse(std::string_view text, const std::string& source) {
    // This reader serves the syntax step only; fromJson builds its own with the same source, so
    // both kinds of error name the same place.
    const JsonReader r(source, &engine::raiseAs<Error>);
    return fromJson(r.parse(text), source);
}

CarTuning CarTuning::load(const std::filesystem::path& file) {
    constexpr std::size_t kMostTuningBytes = 1024 * 1024;
    const engine::OutsideFile read = engine::OutsideFile::read(file, kMostTuningBytes);
    // Tested ahead of ok() so that an absent file gets its own message, while other failures carry
    // the reason in read.why.
    if (read.missing()) throw Error(file.string() + ": cannot be opened");
    if (!read.ok()) throw Error(file.string() + ": the car's tuning file " + read.why);
    return parse(read.text, file.string());
}

} // namespace drive
