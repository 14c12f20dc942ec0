#include "content/levels/LevelData.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<PropKind, const char*>, 9> kKinds{{{PropKind::Cone, "cone"},
                                                                  {PropKind::Barrier, "barrier"},
                                                                  {PropKind::Block, "block"},
                                                                  {PropKind::Container, "container"},
                                                                  {PropKind::Gate, "gate"},
                                                                  {PropKind::Coin, "coin"},
                                                                  {PropKind::ParkedCar, "parkedCar"},
                                                                  {PropKind::Trigger, "trigger"},
                                                                  {PropKind::Lamp, "lamp"}}};

// Reads fields while keeping track of where it is, so every fault names
// the file and the JSON pointer of the field.
class Reader {
public:
    Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& why) const {
        throw LevelFileError(file_ + ": " + (where.empty() ? "/" : where) + ": " + why);
    }

    const json& field(const json& obj, const std::string& where, const char* key, bool required) const {
        static const json none;
        if (!obj.contains(key)) {
            if (required) fail(where + "/" + key, "is missing");
            return none;
        }
        return obj.at(key);
    }

    float number(const json& v, const std::string& where) const {
        if (!v.is_number()) fail(where, "must be a number");
        return v.get<float>();
    }
    int integer(const json& v, const std::string& where) const {
        if (!v.is_number_integer()) fail(where, "must be a whole number");
        return v.get<int>();
    }
    std::string text(const json& v, const std::string& where) const {
        if (!v.is_string()) fail(where, "must be a text");
        return v.get<std::string>();
    }
    bool flag(const json& v, const std::string& where) const {
        if (!v.is_boolean()) fail(where, "must be true or false");
        return v.get<bool>();
    }
    template <int N>
    glm::vec<N, float> vec(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != N) fail(where, "must be a list of " + std::to_string(N) + " numbers");
        glm::vec<N, float> out{};
        for (int i = 0; i < N; ++i) out[i] = number(v[i], where + "/" + std::to_string(i));
        return out;
    }

private:
    std::string file_;
};

PropKind kindOf(const Reader& r, const std::string& name, const std::string& where) {
    for (const auto& [k, n] : kKinds)
        if (name == n) return k;
    std::string known;
    for (const auto& [k, n] : kKinds) known += std::string(known.empty() ? "" : ", ") + n;
    r.fail(where, "unknown kind \"" + name + "\" (known: " + known + ")");
}

void checkKeys(const Reader& r, const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) r.fail(where + "/" + it.key(), "is not a field of this object (a typo?)");
    }
}

const std::vector<PaletteEntry> kPalette{
    {"cone", 1.00f, 0.45f, 0.05f},       {"coneStripe", 0.97f, 0.97f, 0.97f}, {"barrierRed", 0.86f, 0.12f, 0.10f},
    {"barrierWhite", 0.96f, 0.96f, 0.96f}, {"concrete", 0.70f, 0.70f, 0.68f},  {"kerb", 0.85f, 0.83f, 0.78f},
    {"hedge", 0.22f, 0.50f, 0.22f},      {"wood", 0.55f, 0.38f, 0.22f},       {"steel", 0.55f, 0.58f, 0.62f},
    {"containerRed", 0.72f, 0.18f, 0.14f}, {"containerBlue", 0.15f, 0.35f, 0.66f}, {"containerGreen", 0.18f, 0.52f, 0.30f},
    {"containerYellow", 0.92f, 0.70f, 0.12f}, {"gateArm", 0.95f, 0.95f, 0.95f}, {"lamp", 0.25f, 0.26f, 0.28f},
    {"glassBlue", 0.35f, 0.60f, 0.85f},  {"brick", 0.66f, 0.30f, 0.22f},      {"sand", 0.86f, 0.76f, 0.52f},
};

} // namespace

const std::vector<PaletteEntry>& levelPalette() { return kPalette; }

const char* propKindName(PropKind kind) {
    for (const auto& [k, n] : kKinds)
        if (k == kind) return n;
    return "?";
}

LevelData parseLevel(const std::string& text, const std::string& sourceName) {
    Reader r(sourceName);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw LevelFileError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) r.fail("", "must be a JSON object");
    checkKeys(r, root, "", {"number", "title", "placement", "props", "bay", "drivingLine"});

    LevelData level;
    level.file = sourceName;
    level.number = r.integer(r.field(root, "", "number", true), "/number");
    if (level.number < 1) r.fail("/number", "must be 1 or more");
    if (const json& t = r.field(root, "", "title", false); !t.is_null()) level.title = r.text(t, "/title");

    if (const json& p = r.field(root, "", "placement", false); !p.is_null()) {
        if (!p.is_object()) r.fail("/placement", "must be an object");
        checkKeys(r, p, "/placement", {"position", "rotation"});
        if (const json& pos = r.field(p, "/placement", "position", false); !pos.is_null())
            level.placement = r.vec<3>(pos, "/placement/position");
        if (const json& rot = r.field(p, "/placement", "rotation", false); !rot.is_null())
            level.placementYaw = r.number(rot, "/placement/rotation");
    }

    const json& props = r.field(root, "", "props", true);
    if (!props.is_array()) r.fail("/props", "must be a list");
    for (std::size_t i = 0; i < props.size(); ++i) {
        const std::string where = "/props/" + std::to_string(i);
        const json& p = props[i];
        if (!p.is_object()) r.fail(where, "must be an object");
        checkKeys(r, p, where, {"kind", "position", "rotation", "size", "material", "tag", "dynamic", "mass", "blinker",
                                "seeThrough", "trigger", "move"});
        PropData prop;
        prop.kind = kindOf(r, r.text(r.field(p, where, "kind", true), where + "/kind"), where + "/kind");
        prop.position = r.vec<3>(r.field(p, where, "position", true), where + "/position");
        if (const json& v = r.field(p, where, "rotation", false); !v.is_null()) prop.yaw = r.number(v, where + "/rotation");
        if (const json& v = r.field(p, where, "size", false); !v.is_null()) {
            prop.size = r.vec<3>(v, where + "/size");
            if (prop.size->x <= 0 || prop.size->y <= 0 || prop.size->z <= 0) r.fail(where + "/size", "every side must be above 0");
        }
        if (const json& v = r.field(p, where, "material", false); !v.is_null()) {
            prop.material = r.text(v, where + "/material");
            bool known = false;
            std::string names;
            for (const auto& e : kPalette) {
                known = known || prop.material == e.name;
                names += std::string(names.empty() ? "" : ", ") + e.name;
            }
            if (!known) r.fail(where + "/material", "unknown material \"" + prop.material + "\" (known: " + names + ")");
        }
        if (const json& v = r.field(p, where, "tag", false); !v.is_null()) prop.tag = r.text(v, where + "/tag");
        if (const json& v = r.field(p, where, "dynamic", false); !v.is_null()) prop.dynamic = r.flag(v, where + "/dynamic");
        if (const json& v = r.field(p, where, "mass", false); !v.is_null()) {
            prop.mass = r.number(v, where + "/mass");
            if (prop.mass <= 0) r.fail(where + "/mass", "must be above 0");
        }
        if (const json& v = r.field(p, where, "blinker", false); !v.is_null()) prop.blinker = r.flag(v, where + "/blinker");
        if (const json& v = r.field(p, where, "seeThrough", false); !v.is_null()) {
            prop.seeThrough = r.flag(v, where + "/seeThrough");
            if (prop.seeThrough && prop.kind != PropKind::Container) r.fail(where + "/seeThrough", "only a container can be see-through");
        }
        if (const json& v = r.field(p, where, "trigger", false); !v.is_null()) {
            const std::string at = where + "/trigger";
            if (!v.is_object()) r.fail(at, "must be an object");
            checkKeys(r, v, at, {"tag", "offset", "size"});
            ChildTrigger t;
            t.tag = r.text(r.field(v, at, "tag", true), at + "/tag");
            if (t.tag.empty()) r.fail(at + "/tag", "must not be empty");
            if (const json& o = r.field(v, at, "offset", false); !o.is_null()) t.offset = r.vec<3>(o, at + "/offset");
            if (const json& z = r.field(v, at, "size", false); !z.is_null()) {
                t.size = r.vec<3>(z, at + "/size");
                if (t.size.x <= 0 || t.size.y <= 0 || t.size.z <= 0) r.fail(at + "/size", "every side must be above 0");
            }
            prop.trigger = t;
        }
        if (const json& v = r.field(p, where, "move", false); !v.is_null()) {
            const std::string at = where + "/move";
            if (!v.is_object()) r.fail(at, "must be an object");
            checkKeys(r, v, at, {"by", "turn", "seconds"});
            PropMove m;
            if (const json& b = r.field(v, at, "by", false); !b.is_null()) m.by = r.vec<3>(b, at + "/by");
            if (const json& t = r.field(v, at, "turn", false); !t.is_null()) m.turn = r.number(t, at + "/turn");
            if (const json& t = r.field(v, at, "seconds", false); !t.is_null()) {
                m.seconds = r.number(t, at + "/seconds");
                if (m.seconds <= 0) r.fail(at + "/seconds", "must be above 0");
            }
            prop.move = m;
        }
        if (prop.kind == PropKind::Trigger && prop.tag.empty()) r.fail(where + "/tag", "a trigger needs a tag");
        if (prop.dynamic && prop.kind != PropKind::Cone && prop.kind != PropKind::Block && prop.kind != PropKind::Barrier)
            r.fail(where + "/dynamic", std::string("a ") + propKindName(prop.kind) + " cannot be dynamic");
        level.props.push_back(prop);
    }

    const json& bay = r.field(root, "", "bay", true);
    if (!bay.is_object()) r.fail("/bay", "must be an object");
    checkKeys(r, bay, "/bay", {"position", "rotation", "size"});
    level.bay.position = r.vec<3>(r.field(bay, "/bay", "position", true), "/bay/position");
    if (const json& v = r.field(bay, "/bay", "rotation", false); !v.is_null()) level.bay.yaw = r.number(v, "/bay/rotation");
    if (const json& v = r.field(bay, "/bay", "size", false); !v.is_null()) {
        level.bay.size = r.vec<2>(v, "/bay/size");
        if (level.bay.size.x < 2.2f || level.bay.size.y < 5.4f) r.fail("/bay/size", "a car does not fit in less than 2.2 x 5.4 m");
    }

    const json& line = r.field(root, "", "drivingLine", true);
    if (!line.is_array() || line.empty()) r.fail("/drivingLine", "must be a list of at least one point");
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string where = "/drivingLine/" + std::to_string(i);
        const json& p = line[i];
        if (!p.is_object()) r.fail(where, "must be an object");
        checkKeys(r, p, where, {"at", "gear", "speed", "stop"});
        LinePoint point;
        point.xz = r.vec<2>(r.field(p, where, "at", true), where + "/at");
        if (const json& g = r.field(p, where, "gear", false); !g.is_null()) {
            const std::string gear = r.text(g, where + "/gear");
            if (gear != "D" && gear != "R") r.fail(where + "/gear", "must be \"D\" or \"R\"");
            point.gear = gear == "R" ? 1 : 0;
        }
        if (const json& s = r.field(p, where, "speed", false); !s.is_null()) {
            point.speed = r.number(s, where + "/speed");
            if (point.speed <= 0) r.fail(where + "/speed", "must be above 0");
        }
        if (const json& st = r.field(p, where, "stop", false); !st.is_null()) point.stop = r.flag(st, where + "/stop");
        level.drivingLine.push_back(point);
    }
    return level;
}

LevelData readLevelFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw LevelFileError(path + ": cannot open the level file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseLevel(ss.str(), path);
}

} // namespace content
