#include "content/levels/LevelMap.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using Shape = engine::Sketch::Shape;
using engine::Color;

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr Color kDrivingColour{1, 1, 1, 0.85f};
constexpr Color kBackingColour{0.35f, 0.85f, 1.0f, 0.95f};

// The footprint of a prop on the ground (x, z extent), as the level
// templates build it when the file gives no size.
glm::vec2 footprint(const PropData& p) {
    if (p.size) return {p.size->x, p.size->z};
    switch (p.kind) {
    case PropKind::Cone: return {0.55f, 0.55f};
    case PropKind::Barrier: return {3.0f, 0.35f};
    case PropKind::Block: return {1.0f, 1.0f};
    case PropKind::Container: return {2.45f, 6.05f};
    case PropKind::Gate: return {5.0f, 0.3f};
    case PropKind::ParkedCar: return {1.85f, 4.3f};
    case PropKind::Lamp: return {0.3f, 0.3f};
    case PropKind::Trigger: return {4.0f, 2.0f};
    case PropKind::Coin: return {0.0f, 0.0f};
    }
    return {1.0f, 1.0f};
}

float propHeight(const PropData& p) { return p.size ? p.size->y : 1.0f; }

Color paletteColour(const std::string& name, Color fallback) {
    for (const auto& e : levelPalette())
        if (name == e.name) return {e.r, e.g, e.b, 1.0f};
    return fallback;
}

Color colourOf(const PropData& p) {
    switch (p.kind) {
    case PropKind::Cone: return paletteColour(p.material, {1.0f, 0.55f, 0.12f, 1});
    case PropKind::Barrier: return paletteColour(p.material, {0.88f, 0.22f, 0.20f, 1});
    case PropKind::Container: return paletteColour(p.material, {0.72f, 0.18f, 0.14f, 1});
    case PropKind::Gate: return {0.95f, 0.85f, 0.25f, 1};
    case PropKind::ParkedCar: return {0.62f, 0.66f, 0.74f, 1};
    case PropKind::Lamp: return {1.0f, 0.92f, 0.55f, 1};
    case PropKind::Block:
        // Low kerb stones and decks read paler than walls and lane kerbs.
        return propHeight(p) <= 0.15f ? Color{0.45f, 0.48f, 0.55f, 1} : paletteColour(p.material, {0.70f, 0.72f, 0.76f, 1});
    default: return {1, 1, 1, 1};
    }
}

// The corners of a rectangle of `size` centred at `c`, turned `yaw` degrees
// about the vertical (the level's convention: +Z turns towards +X).
std::vector<glm::vec2> rectangle(glm::vec2 c, glm::vec2 size, float yaw) {
    const float a = yaw * kDegrees;
    const glm::vec2 ax(std::cos(a), -std::sin(a)), az(std::sin(a), std::cos(a));
    const glm::vec2 hx = ax * (size.x * 0.5f), hz = az * (size.y * 0.5f);
    return {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
}

struct Frame {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void take(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

Shape line(std::vector<glm::vec2> pts, Color c, float width, bool closed = false) {
    return {std::move(pts), c, width, closed};
}

// A line ending in an arrow head along its last stretch.
void arrow(std::vector<Shape>& out, std::vector<glm::vec2> pts, Color c, float width, float head) {
    const glm::vec2 tip = pts.back(), from = pts[pts.size() - 2];
    const glm::vec2 d = glm::normalize(tip - from), n(-d.y, d.x);
    pts.back() = tip - d * head * 0.8f;
    out.push_back(line(std::move(pts), c, width));
    out.push_back({{tip, tip - d * head + n * head * 0.6f, tip - d * head - n * head * 0.6f}, c});
}

} // namespace

namespace {

// A parked car stands in line with the bay both in front of it and behind it
// (a parallel gap shorter than 7 m).
bool betweenCarsNoseToTail(const LevelData& level) {
    const float yaw = glm::radians(level.bay.yaw);
    const glm::vec2 along(std::sin(yaw), std::cos(yaw)), side(std::cos(yaw), -std::sin(yaw));
    const float half = level.bay.size.y * 0.5f;
    bool ahead = false, behind = false;
    for (const PropData& p : level.props) {
        if (p.kind != PropKind::ParkedCar) continue;
        const glm::vec2 d(p.position.x - level.bay.position.x, p.position.z - level.bay.position.z);
        const float a = glm::dot(d, along);
        if (std::abs(glm::dot(d, side)) > 0.6f || std::abs(a) <= half || std::abs(a) > half + 3.5f) continue;
        (a > 0 ? ahead : behind) = true;
    }
    return ahead && behind;
}

} // namespace

BayKind bayKind(const LevelData& level) {
    const bool lift = std::any_of(level.props.begin(), level.props.end(), [](const PropData& p) {
        return p.kind == PropKind::Trigger && p.tag == "ContainerUp";
    });
    if (lift || level.bay.position.y > 0.5f) return BayKind::Lift;
    if (level.bay.size.y >= 7.0f || betweenCarsNoseToTail(level)) return BayKind::Parallel;
    const float r = std::fmod(std::fmod(level.bay.yaw, 90.0f) + 90.0f, 90.0f);
    if (std::min(r, 90.0f - r) > 5.0f) return BayKind::Angled;
    if (!level.drivingLine.empty() && level.drivingLine.back().gear == 1) return BayKind::Reverse;
    return BayKind::Ahead;
}

const char* bayKindName(BayKind kind) {
    switch (kind) {
    case BayKind::Ahead: return "ahead";
    case BayKind::Reverse: return "reverse";
    case BayKind::Parallel: return "parallel";
    case BayKind::Angled: return "angled";
    case BayKind::Lift: return "lift";
    }
    return "?";
}

namespace {

struct Piece {
    std::vector<glm::vec2> pts;
    Color colour;
};

// What the map shows in level space, and the frame round all of it.
struct Course {
    std::vector<Piece> pieces;
    std::vector<glm::vec2> bay;
    Frame frame;
};

constexpr float kStartMarker = 2.2f; // half its size

// A traffic vehicle's footprint where it sets off, facing along its path.
std::vector<glm::vec2> setOff(const TrafficData& t) {
    const glm::vec2 way = t.path[1] - t.path[0];
    return rectangle(t.path.front(), {1.9f, 4.2f}, std::atan2(way.x, way.y) / kDegrees);
}

Course courseOf(const LevelData& level, const std::vector<game::DrivenLine::Point>& driven) {
    Course c;
    const float t = kStartMarker;
    c.frame.take({-t, -t});
    c.frame.take({t, t});
    for (const PropData& p : level.props) {
        if (p.kind == PropKind::Coin) continue;
        const glm::vec2 at(p.position.x, p.position.z);
        if (p.kind == PropKind::Trigger) {
            // Only the lift plate is something to see; other zones are invisible.
            if (p.tag != "ContainerUp") continue;
            c.pieces.push_back({rectangle(at, footprint(p), p.yaw), {0.95f, 0.80f, 0.20f, 0.45f}});
        } else if (p.kind == PropKind::Gate) {
            // Two posts and the arm across the opening.
            const glm::vec2 size = footprint(p);
            c.pieces.push_back({rectangle(at, {size.x, 0.35f}, p.yaw), colourOf(p)});
        } else {
            glm::vec2 size = footprint(p);
            if (p.kind == PropKind::Cone || p.kind == PropKind::Lamp) size = glm::max(size, glm::vec2(0.7f)); // still a dot when small
            c.pieces.push_back({rectangle(at, size, p.yaw), colourOf(p)});
        }
        for (auto q : c.pieces.back().pts) c.frame.take(q);
    }
    c.bay = rectangle({level.bay.position.x, level.bay.position.z}, level.bay.size, level.bay.yaw);
    for (auto q : c.bay) c.frame.take(q);
    for (const LinePoint& lp : level.drivingLine) c.frame.take(lp.xz);
    for (const TrafficData& t : level.traffic) {
        for (glm::vec2 q : t.path) c.frame.take(q);
        for (glm::vec2 q : setOff(t)) c.frame.take(q);
    }
    // Wherever the player went stays on the map.
    for (const auto& d : driven) c.frame.take(d.xz);
    return c;
}

// Level space to the unit rectangle (`aspect` wide for 1 high): +Z up,
// proportions kept, a margin round it.
struct Projection {
    glm::vec2 mid;
    float scale, aspect;
    Projection(const Frame& frame, float a) : aspect(std::max(a, 0.1f)) {
        const glm::vec2 span = glm::max(frame.hi - frame.lo, glm::vec2(10.0f));
        scale = 0.92f * std::min(aspect / span.x, 1.0f / span.y); // height units a metre
        mid = (frame.lo + frame.hi) * 0.5f;
    }
    glm::vec2 operator()(glm::vec2 p) const {
        return glm::vec2(0.5f + (p.x - mid.x) * scale / aspect, 0.5f - (p.y - mid.y) * scale);
    }
};

} // namespace

std::vector<Shape> levelMapShapes(const LevelData& level, float aspect, const std::vector<game::DrivenLine::Point>& driven) {
    Course course = courseOf(level, driven);
    const Projection toMap(course.frame, aspect);
    auto mapped = [&](std::vector<glm::vec2> pts) {
        for (auto& q : pts) q = toMap(q);
        return pts;
    };

    std::vector<Shape> out;
    out.reserve(course.pieces.size() + 8);
    // The props, the line, the bay over the line's end, the player's line
    // over all of them, the start.
    for (auto& piece : course.pieces) out.push_back({mapped(std::move(piece.pts)), piece.colour});

    // The traffic: each path in dashes with an arrow at its end (a loop's
    // back at its first point), the vehicle where it sets off.
    for (const TrafficData& t : level.traffic) {
        std::vector<glm::vec2> path = t.path;
        if (t.loop) path.push_back(path.front());
        constexpr float dash = 1.6f, gap = 1.2f;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const glm::vec2 a = path[i], b = path[i + 1];
            const float len = glm::distance(a, b);
            const glm::vec2 d = (b - a) / len;
            const bool last = i + 2 == path.size();
            const float end = last ? std::max(0.0f, len - 2.5f) : len;
            for (float s = 0; s < end; s += dash + gap)
                out.push_back(line({toMap(a + d * s), toMap(a + d * std::min(s + dash, end))}, kTrafficColour, 1.5f));
            if (last) arrow(out, {toMap(b - d * std::min(2.5f, len)), toMap(b)}, kTrafficColour, 1.5f,
                            2.2f * toMap.scale);
        }
        out.push_back({mapped(setOff(t)), kTrafficColour});
    }

    std::vector<glm::vec2> stretch{toMap({0, 0})};
    int gear = 0;
    for (const LinePoint& lp : level.drivingLine) {
        if (lp.gear != gear) {
            if (stretch.size() >= 2) out.push_back(line(stretch, gear ? kBackingColour : kDrivingColour, 2.0f));
            stretch = {stretch.back()};
            gear = lp.gear;
        }
        stretch.push_back(toMap(lp.xz));
    }
    if (stretch.size() >= 2) out.push_back(line(stretch, gear ? kBackingColour : kDrivingColour, 2.0f));
    out.push_back({mapped(course.bay), kBayColour});
    out.push_back(line(mapped(course.bay), {1, 1, 1, 1}, 1.5f, true));
    // The player's line, one stretch per direction of travel, each
    // starting where the one before ended.
    for (std::size_t i = 1; i < driven.size();) {
        const bool backwards = driven[i].reversing;
        std::vector<glm::vec2> run{toMap(driven[i - 1].xz)};
        for (; i < driven.size() && driven[i].reversing == backwards; ++i) run.push_back(toMap(driven[i].xz));
        out.push_back(line(std::move(run), backwards ? kDrivenBackingColour : kDrivenColour, 2.5f));
    }
    // The start: a triangle at the origin pointing the way the car faces (+Z).
    const float t = kStartMarker;
    out.push_back({mapped({{0, t}, {t * 0.75f, -t * 0.7f}, {-t * 0.75f, -t * 0.7f}}), {1, 1, 1, 1}});
    return out;
}

glm::vec2 levelMapPoint(const LevelData& level, float aspect, const std::vector<game::DrivenLine::Point>& driven,
                        glm::vec2 xz) {
    return Projection(courseOf(level, driven).frame, aspect)(xz);
}

float drivingLineLength(const LevelData& level) {
    float metres = 0;
    glm::vec2 from{0.0f};
    for (const LinePoint& lp : level.drivingLine) {
        metres += glm::distance(from, lp.xz);
        from = lp.xz;
    }
    return metres;
}

std::vector<Shape> bayKindIcon(BayKind kind) {
    std::vector<Shape> out;
    const Color ink{1, 1, 1, 1}, car{1.0f, 0.84f, 0.22f, 1}, parked{0.62f, 0.66f, 0.74f, 1};
    const float w = 2.2f;
    // A car seen from above: body and, towards its nose, the windscreen.
    auto carAt = [&](glm::vec2 c, float yaw, Color colour) {
        out.push_back({rectangle(c, {0.32f, 0.50f}, yaw), colour});
        const float a = yaw * kDegrees;
        const glm::vec2 nose(-std::sin(a), -std::cos(a)); // screen space: y down
        out.push_back({rectangle(c + nose * 0.11f, {0.24f, 0.1f}, yaw), {0.10f, 0.15f, 0.27f, 1}});
    };
    switch (kind) {
    case BayKind::Ahead:
        out.push_back(line({{0.22f, 0.06f}, {0.78f, 0.06f}}, ink, w));
        out.push_back(line({{0.22f, 0.06f}, {0.22f, 0.70f}}, ink, w));
        out.push_back(line({{0.78f, 0.06f}, {0.78f, 0.70f}}, ink, w));
        carAt({0.5f, 0.38f}, 0, car);
        arrow(out, {{0.5f, 0.99f}, {0.5f, 0.70f}}, ink, w, 0.14f);
        break;
    case BayKind::Reverse:
        out.push_back(line({{0.22f, 0.06f}, {0.78f, 0.06f}}, ink, w));
        out.push_back(line({{0.22f, 0.06f}, {0.22f, 0.70f}}, ink, w));
        out.push_back(line({{0.78f, 0.06f}, {0.78f, 0.70f}}, ink, w));
        carAt({0.5f, 0.38f}, 180, car); // nose to the open end: backed in
        arrow(out, {{0.5f, 0.99f}, {0.5f, 0.70f}}, kBackingColour, w, 0.14f);
        break;
    case BayKind::Parallel:
        out.push_back(line({{0.04f, 0.82f}, {0.96f, 0.82f}}, ink, w)); // the kerb
        out.push_back({rectangle({0.14f, 0.66f}, {0.24f, 0.2f}, 0), parked});
        out.push_back({rectangle({0.86f, 0.66f}, {0.24f, 0.2f}, 0), parked});
        out.push_back({rectangle({0.5f, 0.66f}, {0.34f, 0.17f}, 0), car});
        arrow(out, {{0.80f, 0.22f}, {0.62f, 0.30f}, {0.50f, 0.44f}, {0.42f, 0.54f}}, ink, w, 0.1f);
        break;
    case BayKind::Angled:
        for (float x : {0.22f, 0.52f, 0.82f}) out.push_back(line({{x, 0.62f}, {x - 0.18f, 0.12f}}, ink, w));
        out.push_back({rectangle({0.28f, 0.37f}, {0.22f, 0.38f}, 20), car});
        arrow(out, {{0.49f, 0.96f}, {0.37f, 0.63f}}, ink, w, 0.1f);
        break;
    case BayKind::Lift:
        out.push_back({{{0.12f, 0.60f}, {0.88f, 0.60f}, {0.88f, 0.72f}, {0.12f, 0.72f}}, parked}); // the deck
        out.push_back(line({{0.18f, 0.72f}, {0.18f, 0.96f}}, ink, w));
        out.push_back(line({{0.82f, 0.72f}, {0.82f, 0.96f}}, ink, w));
        out.push_back({rectangle({0.5f, 0.46f}, {0.38f, 0.2f}, 0), car});
        arrow(out, {{0.5f, 0.96f}, {0.5f, 0.76f}}, ink, w, 0.09f);
        arrow(out, {{0.5f, 0.30f}, {0.5f, 0.06f}}, ink, w, 0.1f);
        break;
    }
    return out;
}

} // namespace content
