#include "content/gameplay/Autopilot.h"

#include "game/cameras/Cam_Move_Anim.h"

#include "content/gameplay/AutopilotNovice.h"
#include "content/gameplay/AutopilotScreen.h"
#include "content/gameplay/GameplayScene.h"
#include "content/levels/LevelLibrary.h"
#include "drive/Car.h"
#include "drive/PedalControl.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/GameManager.h"
#include "game/record/PlayerRecord.h"
#include "game/car/CarControls.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"
#include "game/props/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

namespace content {
namespace {

game::GameManager* manager() { return game::GameManager::instance.tryGet(); }

drive::Car* playerCar() {
    auto* gm = manager();
    engine::SceneObject* p = gm ? gm->Player.tryGet() : nullptr;
    return p && p->activeInHierarchy() ? p->get<drive::Car>() : nullptr;
}

// The pedal of a driving-button set (0 drive, 1 reverse) by its object name.
drive::PedalControl* pedalOf(int set, const char* name) {
    auto* cc = game::CarControls::instance.tryGet();
    if (!cc || static_cast<int>(cc->controlsBtns.size()) <= set) return nullptr;
    engine::SceneObject* group = cc->controlsBtns[set].tryGet();
    engine::SceneObject* o = group ? group->find(name) : nullptr;
    return o ? o->get<drive::PedalControl>() : nullptr;
}

// The direct hands press the pedals too, so the brake lights and hints react.
void setPedal(drive::PedalControl* pedal, bool down) {
    if (!pedal) return;
    if (down && !pedal->pressed()) {
        // A hidden or locked pedal cannot be pressed by a finger either.
        auto* b = pedal->object().get<engine::Button>();
        if (pedal->isActiveAndEnabled() && (!b || b->interactable)) pedal->press();
    } else if (!down && pedal->pressed()) {
        pedal->release();
    }
}

float signedAngle(glm::vec2 from, glm::vec2 to) {
    // Positive when `to` lies to the right (+X of a car facing +Z).
    return std::atan2(from.y * to.x - from.x * to.y, from.x * to.x + from.y * to.y);
}

} // namespace

const char* autopilotStateName(Autopilot::State s) {
    switch (s) {
    case Autopilot::State::Waiting: return "waiting";
    case Autopilot::State::Driving: return "driving";
    case Autopilot::State::Holding: return "holding";
    case Autopilot::State::Shifting: return "shifting";
    case Autopilot::State::Done: return "done";
    case Autopilot::State::Stuck: return "stuck";
    }
    return "?";
}

// A traffic path across the driving line: where, on which leg of the line
// (the index of the point it ends at), and how far along the vehicle's path.
struct Autopilot::Crossing {
    engine::Ref<game::TrafficCar> car;
    glm::vec2 at{0.0f};
    int leg = 0;
    float along = 0;
    bool committed = false; // on its way over: it goes on, the vehicle stops for it
};

Autopilot::Autopilot(Hands hands) : hands_(hands) { answerAs("Autopilot"); }
Autopilot::Autopilot(LevelData level, Hands hands) : hands_(hands), level_(std::move(level)) { answerAs("Autopilot"); }
Autopilot::~Autopilot() = default;

void Autopilot::start() {
    if (hands_ == Hands::Screen) screen_ = std::make_unique<Screen>();
    if (level_) return makeNovice();
    const int n = game::readInt(game::keys::LEVELNUMBER);
    std::string why;
    if (const auto l = LevelLibrary::shipped().find(n, &why)) level_ = *l;
    else engine::Log::error("autopilot: " + why);
    makeNovice();
}

void Autopilot::makeNovice() {
    if (!noviceSeed_ || !level_ || novice_) return;
    novice_ = std::make_unique<Novice>(*noviceSeed_, level_->number);
    if (screen_) screen_->novice = novice_.get();
}

void Autopilot::onActiveChanged() {
    if (!isActiveAndEnabled()) letGo();
}

glm::vec2 Autopilot::pointAt(int i) const {
    const LinePoint& p = level_->drivingLine[static_cast<std::size_t>(i)];
    const glm::quat r = glm::angleAxis(glm::radians(level_->placementYaw), glm::vec3(0, 1, 0));
    const glm::vec3 w = level_->placement + r * glm::vec3(p.xz.x, 0, p.xz.y);
    return {w.x, w.z};
}

void Autopilot::drive(const Wish& planned) {
    const Wish wish = novice_ ? novice_->act(planned, engine::Time::realtimeSinceStartup()) : planned;
    if (screen_) {
        if (drive::Car* car = playerCar()) screen_->drive(*car, wish.throttle != 0, wish.brake > 0.05f, wish.steering);
        return;
    }
    if (drive::Car* car = playerCar()) car->overrideControls(drive::DriveControls{wish.throttle, wish.brake, wish.steering});
    // The pedals of the set on screen are pressed as a finger would; the
    // other set's let go.
    auto* cc = game::CarControls::instance.tryGet();
    const int shown = cc && cc->controlsBtns.size() > 1 && cc->controlsBtns[1].tryGet() &&
                              cc->controlsBtns[1]->activeSelf() ? 1 : 0;
    for (int s = 0; s < 2; ++s) {
        setPedal(pedalOf(s, "Accelerator"), s == shown && wish.throttle != 0);
        setPedal(pedalOf(s, "Brake"), s == shown && wish.brake > 0.05f);
    }
}

bool Autopilot::shift(int gear) {
    if (screen_) return screen_->shift(gear);
    manager()->gearSlider->setValue(static_cast<float>(gear));
    return true;
}

void Autopilot::letGo() {
    if (screen_) {
        screen_->letGo();
        return;
    }
    if (drive::Car* car = playerCar()) car->overrideControls(std::nullopt);
    for (int s = 0; s < 2; ++s) {
        setPedal(pedalOf(s, "Accelerator"), false);
        setPedal(pedalOf(s, "Brake"), false);
    }
}

void Autopilot::giveUp(const std::string& why) {
    stuckReason_ = why;
    letGo();
    state_ = State::Stuck;
    engine::Log::error("autopilot stuck: " + describe());
}

std::string Autopilot::describe() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "autopilot %s, point %d of %d, at (%.2f, %.2f), %.2f m/s", autopilotStateName(state_), target_,
                  level_ ? static_cast<int>(level_->drivingLine.size()) : 0, lastPos_.x, lastPos_.y, lastSpeed_);
    std::string out = buf;
    if (!stuckReason_.empty()) out += ": " + stuckReason_;
    return out;
}

void Autopilot::update() {
    if (state_ == State::Done || state_ == State::Stuck) return;
    drive::Car* car = playerCar();
    game::GameManager* gm = manager();
    if (!level_ || !car || !gm) return;
    // A player takes the wheel once the intro flight has handed over.
    if (game::Cam_Move_Anim::instance.alive() && game::Cam_Move_Anim::is_move) return;
    // The goal and the car clear their flags when they start, a frame after
    // the level is built; until then the flags may still tell of the last level.
    if (state_ == State::Waiting) {
        state_ = State::Driving;
        return;
    }
    if (game::Complete::COMPLETE || game::Crash::FAIL) {
        letGo();
        state_ = State::Done;
        return;
    }
    plan(*car, *gm);
    if (screen_ && state_ != State::Stuck) {
        const std::string why =
            screen_->endFrame(static_cast<float>(engine::Time::unscaledDeltaTime()),
                              static_cast<float>(engine::Time::deltaTime()), coveredSeconds, refusedSeconds);
        if (!why.empty()) giveUp(why);
    }
}

// A novice who misses a point by more than the reach goes on along the line
// rather than turning back for it: a point within a few metres that the car
// has gone by (it lies behind, along the line's way there) counts as passed.
bool Autopilot::wentBy(glm::vec2 pos) const {
    const glm::vec2 to = pointAt(target_);
    const glm::vec2 from = target_ > 0 ? pointAt(target_ - 1) : glm::vec2(level_->placement.x, level_->placement.z);
    const glm::vec2 way = to - from;
    if (glm::length(way) < 1e-3f || glm::distance(pos, to) > 2.5f * reachRadius) return false;
    return glm::dot(pos - to, way) > 0;
}

void Autopilot::watchPinned(glm::vec2 pos, float speed, float dt) {
    if (backingOff_) {
        backedFor_ += dt;
        if (glm::distance(pos, pinnedAt_) > 3.0f || backedFor_ > 5.0f) {
            backingOff_ = false;
            bestDistance_ = 1e9f;
            sinceProgress_ = 0;
        }
        return;
    }
    const bool pushing = state_ == State::Driving && lastWish_.throttle != 0 && std::abs(speed) < 0.15f;
    pinnedFor_ = pushing ? pinnedFor_ + dt : 0.0f;
    if (pinnedFor_ < 1.5f || backOffs_ >= 4) return;
    backingOff_ = true;
    pinnedAt_ = pos;
    backedFor_ = 0;
    pinnedFor_ = 0;
    ++backOffs_;
}

namespace {

// Where segments ab and cd cross: the share along each, or none.
std::optional<glm::vec2> crossShares(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const glm::vec2 r = b - a, s = d - c;
    const float den = r.x * s.y - r.y * s.x;
    if (std::abs(den) < 1e-6f) return std::nullopt;
    const glm::vec2 q = c - a;
    const float t = (q.x * s.y - q.y * s.x) / den, u = (q.x * r.y - q.y * r.x) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return glm::vec2(t, u);
}

constexpr float kPlayerReach = 2.6f; // the longest car's half length, and a little
constexpr float kCrossingPace = 2.5f; // metres a second it counts on over a crossing

} // namespace

void Autopilot::findCrossings() {
    crossingsFound_ = true;
    const int points = static_cast<int>(level_->drivingLine.size());
    for (game::TrafficCar* car : game::TrafficCar::all()) {
        if (&car->object().scene() != &object().scene()) continue;
        std::vector<glm::vec2> path = car->worldPath();
        if (car->loop && !path.empty()) path.push_back(path.front());
        float along = 0;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            glm::vec2 from(level_->placement.x, level_->placement.z);
            for (int k = 0; k < points; ++k) {
                const glm::vec2 to = pointAt(k);
                if (const auto share = crossShares(from, to, path[i], path[i + 1]))
                    crossings_.push_back({*car, from + (to - from) * share->x, k,
                                          along + glm::distance(path[i], path[i + 1]) * share->y});
                from = to;
            }
            along += glm::distance(path[i], path[i + 1]);
        }
    }
}

std::optional<float> Autopilot::waitFor(glm::vec2 pos) {
    std::optional<float> stand;
    for (Crossing& c : crossings_) {
        const game::TrafficCar* car = c.car.tryGet();
        if (!car || c.leg < target_ || c.leg > target_ + 3) continue;
        const float toCrossing = glm::distance(pos, c.at);
        // Standing back from its path by its half width and the car's reach.
        const float standOff = car->halfWidth + kPlayerReach + 0.8f;
        if (c.committed || toCrossing < standOff || toCrossing > standOff + 14.0f) continue; // on its way, or too far to care
        const std::optional<float> departs = car->secondsToDeparture();
        if (!departs) continue; // gone for good
        // How far the vehicle still has to go to the crossing (negative once
        // past); for one at its first point, or gone and coming back there,
        // the wait before it sets off counts as road still to go.
        float ahead = c.along + *departs * car->speed;
        if (car->state() == game::TrafficCar::State::Driving) {
            ahead = c.along - car->along();
            const float total = car->pathLength();
            if (car->loop && total > 0) {
                ahead = std::fmod(std::fmod(ahead, total) + total, total);
                if (ahead > total - (car->halfLength + 3.0f)) ahead -= total;
            }
        }
        const bool past = ahead < -(car->halfLength + 2.0f);
        // Time to drive from here to clear of its path, from a standstill.
        const float clearing = (toCrossing + car->halfWidth + kPlayerReach + 1.0f) / kCrossingPace;
        const bool farOff = ahead > car->speed * clearing + car->halfLength + 2.5f;
        if (past || farOff) {
            // A gap: once near it goes over without looking again.
            if (toCrossing < standOff + 2.0f) c.committed = true;
            continue;
        }
        const float here = toCrossing - standOff;
        stand = stand ? std::min(*stand, here) : here;
    }
    return stand;
}

void Autopilot::plan(drive::Car& car, game::GameManager& gm) {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const glm::vec3 p3 = car.object().transform().position();
    const glm::vec3 f3 = car.object().transform().forward();
    const glm::vec2 pos{p3.x, p3.z};
    const glm::vec2 fwd = glm::normalize(glm::vec2{f3.x, f3.z});
    const float speed = car.speedKmh() / 3.6f; // signed, along the nose
    lastPos_ = pos;
    lastSpeed_ = speed;

    const auto& line = level_->drivingLine;
    const int last = static_cast<int>(line.size()) - 1;
    if (state_ == State::Holding) {
        // On the brake at a stop point, then on to the next one.
        holdLeft_ -= dt;
        drive(Wish{0, 1, 0});
        if (holdLeft_ > 0) return;
        state_ = State::Driving;
        ++target_;
        bestDistance_ = 1e9f;
    }
    // Pass points that are reached (never the last: the goal ends the run).
    while (target_ < last && (glm::distance(pos, pointAt(target_)) < reachRadius || (novice_ && wentBy(pos)))) {
        if (line[static_cast<std::size_t>(target_)].stop) {
            if (std::abs(speed) < 0.25f) {
                state_ = State::Holding;
                holdLeft_ = holdSeconds;
                drive(Wish{0, 1, 0});
                return;
            }
            break; // still rolling: brake on towards it
        }
        ++target_;
        bestDistance_ = 1e9f;
    }
    const LinePoint& pt = line[static_cast<std::size_t>(target_)];
    // A novice pinned against something backs off a little and tries again.
    if (novice_) watchPinned(pos, speed, dt);
    const int gear = backingOff_ ? 1 - pt.gear : pt.gear; // 0 drive, 1 reverse
    // Backing off, it heads for the point before (or where the line began).
    const glm::vec2 goal = !backingOff_ ? pointAt(target_)
                           : target_ > 0 ? pointAt(target_ - 1)
                                         : glm::vec2(level_->placement.x, level_->placement.z);
    const float dist = glm::distance(pos, goal);

    // Progress watch: give up when the distance to the target stops shrinking.
    if (dist < bestDistance_ - 0.05f) {
        bestDistance_ = dist;
        sinceProgress_ = 0;
    } else if (state_ == State::Driving && !backingOff_) {
        sinceProgress_ += dt;
        if (sinceProgress_ > stuckSeconds) {
            giveUp("no progress towards point " + std::to_string(target_) + " for " +
                   std::to_string(static_cast<int>(stuckSeconds)) + " s");
            return;
        }
    }

    // Gear: come to rest, then move the slider as a player would.
    if (static_cast<int>(gm.gearSlider->value()) != gear || (screen_ && screen_->shifting())) {
        state_ = State::Shifting;
        if (std::abs(speed) > 0.2f) {
            drive(Wish{0, 1, 0});
            return;
        }
        drive(Wish{0, 0, 0});
        if (!shift(gear)) return;
        state_ = State::Driving;
    }
    const bool reverse = gear == 1;

    // Pure pursuit on the point ahead; in reverse the car moves tail first
    // and the wheels steer the other way.
    const glm::vec2 motion = reverse ? -fwd : fwd;
    const glm::vec2 toGoal = dist > 1e-4f ? (goal - pos) / dist : motion;
    const float alpha = signedAngle(motion, toGoal);
    const auto& t = car.tuning();
    // A novice steers for a point further off, and so more gently.
    const float lookahead = std::max(dist, novice_ ? 4.0f : 2.0f);
    const float curvature = 2.0f * std::sin(alpha) / lookahead;
    const float wheelAngle = std::atan(curvature * t.wheelBase);
    const float share = std::clamp(std::abs(speed) * 3.6f / std::max(car.topSpeed(), 1.0f), 0.0f, 1.0f);
    const float limit = glm::radians(t.maxSteerAngle) * (1.0f + (t.highSpeedSteer - 1.0f) * share);
    float steer = std::clamp(wheelAngle / limit, -1.0f, 1.0f);
    if (reverse) steer = -steer;
    if (backingOff_) {
        // Slowly back along the way it came, away from what held the car.
        const float along = reverse ? -speed : speed;
        const float push = along < 1.0f ? 1.0f : 0.0f;
        lastWish_ = Wish{reverse ? -push : push, along > 2.0f ? 1.0f : 0.0f, steer};
        drive(lastWish_);
        return;
    }

    // Speed: the point's pace, slower in tight turns and when a stop, a gear
    // change or the end of the line is near.
    float want = pt.speed * (novice_ ? novice_->pace() : 1.0f) * (1.0f - 0.6f * std::min(1.0f, std::abs(alpha) / 1.2f));
    const bool halt = target_ == last ? false : (pt.stop || line[static_cast<std::size_t>(target_ + 1)].gear != gear);
    if (halt) want = std::min(want, std::sqrt(2.0f * 1.5f * std::max(0.0f, dist - 0.6f)));
    // Traffic across the way ahead: stand back from its path until there
    // is a gap to cross in (it stops for a car already on its path).
    if (!crossingsFound_) findCrossings();
    const std::optional<float> standIn = crossings_.empty() ? std::nullopt : waitFor(pos);
    if (standIn) {
        want = std::min(want, std::sqrt(2.0f * 1.5f * std::max(0.0f, *standIn - 0.3f)));
        sinceProgress_ = 0;
        if (std::abs(speed) < 0.3f) waited_ += dt;
    }
    if (target_ == last) want = std::max(std::min(want, 0.8f + 0.6f * dist), 1.2f);
    const float along = reverse ? -speed : speed; // towards the way it should go
    float throttle = 0, brake = 0;
    if (screen_) {
        // Pedals are on or off: on below the pace, off above it, the brake
        // when well past it or rolling the wrong way. A novice, late on the
        // pedal, lets the car roll rather than brake for a little too much.
        // A novice also knows, after a moment, that the car keeps picking up
        // speed for as long as it takes to lift the finger.
        const bool wasOn = screen_->fingers.isDown(Screen::Pedal);
        float judged = along;
        if (novice_) {
            const float gain = dt > 0 ? (along - lastAlong_) / dt : 0.0f;
            judged += std::max(gain, 0.0f) * novice_->reactionSeconds();
        }
        lastAlong_ = along;
        if (along < -0.3f || along > want + (novice_ ? 2.0f : 1.0f)) brake = 1;
        else if (judged < want || (wasOn && judged < want + 0.15f)) throttle = 1;
    } else if (along < -0.3f) {
        brake = 1; // rolling the wrong way
    } else if (along > want + 0.8f) {
        brake = std::clamp((along - want) * 0.4f, 0.1f, 1.0f);
    } else {
        throttle = std::clamp(0.35f + (want - along) * 0.5f, 0.05f, 1.0f);
    }
    if ((halt && dist < 0.8f) || (standIn && *standIn < 0.8f)) {
        throttle = 0;
        brake = 1;
    }
    Wish wish{reverse ? -throttle : throttle, brake, steer};
    // A container lift holds the car and locks the gear slider; a player
    // keeps still on it (a fresh press on a pedal would let the car go)
    // until the car is free to move again.
    lockedFor_ = gm.gearSlider->interactable ? 0.0f : lockedFor_ + dt;
    const bool rising = p3.y - lastHeight_ > 0.15f * std::max(dt, 1e-4f);
    if (screen_ && (rising || (lockedFor_ > 0 && (lockedFor_ < 0.5f || std::abs(speed) < 0.3f)))) wish = lastWish_;
    lastHeight_ = p3.y;
    lastWish_ = wish;
    drive(wish);
}

Autopilot& addAutopilot(engine::Scene& scene, Autopilot::Hands hands) {
    return scene.create("Autopilot").add<Autopilot>(hands);
}

void buildGameplaySceneWithAutopilot(engine::Scene& scene) {
    buildGameplayScene(scene);
    addAutopilot(scene);
}

void buildGameplaySceneWithDirectAutopilot(engine::Scene& scene) {
    buildGameplayScene(scene);
    addAutopilot(scene, Autopilot::Hands::Direct);
}

void buildGameplaySceneWithNovice(engine::Scene& scene, std::uint32_t seed) {
    buildGameplayScene(scene);
    addAutopilot(scene).driveAsNovice(seed);
}

} // namespace content
