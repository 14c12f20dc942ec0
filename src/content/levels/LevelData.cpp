/*
 * Turns the JSON text of a level into a LevelData, refusing it at the first value that breaks a
 * rule. readLevelFile() loads the file under a size cap and hands the text to parseLevel(), which
 * walks the root's keys and gives each traffic entry to trafficOf(). Values go through a
 * JsonReader along with their place in the document, such as "/props/3/size", so a failure can say
 * where it lies. Rules that join two fields are checked once both have been read. The tables of
 * kinds and materials serve the checks, the error messages and the lookups offered to other code.
 */
#include "content/levels/LevelData.h"

#include "engine/data/JsonReader.h"
#include "engine/data/OutsideFile.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

namespace content {
namespace {

using nlohmann::json;

// Read in both directions: kindOf() goes from name to kind, propKindName() from kind to name. A
// new PropKind needs a row here and a larger count in the type; a count above the number of rows
// would leave null names, which the comparisons cannot take.
constexpr std::array<std::pair<PropKind, const char*>, 9> kKinds{{{PropKind::Cone, "cone"},
                                                                  {PropKind::Barrier, "barrier"},
                                                                  {PropKind::Block, "block"},
                                                                  {PropKind::Container, "container"},
                                                                  {PropKind::Gate, "gate"},
                                                                  {PropKind::Coin, "coin"},
                                                                  {PropKind::ParkedCar, "parkedCar"},
                                                                  {PropKind::Trigger, "trigger"},
                                                                  {PropKind::Lamp, "lamp"}}};

constexpr std::array<std::pair<TrafficKind, const char*>, 3> kTrafficKinds{
    {{TrafficKind::Car, "car"}, {TrafficKind::Forklift, "forklift"}, {TrafficKind::StraddleCarrier, "straddleCarrier"}}};

using engine::JsonReader;
using engine::NumberRange;

// The ranges every number of a level file must keep (docs/level-format.md).
// The world is 2 km square about the origin; nothing stands 100 m up or down.
const NumberRange kAlong = NumberRange::between(-1000, 1000);   // x and z of a position
const NumberRange kUpDown = NumberRange::between(-100, 100);    // y of a position
const NumberRange kTurn = NumberRange::between(-720, 720);      // degrees about the vertical
const NumberRange kSide = NumberRange::above(0, 200);           // metres of a prop or zone side
const NumberRange kNear = NumberRange::between(-200, 200);      // metres in a prop's own space
const NumberRange kMass = NumberRange::above(0, 50000);         // kilograms
const NumberRange kSeconds = NumberRange::above(0, 600);
const NumberRange kSpeed = NumberRange::above(0, 30);           // metres a second
const NumberRange kPar = NumberRange::above(0, 3600);           // seconds to beat for the time star
const NumberRange kTrafficSpeed = NumberRange::above(0, 15);    // metres a second: a lot's pace
const NumberRange kWait = NumberRange::between(0, 600);         // seconds, none at all allowed
constexpr std::size_t kMostProps = 5000;
constexpr std::size_t kMostTraffic = 50;
constexpr std::size_t kMostPathPoints = 200;
// Path points closer than this give a vehicle no way to face.
constexpr float kShortestLeg = 0.5f;
constexpr std::size_t kMostLinePoints = 1000;

// Reads the numbers one by one because height has a tighter range than x and z. In [0, 150, 0] the
// middle value is over 100 and fails at "/1", while 150 as x or z would pass.
glm::vec3 position(const JsonReader& r, const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) r.fail(where, "must be a list of 3 numbers (got " + JsonReader::describe(v) + ")");
    return {r.real(v[0], where + "/0", kAlong), r.real(v[1], where + "/1", kUpDown), r.real(v[2], where + "/2", kAlong)};
}

PropKind kindOf(const JsonReader& r, const std::string& name, const std::string& where) {
    for (const auto& [k, n] : kKinds)
        if (name == n) return k;
    // Reached only when no row matched, so the list of names is put together for the message
    // alone. No return follows: fail() has to leave by throwing.
    std::string known;
    for (const auto& [k, n] : kKinds) known += std::string(known.empty() ? "" : ", ") + n;
    r.fail(where, "unknown kind \"" + name + "\" (known: " + known + ")");
}

// The names a prop's "material" may take, each with red, green and blue from 0 to 1. The vector is
// filled during static initialization, so levelPalette() must not be used from another source
// file's static initializer.
const std::vector<PaletteEntry> kPalette{
    {"cone", 1.00f, 0.45f, 0.05f},       {"coneStripe", 0.97f, 0.97f, 0.97f}, {"barrierRed", 0.86f, 0.12f, 0.10f},
    {"barrierWhite", 0.96f, 0.96f, 0.96f}, {"concrete", 0.70f, 0.70f, 0.68f},  {"kerb", 0.85f, 0.83f, 0.78f},
    {"hedge", 0.22f, 0.50f, 0.22f},      {"wood", 0.55f, 0.38f, 0.22f},       {"steel", 0.55f, 0.58f, 0.62f},
    {"containerRed", 0.72f, 0.18f, 0.14f}, {"containerBlue", 0.15f, 0.35f, 0.66f}, {"containerGreen", 0.18f, 0.52f, 0.30f},
    {"containerYellow", 0.92f, 0.70f, 0.12f}, {"gateArm", 0.95f, 0.95f, 0.95f}, {"lamp", 0.25f, 0.26f, 0.28f},
    {"glassBlue", 0.35f, 0.60f, 0.85f},  {"brick", 0.66f, 0.30f, 0.22f},      {"sand", 0.86f, 0.76f, 0.52f},
};

// Reads one vehicle; optional keys left out keep the defaults of TrafficData. The order matters:
// "path" and "end" come before the loop checks, and "every" comes last because it is judged by
// car.loop.
TrafficData trafficOf(const JsonReader& r, const json& t, const std::string& where) {
    r.object(t, where, {"kind", "path", "speed", "delay", "end", "every"});
    TrafficData car;
    if (const json* k = r.optional(t, where, "kind")) {
        const std::string name = r.text(*k, where + "/kind");
        bool known = false;
        std::string names;
        for (const auto& [kind, n] : kTrafficKinds) {
            if (name == n) {
                car.kind = kind;
                known = true;
            }
            names += std::string(names.empty() ? "" : ", ") + n;
        }
        if (!known) r.fail(where + "/kind", "unknown kind \"" + name + "\" (known: " + names + ")");
    }
    const json& path = r.required(t, where, "path");
    r.list(path, where + "/path", 2, kMostPathPoints);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string at = where + "/path/" + std::to_string(i);
        const glm::vec2 p = r.vec<2>(path[i], at, kAlong);
        // Only the point just before is compared, so a path may cross itself or return to an
        // earlier place. After (0, 0), the point (0, 0.4) is refused and (0, 0.5) accepted. The
        // empty test spares the first point, for which back() would be undefined.
        if (!car.path.empty() && glm::distance(p, car.path.back()) < kShortestLeg)
            r.fail(at, "lies within 0.5 m of the point before: a path needs a way to go");
        car.path.push_back(p);
    }
    if (const json* v = r.optional(t, where, "speed")) car.speed = r.real(*v, where + "/speed", kTrafficSpeed);
    if (const json* v = r.optional(t, where, "delay")) car.delay = r.real(*v, where + "/delay", kWait);
    if (const json* v = r.optional(t, where, "end")) {
        const std::string end = r.text(*v, where + "/end");
        if (end != "loop" && end != "leave") r.fail(where + "/end", "must be \"loop\" or \"leave\"");
        car.loop = end == "loop";
    }
    // Without an "end" key this goes by the default of car.loop. Two points are enough for a
    // vehicle that leaves, but as a loop they would only run back along the same line.
    if (car.loop && car.path.size() < 3) r.fail(where + "/path", "a loop needs at least 3 points");
    // The closing leg from last point to first must keep the shortest length too. (0, 0), (10, 0),
    // (10, 10), (0, 0) fails with a distance of 0; without its last point it passes with three.
    if (car.loop && glm::distance(car.path.front(), car.path.back()) < kShortestLeg)
        r.fail(where + "/path", "a loop goes back to its first point by itself: leave it out at the end");
    if (const json* v = r.optional(t, where, "every")) {
        // The key itself is refused on a loop, whatever its value, even 0.
        if (car.loop) r.fail(where + "/every", "only a vehicle that leaves sets off again");
        car.every = r.real(*v, where + "/every", kWait);
    }
    return car;
}

} // namespace

const char* trafficKindName(TrafficKind kind) {
    for (const auto& [k, n] : kTrafficKinds)
        if (k == kind) return n;
    return "?";
}

const std::vector<PaletteEntry>& levelPalette() { return kPalette; }

const char* propKindName(PropKind kind) {
    for (const auto& [k, n] : kKinds)
        if (k == kind) return n;
    // Reached only by a value without a row in kKinds. Every result is a string literal, so
    // callers must not free it.
    return "?";
}

// "Night shift", "Port by night": the word on its own, in any case.
static bool titleSaysNight(const std::string& title) {
    std::string lower;
    // The cast matters: tolower() and isalpha() are undefined for a negative char, which a byte of
    // an accented letter can be.
    for (char c : title) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Goes on after a hit inside a longer word. In "knight by night" the hit at 1 follows a "k"
    // and is passed over; the one at 10 follows a space, ends the title and counts.
    for (std::size_t at = lower.find("night"); at != std::string::npos; at = lower.find("night", at + 1)) {
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        const std::size_t end = at + 5;
        // Only letters join words, so "Night2" counts and "Nightfall" does not.
        const bool endsWord = end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
        if (startsWord && endsWord) return true;
    }
    return false;
}

LevelData parseLevel(const std::string& text, const std::string& sourceName) {
    // Failures found through this reader are raised as LevelFileError, the same type
    // readLevelFile() throws, so a caller has one type to catch.
    const JsonReader r(sourceName, &engine::raiseAs<LevelFileError>);
    // Must outlive the pointers and references taken below, which lead into this document.
    const json root = r.parse(text);
    // Each object's list of keys has to be kept in step with the keys read after it.
    r.object(root, "", {"number", "title", "par", "night", "placement", "props", "bay", "drivingLine", "traffic"});

    LevelData level;
    level.file = sourceName;
    level.number = static_cast<int>(r.whole(r.required(root, "", "number"), "/number", 1, 9999));
    if (const json* t = r.optional(root, "", "title")) level.title = r.text(*t, "/title", false);
    if (const json* t = r.optional(root, "", "par")) level.par = r.real(*t, "/par", kPar);
    // A written flag wins over the title, so "night": false keeps a level called "Night shift" in
    // daylight. The title has to be read before this point.
    if (const json* n = r.optional(root, "", "night")) level.night = r.flag(*n, "/night");
    else level.night = titleSaysNight(level.title);

    if (const json* p = r.optional(root, "", "placement")) {
        r.object(*p, "/placement", {"position", "rotation"});
        if (const json* pos = r.optional(*p, "/placement", "position")) level.placement = position(r, *pos, "/placement/position");
        if (const json* rot = r.optional(*p, "/placement", "rotation")) level.placementYaw = r.real(*rot, "/placement/rotation", kTurn);
    }

    // The list must be there but may be empty.
    const json& props = r.required(root, "", "props");
    r.list(props, "/props", 0, kMostProps);
    // The level lives as long as the program: no room to grow left over.
    level.props.reserve(props.size());
    for (std::size_t i = 0; i < props.size(); ++i) {
        const std::string where = "/props/" + std::to_string(i);
        const json& p = props[i];
        r.object(p, where, {"kind", "position", "rotation", "size", "material", "tag", "dynamic", "mass", "blinker",
                            "seeThrough", "trigger", "move"});
        PropData prop;
        prop.kind = kindOf(r, r.text(r.required(p, where, "kind"), where + "/kind"), where + "/kind");
        prop.position = position(r, r.required(p, where, "position"), where + "/position");
        if (const json* v = r.optional(p, where, "rotation")) prop.yaw = r.real(*v, where + "/rotation", kTurn);
        if (const json* v = r.optional(p, where, "size")) prop.size = r.vec<3>(*v, where + "/size", kSide);
        if (const json* v = r.optional(p, where, "material")) {
            prop.material = r.text(*v, where + "/material");
            bool known = false;
            std::string names;
            for (const auto& e : kPalette) {
                known = known || prop.material == e.name;
                names += std::string(names.empty() ? "" : ", ") + e.name;
            }
            if (!known) r.fail(where + "/material", "unknown material " + JsonReader::describe(*v) + " (known: " + names + ")");
        }
        if (const json* v = r.optional(p, where, "tag")) prop.tag = r.text(*v, where + "/tag", false);
        if (const json* v = r.optional(p, where, "dynamic")) prop.dynamic = r.flag(*v, where + "/dynamic");
        if (const json* v = r.optional(p, where, "mass")) prop.mass = r.real(*v, where + "/mass", kMass);
        if (const json* v = r.optional(p, where, "blinker")) prop.blinker = r.flag(*v, where + "/blinker");
        if (const json* v = r.optional(p, where, "seeThrough")) {
            prop.seeThrough = r.flag(*v, where + "/seeThrough");
            // Only true is refused on other kinds; an explicit false passes anywhere.
            if (prop.seeThrough && prop.kind != PropKind::Container) r.fail(where + "/seeThrough", "only a container can be see-through");
        }
        if (const json* v = r.optional(p, where, "trigger")) {
            const std::string at = where + "/trigger";
            r.object(*v, at, {"tag", "offset", "size"});
            ChildTrigger t;
            t.tag = r.text(r.required(*v, at, "tag"), at + "/tag");
            // An offset may be negative or zero, while a size must be above zero, hence the two
            // ranges.
            if (const json* o = r.optional(*v, at, "offset")) t.offset = r.vec<3>(*o, at + "/offset", kNear);
            if (const json* z = r.optional(*v, at, "size")) t.size = r.vec<3>(*z, at + "/size", kSide);
            prop.trigger = t;
        }
        if (const json* v = r.optional(p, where, "move")) {
            const std::string at = where + "/move";
            r.object(*v, at, {"by", "turn", "seconds"});
            PropMove m;
            if (const json* b = r.optional(*v, at, "by")) m.by = r.vec<3>(*b, at + "/by", kNear);
            if (const json* t = r.optional(*v, at, "turn")) m.turn = r.real(*t, at + "/turn", kTurn);
            if (const json* t = r.optional(*v, at, "seconds")) m.seconds = r.real(*t, at + "/seconds", kSeconds);
            prop.move = m;
        }
        // Checked after the optional keys, since a tag left out and a tag given as empty text both
        // end up here.
        if (prop.kind == PropKind::Trigger && prop.tag.empty()) r.fail(where + "/tag", "a trigger needs a tag");
        // Cones, blocks and barriers alone may be dynamic. A new kind is refused until it is added
        // to this test.
        if (prop.dynamic && prop.kind != PropKind::Cone && prop.kind != PropKind::Block && prop.kind != PropKind::Barrier)
            r.fail(where + "/dynamic", std::string("a ") + propKindName(prop.kind) + " cannot be dynamic");
        level.props.push_back(std::move(prop));
    }

    const json& bay = r.required(root, "", "bay");
    r.object(bay, "/bay", {"position", "rotation", "size"});
    level.bay.position = position(r, r.required(bay, "/bay", "position"), "/bay/position");
    if (const json* v = r.optional(bay, "/bay", "rotation")) level.bay.yaw = r.real(*v, "/bay/rotation", kTurn);
    if (const json* v = r.optional(bay, "/bay", "size")) {
        // Taken apart by hand because width and length have different upper limits, 50 and 100 m.
        if (!v->is_array() || v->size() != 2) r.fail("/bay/size", "must be a list of 2 numbers (got " + JsonReader::describe(*v) + ")");
        level.bay.size = {r.real((*v)[0], "/bay/size/0", NumberRange::above(0, 50)),
                          r.real((*v)[1], "/bay/size/1", NumberRange::above(0, 100))};
        // Both sides must be large enough: [2.5, 5] has the width but fails on its length. A bay
        // of exactly 2.2 x 5.4 passes.
        if (level.bay.size.x < 2.2f || level.bay.size.y < 5.4f) r.fail("/bay/size", "a car does not fit in less than 2.2 x 5.4 m");
    }

    // Unlike "props", this list needs at least one point.
    const json& line = r.required(root, "", "drivingLine");
    r.list(line, "/drivingLine", 1, kMostLinePoints);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string where = "/drivingLine/" + std::to_string(i);
        const json& p = line[i];
        r.object(p, where, {"at", "gear", "speed", "stop"});
        LinePoint point;
        const json& at = r.required(p, where, "at");
        point.xz = r.vec<2>(at, where + "/at", kAlong);
        if (const json* g = r.optional(p, where, "gear")) {
            const std::string gear = r.text(*g, where + "/gear");
            if (gear != "D" && gear != "R") r.fail(where + "/gear", "must be \"D\" or \"R\"");
            // Stored as a number: 1 for reverse, 0 for drive. Without the key the point keeps
            // LinePoint's default.
            point.gear = gear == "R" ? 1 : 0;
        }
        if (const json* s = r.optional(p, where, "speed")) point.speed = r.real(*s, where + "/speed", kSpeed);
        if (const json* st = r.optional(p, where, "stop")) point.stop = r.flag(*st, where + "/stop");
        level.drivingLine.push_back(point);
    }

    if (const json* traffic = r.optional(root, "", "traffic")) {
        r.list(*traffic, "/traffic", 0, kMostTraffic);
        for (std::size_t i = 0; i < traffic->size(); ++i)
            level.traffic.push_back(trafficOf(r, (*traffic)[i], "/traffic/" + std::to_string(i)));
    }
    return level;
}

LevelData readLevelFile(const std::string& path) {
    // Ours are under 16 KB; the cap keeps a huge file from being parsed at all.
    constexpr std::size_t kMostLevelBytes = 1024 * 1024;
    const engine::OutsideFile file = engine::OutsideFile::read(path, kMostLevelBytes);
    // Asked before ok(), so that an absent file gets its own message and not the general one built
    // from file.why.
    if (file.missing()) throw LevelFileError(path + ": cannot open the level file");
    if (!file.ok()) throw LevelFileError(path + ": the level file " + file.why);
    // The path serves as the source name, so it ends up in level.file as well as in the reader.
    return parseLevel(file.text, path);
}

} // namespace content
