/*
 * Turns the distance to obstacles ahead of and behind the car into parking beeps. An update sweeps
 * boxes out from both bumpers into a table of gaps, takes the nearest gap on the side the gear
 * points to and maps it to an interval, which drives either the repeating beep or the steady tone.
 * A gap of twice the range stands for nothing found, so it falls silent without a separate flag.
 */
#include "content/gameplay/ParkingSensors.h"

#include "content/gameplay/GuideLines.h"
#include "drive/Car.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "game/record/PlayerRecord.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

// The pause panel runs the game at a thousandth.
constexpr double stillBelowScale = 0.01;
// The sweep starts this far inside the bumper, so a car already against a
// wall still finds it.
constexpr float inset = 0.2f;
// The sectors look from the body's whole height, but never lower than this
// over the road: kerb stones pass under the body.
constexpr float lowest = 0.25f;

void stop(engine::AudioSource* s) {
    if (s && s->isPlaying()) s->stop();
}

} // namespace

// Gives -1 for silence, 0 for the steady tone, otherwise seconds between beeps, rising linearly
// from fastestBeep at steadyBelow to slowestBeep at range. The negated test also sends a NaN gap
// to silence.
float ParkingSensors::intervalFor(float gap) {
    if (!(gap < range)) return -1;
    if (gap < steadyBelow) return 0;
    return fastestBeep + (slowestBeep - fastestBeep) * (gap - steadyBelow) / (range - steadyBelow);
}

float ParkingSensors::nearest(Side side) const {
    const auto& g = gaps_[side];
    return *std::min_element(g.begin(), g.end());
}

void ParkingSensors::onActiveChanged() {
    if (object().activeInHierarchy()) return;
    silence();
    for (auto& side : gaps_) side.fill(range * 2);
}

void ParkingSensors::silence() {
    stop(beep.tryGet());
    stop(tone.tryGet());
    beeping_ = -1;
}

void ParkingSensors::measure() {
    // Refilled before the early return, so a missing car or world, or a sector that hits nothing,
    // keeps no gap from an earlier frame.
    for (auto& side : gaps_) side.fill(range * 2);
    const drive::Car* car = object().get<drive::Car>();
    const engine::PhysicsWorld* world = engine::PhysicsWorld::attached();
    if (!car || !world) return;
    const GuideShape shape = guideShapeOf(object());
    const glm::mat4 m = object().transform().worldMatrix();
    const glm::quat turn = object().transform().rotation();
    const glm::vec3 nose = glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0)));
    const float road = -car->tuning().rideHeight();
    const float bottom = std::max(shape.bodyBottom, road + lowest);
    const float top = std::max(shape.bodyTop, bottom + 0.1f);
    // Three boxes side by side span the car: with halfWidth 0.9 the centres are at -0.6, 0 and
    // 0.6, each reaching 0.3 either way.
    const glm::vec3 half{shape.halfWidth / 3.0f, (top - bottom) * 0.5f, 0.05f};
    for (int side = 0; side < 2; ++side) {
        const float sign = side == front ? 1.0f : -1.0f;
        const float bumper = side == front ? shape.frontZ : shape.rearZ;
        for (int k = 0; k < 3; ++k) {
            // Left to right as the driver sees them, whichever way they look.
            const float x = (k - 1) * shape.halfWidth * 2.0f / 3.0f;
            const glm::vec3 local{x, (bottom + top) * 0.5f, bumper - sign * (inset + half.z)};
            const glm::vec3 centre = glm::vec3(m * glm::vec4(local, 1));
            auto hit = world->boxCast(centre, turn, half, nose * sign, range + inset, car->body());
            // The sweep starts inset behind the bumper, so that is taken off: a hit at 0.5 is a
            // gap of 0.3, and one at 0.1 clamps to 0.
            if (hit) gaps_[side][static_cast<std::size_t>(k)] = std::max(0.0f, hit->distance - inset);
        }
    }
}

void ParkingSensors::update() {
    const bool over = levelOver && levelOver();
    if (over || !object().activeInHierarchy()) {
        for (auto& side : gaps_) side.fill(range * 2);
        silence();
        return;
    }
    // Runs before the mute checks, so the gaps stay current while the sound is off.
    measure();
    const engine::Slider* gear = gearSlider.tryGet();
    // Without a slider, 3 counts as neither 0 (front) nor 1 (rear), which keeps the sensors quiet.
    const int g = gear ? static_cast<int>(gear->value()) : 3;
    const bool quiet = game::readInt(game::keys::sfx) != 1 || game::readInt(game::keys::SensorBeepsOff) == 1 ||
                       engine::Time::timeScale() < stillBelowScale || (g != 0 && g != 1);
    const float interval = quiet ? -1 : intervalFor(nearest(g == 1 ? rear : front));
    if (interval < 0) {
        silence();
        sinceBeep_ = 1e9; // the first beep comes at once
        return;
    }
    beeping_ = interval;
    if (interval == 0) {
        stop(beep.tryGet());
        if (engine::AudioSource* t = tone.tryGet(); t && !t->isPlaying()) {
            t->loop = true;
            t->setVolume(beepVolume);
            t->play();
        }
        sinceBeep_ = 1e9;
        return;
    }
    stop(tone.tryGet());
    sinceBeep_ += engine::Time::deltaTime();
    // The small tolerance stops rounding in the summed frame times from delaying a beep by a
    // frame.
    if (sinceBeep_ + 1e-6 < interval) return;
    sinceBeep_ = 0;
    if (engine::AudioSource* b = beep.tryGet()) {
        b->setVolume(beepVolume);
        b->play();
    }
}

} // namespace content::gameplay
