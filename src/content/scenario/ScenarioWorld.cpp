/*
 * Answers a scenario script's questions by reading the running game afresh on each call, so
 * nothing is cached between two questions. The car and the follow camera are reached through the
 * game manager, the drawing camera and the guide lines by walking the engine's live scenes, and
 * the rest through the pointers given at construction. A missing source gives nullopt, an empty
 * list or false. The two calls that act on the run, adEvent and setNetwork, also explain a missing
 * target through `error`.
 */
#include "content/scenario/ScenarioWorld.h"

#include "content/cars/CarLooks.h"
#include "content/gameplay/GuideLines.h"
#include "content/gameplay/ParkingSensors.h"
#include "drive/Car.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "sdk/ads/AdCallLog.h"
#include "sdk/device/ScenarioDevice.h"
#include "game/props/Crash.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace content {

// Only a missing or inactive player, or one without a drive::Car, gives nullopt. After that each
// optional part is filled in when it is found, and otherwise its field keeps the readout's
// default.
std::optional<runner::CarReadout> ScenarioWorld::car() const {
    auto* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* player = gm ? gm->Player.tryGet() : nullptr;
    auto* car = player && player->activeInHierarchy() ? player->get<drive::Car>() : nullptr;
    if (!car) return std::nullopt;
    runner::CarReadout r;
    r.position = player->transform().position();
    r.speedKmh = car->speedKmh();
    const glm::vec3 f = player->transform().forward();
    // Measured from +z towards +x: a nose along (1, 0, 0) gives 90, and one along (-1, 0, 0) gives
    // -90, which becomes 270.
    float heading = glm::degrees(std::atan2(f.x, f.z));
    if (heading < 0) heading += 360;
    r.headingDegrees = heading;
    if (engine::Slider* slider = gm->gearSlider.tryGet()) {
        // The order must match the gear slider's values: 0 is D, 1 is R, 2 is N and 3 is P.
        static const char* letters[] = {"D", "R", "N", "P"};
        // Rounded, so a slider caught between two stops reads as the nearer one: 0.6 gives 1, "R".
        // A value outside the table is reported as its number.
        const int v = static_cast<int>(std::lround(slider->value()));
        r.gear = v >= 0 && v < 4 ? letters[v] : std::to_string(v);
    }
    using Scheme = platform::VehicleController::Scheme;
    const Scheme s = platform::VehicleController::scheme();
    r.scheme = s == Scheme::TouchButtons ? "buttons" : s == Scheme::SteeringWheel ? "wheel" : "tilt";
    r.frozen = car->body() && car->body()->isKinematic();
    r.hits = game::Crash::failIndex;
    if (const auto* sensors = player->get<gameplay::ParkingSensors>()) {
        // Larger distances, infinity included, read as 99, so a script always has a plain upper
        // bound to compare with.
        r.sensorFront = std::min(99.0f, sensors->nearest(gameplay::ParkingSensors::front));
        r.sensorRear = std::min(99.0f, sensors->nearest(gameplay::ParkingSensors::rear));
        r.beep = sensors->beeping();
    }
    if (const engine::SceneObject* chassis = player->find("Body/Chassis"))
        if (const auto* mesh = chassis->get<engine::MeshRenderer>(); mesh && mesh->material)
            r.paint = paintHex(mesh->material->color);
    // The front left wheel stands for all four.
    if (const engine::SceneObject* wheel = car->wheel(0)) {
        const engine::SceneObject* tyre = wheel->find("Tyre");
        const auto* mesh = tyre ? tyre->get<engine::MeshRenderer>() : nullptr;
        if (mesh && mesh->shape && mesh->shape->form() == engine::MeshShape::Form::Wheel) {
            static const char* names[] = {"classic", "five-spoke", "mesh"};
            // The table is indexed by the style without a range check, so a new wheel style needs
            // its name added here.
            r.wheels = names[wheelStyleOf(mesh->shape->rim())];
        } else {
            r.wheels = "none";
        }
    }
    if (engine::Engine::running())
        engine::Engine::current().forEachLiveScene([&](engine::Scene& scene) {
            const engine::SceneObject* holder = scene.find("GuideLines");
            const auto* lines = holder ? holder->get<gameplay::GuideLines>() : nullptr;
            // The walk goes on after a match, so if two scenes show lines the later one is
            // reported.
            if (!lines || lines->showing() == 0) return;
            r.guides = lines->showing() < 0 ? "rear" : "front";
            // The middle between the two far ends, sideways: x of -0.4 and 1.0 gives 0.3.
            r.guideEnd = (lines->farLeft().x + lines->farRight().x) * 0.5f;
        });
    return r;
}

std::optional<runner::CameraReadout> ScenarioWorld::camera() const {
    auto* gm = game::GameManager::instance.tryGet();
    // Unlike car(), this does not ask whether the object is active, so a hidden follow camera is
    // still read.
    engine::SceneObject* holder = gm ? gm->completeCam.tryGet() : nullptr;
    auto* cam = holder ? holder->get<platform::VehicleController::FollowCamera>() : nullptr;
    if (!cam) return std::nullopt;
    return runner::CameraReadout{cam->height(), cam->distance(), cam->pitch()};
}

// Keeps the recorder's order and its repeats: a clip started twice is listed twice.
std::vector<std::string> ScenarioWorld::soundsStarted() const {
    std::vector<std::string> out;
    if (audio_)
        for (const auto& e : audio_->events())
            if (e.what == "play") out.push_back(e.clip);
    return out;
}

std::vector<std::string> ScenarioWorld::addressesOpened() const { return device_ ? device_->opened() : std::vector<std::string>{}; }

std::vector<std::string> ScenarioWorld::adCalls() const { return ads_ ? ads_->calls() : std::vector<std::string>{}; }

// The same choice as the renderer's: the enabled camera of the highest
// depth on a shown object.
std::optional<runner::ViewReadout> ScenarioWorld::view() const {
    if (!engine::Engine::running()) return std::nullopt;
    const engine::Camera* best = nullptr;
    engine::Engine::current().forEachLiveScene([&](engine::Scene& scene) {
        for (const auto& object : scene.objects()) {
            if (object->destroying() || !object->activeInHierarchy()) continue;
            for (const auto& component : object->components()) {
                const auto* camera = dynamic_cast<const engine::Camera*>(component.get());
                // The strict comparison keeps the first camera met when depths are equal: of
                // depths 0, 1 and 1 the second one wins.
                if (camera && camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
            }
        }
    });
    if (!best) return std::nullopt;
    runner::ViewReadout v;
    const engine::Transform& t = best->transform();
    v.object = best->object().path();
    v.position = t.position();
    const glm::vec3 f = glm::normalize(t.rotation() * glm::vec3(0, 0, 1));
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    if (yaw < 0) yaw += 360;
    v.yawDegrees = yaw;
    // The sign is turned so that looking down is positive: f.y of -0.5 gives 30 degrees. The clamp
    // keeps a rounding error just past 1 from making asin return NaN.
    v.pitchDegrees = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
    return v;
}

bool ScenarioWorld::quitAsked() const { return device_ && device_->quitAsked(); }

bool ScenarioWorld::adEvent(const std::string& event, const std::string& ad, std::string& error) {
    if (!ads_) {
        error = "this run has no ad log to notify";
        return false;
    }
    return ads_->notify(event, ad, error);
}

bool ScenarioWorld::setNetwork(const std::string& state, std::string& error) {
    using R = platform::Device::Reachability;
    // Checked before the word itself, so without a device even a misspelt state reports the
    // device. An unknown word leaves the network as it was.
    if (!device_) {
        error = "this run's device cannot change its network";
        return false;
    }
    if (state == "off") device_->setReachability(R::NotReachable);
    else if (state == "carrier") device_->setReachability(R::ViaCarrierData);
    else if (state == "wifi") device_->setReachability(R::ViaLocalNetwork);
    else {
        error = "network takes off, carrier or wifi, not \"" + state + "\"";
        return false;
    }
    return true;
}

} // namespace content
