/*
 * Moves a vehicle along a polyline by the distance it has covered, so position, heading, signals
 * and the end of the trip all derive from along_. start() must run first: it fills legEnds_, the
 * running leg totals that pointAlong() and turnAhead() read. update() then runs the states:
 * Waiting until the delay has passed, Driving with a box cast that limits the pace, and Gone until
 * the next departure is due. depart() is the way into Driving from both other states. Each
 * instance also keeps itself in a shared registry from construction to destruction.
 */
#include "game/props/TrafficCar.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// A function-local static is built on first use, so a car constructed during static initialisation
// still finds a live list.
std::vector<TrafficCar*>& registry() {
    static std::vector<TrafficCar*> cars;
    return cars;
}

constexpr float kBlinkHz = 1.5f;
constexpr float kSignalMetres = 9.0f;  // indicators come on this far before a turn
constexpr float kTurnDegrees = 25.0f;  // less than this is no turn
constexpr float kChordBack = 1.0f, kChordAhead = 1.6f; // the heading: a chord across the bend

// Zero points along +y of the path (z in the scene) and angles grow towards +x, so (1, 0) gives
// 90.
float headingDegrees(glm::vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

// Brings a difference of headings into -180..180. Going from 170 to -170 gives -340, which becomes
// 20: a slight right, not nearly a full turn left.
float wrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

} // namespace

TrafficCar::TrafficCar() {
    answerAs("TrafficCar");
    registry().push_back(this);
}

// The registry holds raw pointers, so the entry has to go before the object does.
TrafficCar::~TrafficCar() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<TrafficCar*>& TrafficCar::all() { return registry(); }

float TrafficCar::pathLength() const { return legEnds_.empty() ? 0.0f : legEnds_.back(); }

// Before start() has built the legs this gives the first point, and for an empty path the origin.
glm::vec2 TrafficCar::pointAlong(float s) const {
    if (path.empty()) return glm::vec2(0);
    if (legEnds_.empty()) return path.front();
    const float total = legEnds_.back();
    // The double fmod also brings negative distances into the round: on a 40 m loop, -1 becomes
    // 39. place() relies on this when it looks back across the first point.
    if (loop && total > 0) s = std::fmod(std::fmod(s, total) + total, total);
    s = std::clamp(s, 0.0f, total);
    float begin = 0;
    for (std::size_t i = 0; i < legEnds_.size(); ++i) {
        if (s <= legEnds_[i] || i + 1 == legEnds_.size()) {
            // The modulo closes a loop, whose last leg runs back to path[0]. A leg of zero length
            // returns its start instead of dividing by zero.
            const glm::vec2 a = path[i], b = path[(i + 1) % path.size()];
            const float len = legEnds_[i] - begin;
            return len > 0 ? a + (b - a) * ((s - begin) / len) : a;
        }
        begin = legEnds_[i];
    }
    return path.back();
}

std::vector<glm::vec2> TrafficCar::worldPath() const {
    std::vector<glm::vec2> out;
    const engine::SceneObject* parent = object().parent();
    const glm::mat4 m = parent ? parent->transform().worldMatrix() : glm::mat4(1.0f);
    for (const glm::vec2& p : path) {
        // The fourth component of 1 makes the parent's translation count; the height is then
        // dropped.
        const glm::vec4 w = m * glm::vec4(p.x, 0, p.y, 1);
        out.emplace_back(w.x, w.z);
    }
    return out;
}

std::optional<float> TrafficCar::secondsToDeparture() const {
    switch (state_) {
    case State::Driving: return 0.0f;
    case State::Waiting: return std::max(0.0f, delay - waited_);
    case State::Gone:
        if (every <= 0) return std::nullopt;
        // Stays at 0 while the time is up but something still stands on the first point.
        return std::max(0.0f, every - sinceDeparture_);
    }
    return std::nullopt;
}

void TrafficCar::start() {
    legEnds_.clear();
    float total = 0;
    // A loop has one leg more than an open path, the one back to the first point. Four corners of
    // a 10 m square give ends 10, 20, 30, 40 as a loop and 10, 20, 30 otherwise.
    const std::size_t legs = loop ? path.size() : (path.empty() ? 0 : path.size() - 1);
    for (std::size_t i = 0; i < legs; ++i) {
        total += glm::distance(path[i], path[(i + 1) % path.size()]);
        legEnds_.push_back(total);
    }
    along_ = 0;
    v_ = 0;
    state_ = State::Waiting;
    place();
    showLamps(true, 0, 0);
}

void TrafficCar::place() {
    // The heading is the chord across the path about the vehicle, so it
    // turns through a corner rather than snapping round at its point.
    const glm::vec2 at = pointAlong(along_);
    // On a loop the rear end may go negative and wraps; on an open path it is held at the first
    // point.
    glm::vec2 chord = pointAlong(along_ + kChordAhead) - pointAlong(loop ? along_ - kChordBack : std::max(0.0f, along_ - kChordBack));
    // When both ends of the chord coincide there is no direction to take, so the first leg
    // supplies one.
    if (glm::length(chord) < 1e-3f && path.size() > 1) chord = path[1] - path[0];
    auto& t = object().transform();
    // Only x and z follow the path; the height set on the object is kept.
    t.localPosition = glm::vec3(at.x, t.localPosition.y, at.y);
    if (glm::length(chord) > 1e-3f)
        t.localRotation = glm::angleAxis(glm::radians(headingDegrees(chord)), glm::vec3(0, 1, 0));
}

// The braking distance is v² / 2a: at 3 m/s and braking 5 it is 0.9 m, so with a gap of 1.2 the
// car looks 2.6 m ahead.
float TrafficCar::lookAhead() const {
    // Room to stop from this pace, the gap it keeps, and a little more.
    return gap + v_ * v_ / (2.0f * braking) + 0.5f;
}

int TrafficCar::turnAhead() const {
    // The next corner within signalling distance: +1 right, -1 left.
    if (path.size() < 3 && !loop) return 0;
    const std::size_t corners = loop ? path.size() : path.size() - 1;
    for (std::size_t i = 0; i < corners; ++i) {
        // legEnds_[i] is where path[i + 1] lies, so the corner compared below joins leg i and the
        // leg after it.
        const float at = legEnds_[i];
        float ahead = at - along_;
        if (loop && ahead < 0) ahead += pathLength();
        // On an open path a corner still counts until 1.6 m behind, so the indicator outlasts the
        // point itself. On a loop a passed corner was already moved a whole round ahead.
        if (ahead < -kChordAhead || ahead > kSignalMetres) continue;
        const std::size_t n = path.size();
        if (!loop && i + 2 > n - 1) continue; // the last point: no corner
        const glm::vec2 in = path[(i + 1) % n] - path[i];
        const glm::vec2 out = path[(i + 2) % n] - path[(i + 1) % n];
        const float turn = wrapDegrees(headingDegrees(out) - headingDegrees(in));
        if (std::abs(turn) >= kTurnDegrees) return turn > 0 ? 1 : -1;
    }
    return 0;
}

void TrafficCar::showLamps(bool braking, int turn, double now) {
    for (auto& lamp : brakeLamps)
        if (auto* o = lamp.tryGet()) o->setActive(braking);
    // One blink lasts two thirds of a second, lit for the first half. The phase comes from game
    // time alone, so all cars blink together.
    const bool on = std::fmod(now * kBlinkHz, 1.0) < 0.5;
    if (auto* o = indicatorLeft.tryGet()) o->setActive(turn < 0 && on);
    if (auto* o = indicatorRight.tryGet()) o->setActive(turn > 0 && on);
}

bool TrafficCar::startIsClear() const {
    // It comes back onto the road only where nothing stands: the body's
    // footprint at the first point, swept from its tail to a gap past its nose.
    auto* world = engine::PhysicsWorld::attached();
    // With no physics world or no first leg there is nothing to test, and the start counts as
    // clear.
    if (!world || path.size() < 2) return true;
    const engine::SceneObject* parent = object().parent();
    const glm::mat4 m = parent ? parent->transform().worldMatrix() : glm::mat4(1.0f);
    const glm::vec2 d = glm::normalize(path[1] - path[0]);
    const glm::vec3 at = glm::vec3(m * glm::vec4(path[0].x, 0, path[0].y, 1));
    // A fourth component of 0 turns the direction without adding the parent's translation.
    glm::vec3 way = glm::vec3(m * glm::vec4(d.x, 0, d.y, 0));
    if (glm::length(way) < 1e-4f) return true;
    way = glm::normalize(way);
    const glm::quat facing = glm::angleAxis(std::atan2(way.x, way.z), glm::vec3(0, 1, 0));
    const glm::vec3 tail = at + glm::vec3(0, 1.05f, 0) - way * halfLength;
    // With the default sizes the sweep is 4.2 m of body plus the 1.2 m gap.
    return !world->boxCast(tail, facing, glm::vec3(halfWidth, 0.7f, 0.25f), way, 2 * halfLength + gap);
}

void TrafficCar::depart() {
    state_ = State::Driving;
    along_ = 0;
    v_ = 0;
    // The clock for `every` restarts here, not when the car leaves: with `every` at 30 and a drive
    // of 20 s, it is due back 10 s after vanishing.
    sinceDeparture_ = 0;
    if (auto* body = vehicle.tryGet()) body->setActive(true);
    place();
}

void TrafficCar::update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const double now = engine::Time::time();
    sinceDeparture_ += dt;
    if (state_ == State::Waiting) {
        waited_ += dt;
        blocked_ = false;
        showLamps(true, turnAhead(), now);
        if (waited_ >= delay) depart();
        return;
    }
    if (state_ == State::Gone) {
        if (every > 0 && sinceDeparture_ >= every && startIsClear()) depart();
        return;
    }

    // Look ahead along the heading with a box the size of the body's front.
    float room = 1e9f;
    auto* world = engine::PhysicsWorld::attached();
    engine::SceneObject* body = vehicle.tryGet();
    if (world && body) {
        const auto& t = object().transform();
        const glm::vec3 fwd = t.forward();
        // From above a kerb stone to the height of a car's roof, whatever
        // stands over it (a straddle carrier's frame is high above).
        const glm::vec3 centre = t.position() + glm::vec3(0, 1.05f, 0) + fwd * (halfLength - 0.3f);
        const glm::vec3 half(halfWidth, 0.7f, 0.25f);
        // The cast begins inside the vehicle's own front, so its rigidbody is passed along with
        // it.
        const auto* self = body->get<engine::Rigidbody>();
        if (const auto hit = world->boxCast(centre, t.rotation(), half, fwd, lookAhead() + 0.3f, self))
            room = std::max(0.0f, hit->distance + 0.3f - 0.25f - gap);
    }
    // The pace that still stops within the room left.
    const float allowed = room >= 1e8f ? speed : std::min(speed, std::sqrt(2.0f * braking * std::max(0.0f, room)));
    // Under 5 cm of room the car halts at once instead of easing down.
    blocked_ = room < 0.05f;
    // Must be worked out before v_ changes below, as it compares the allowed pace with the present
    // one. The small margin keeps tiny corrections from lighting the brake lamps.
    const bool slowing = allowed < v_ - 0.05f || blocked_;
    if (blocked_) v_ = 0;
    else if (v_ < allowed) v_ = std::min(allowed, v_ + acceleration * dt);
    else v_ = std::max(allowed, v_ - braking * dt);
    along_ += v_ * dt;

    const float total = pathLength();
    // A path without length, even a loop, falls through to the branch below and is Gone on its
    // first driving update.
    if (loop && total > 0) {
        along_ = std::fmod(along_, total);
    } else if (along_ >= total) {
        along_ = total;
        state_ = State::Gone;
        if (body) body->setActive(false);
        showLamps(false, 0, now);
        return;
    }
    place();
    showLamps(slowing || v_ < 0.05f, turnAhead(), now);
}

} // namespace game
