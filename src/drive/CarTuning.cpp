#include "drive/CarTuning.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace drive {
namespace {

using nlohmann::json;

std::string describe(const json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void fail(const std::string& path, const std::string& fault) const {
        throw CarTuning::Error(source_ + ": " + (path.empty() ? "/" : path) + ": " + fault);
    }

    // Checks that `j` is an object holding only the given keys.
    void object(const json& j, const std::string& path, std::initializer_list<std::string_view> keys) const {
        if (!j.is_object()) fail(path, "must be an object (got " + describe(j) + ")");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (std::string_view k : keys) known = known || it.key() == k;
            if (!known) fail(path + "/" + it.key(), "unknown key");
        }
    }

    enum class Bound { Any, AboveZero, AtLeastZero, Fraction };

    void number(const json& obj, const std::string& path, const char* key, float& out, Bound bound,
                float maximum = 0) const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        const std::string where = path + "/" + key;
        check(*it, where, out, bound, maximum);
    }

    void check(const json& v, const std::string& where, float& out, Bound bound, float maximum = 0) const {
        if (!v.is_number()) fail(where, "must be a number (got " + describe(v) + ")");
        const double x = v.get<double>();
        const std::string got = " (got " + describe(v) + ")";
        switch (bound) {
        case Bound::AboveZero:
            if (!(x > 0)) fail(where, "must be above 0" + got);
            break;
        case Bound::AtLeastZero:
            if (!(x >= 0)) fail(where, "must be 0 or more" + got);
            break;
        case Bound::Fraction:
            if (!(x >= 0 && x <= 1)) fail(where, "must be from 0 to 1" + got);
            break;
        case Bound::Any: break;
        }
        if (maximum > 0 && x > maximum) {
            std::ostringstream m;
            m << "must be at most " << maximum << got;
            fail(where, m.str());
        }
        out = static_cast<float>(x);
    }

    void vector(const json& obj, const std::string& path, const char* key, glm::vec3& out, Bound bound) const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        const std::string where = path + "/" + key;
        if (!it->is_array() || it->size() != 3) fail(where, "must be an array of 3 numbers (got " + describe(*it) + ")");
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) check((*it)[static_cast<std::size_t>(i)], where + "/" + std::to_string(i), v[i], bound);
        out = v;
    }

private:
    const std::string& source_;
};

} // namespace

float CarTuning::rideHeight() const {
    // Four springs carry the weight: compression = g / (4 x stiffness).
    const float compression = std::min(9.81f / (4.0f * suspension.stiffness), suspension.travel);
    return suspension.restLength - compression + wheelRadius - wheelHeight;
}

CarTuning CarTuning::fromJson(const json& j, const std::string& source) {
    const Reader r(source);
    using B = Reader::Bound;
    CarTuning t;
    r.object(j, "", {"name", "mass", "engineForce", "brakeForce", "topSpeed", "maxSteerAngle", "highSpeedSteer",
                     "steerSpeed", "drive", "chassis", "wheels", "suspension"});
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) r.fail("/name", "must be a non-empty text (got " + describe(*it) + ")");
        t.name = it->get<std::string>();
    }
    r.number(j, "", "mass", t.mass, B::AboveZero);
    r.number(j, "", "engineForce", t.engineForce, B::AboveZero);
    r.number(j, "", "brakeForce", t.brakeForce, B::AtLeastZero);
    r.number(j, "", "topSpeed", t.topSpeed, B::AboveZero);
    r.number(j, "", "maxSteerAngle", t.maxSteerAngle, B::AboveZero, 80);
    r.number(j, "", "highSpeedSteer", t.highSpeedSteer, B::Fraction);
    r.number(j, "", "steerSpeed", t.steerSpeed, B::AboveZero);
    if (auto it = j.find("drive"); it != j.end()) {
        const std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "front") t.drive = Drive::Front;
        else if (v == "rear") t.drive = Drive::Rear;
        else if (v == "all") t.drive = Drive::All;
        else r.fail("/drive", "must be \"front\", \"rear\" or \"all\" (got " + describe(*it) + ")");
    }
    if (auto it = j.find("chassis"); it != j.end()) {
        r.object(*it, "/chassis", {"size", "centre"});
        r.vector(*it, "/chassis", "size", t.chassisSize, B::AboveZero);
        r.vector(*it, "/chassis", "centre", t.chassisCentre, B::Any);
    }
    if (auto it = j.find("wheels"); it != j.end()) {
        r.object(*it, "/wheels", {"radius", "width", "base", "track", "height"});
        r.number(*it, "/wheels", "radius", t.wheelRadius, B::AboveZero);
        r.number(*it, "/wheels", "width", t.wheelWidth, B::AboveZero);
        r.number(*it, "/wheels", "base", t.wheelBase, B::AboveZero);
        r.number(*it, "/wheels", "track", t.track, B::AboveZero);
        r.number(*it, "/wheels", "height", t.wheelHeight, B::Any);
    }
    if (auto it = j.find("suspension"); it != j.end()) {
        Suspension& s = t.suspension;
        r.object(*it, "/suspension", {"restLength", "travel", "stiffness", "dampingRelaxation", "dampingCompression",
                                      "friction", "rollInfluence"});
        r.number(*it, "/suspension", "restLength", s.restLength, B::AboveZero);
        r.number(*it, "/suspension", "travel", s.travel, B::AboveZero);
        r.number(*it, "/suspension", "stiffness", s.stiffness, B::AboveZero);
        r.number(*it, "/suspension", "dampingRelaxation", s.dampingRelaxation, B::AtLeastZero);
        r.number(*it, "/suspension", "dampingCompression", s.dampingCompression, B::AtLeastZero);
        r.number(*it, "/suspension", "friction", s.friction, B::AboveZero);
        r.number(*it, "/suspension", "rollInfluence", s.rollInfluence, B::Fraction);
    }
    return t;
}

CarTuning CarTuning::parse(std::string_view text, const std::string& source) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        const auto at = what.find("parse error");
        throw Error(source + ": " + (at == std::string::npos ? what : what.substr(at)));
    }
    return fromJson(j, source);
}

CarTuning CarTuning::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

} // namespace drive
