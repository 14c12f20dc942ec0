#include "content/scenario/ScenarioWorld.h"

#include "drive/Car.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/GameManager.h"
#include "platform/VehicleController.h"
#include "sdk/ads/AdCallLog.h"
#include "sdk/device/ScenarioDevice.h"
#include "game/props/Crash.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace content {

std::optional<runner::CarReadout> ScenarioWorld::car() const {
    auto* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* player = gm ? gm->Player.tryGet() : nullptr;
    auto* car = player && player->activeInHierarchy() ? player->get<drive::Car>() : nullptr;
    if (!car) return std::nullopt;
    runner::CarReadout r;
    r.position = player->transform().position();
    r.speedKmh = car->speedKmh();
    const glm::vec3 f = player->transform().forward();
    float heading = glm::degrees(std::atan2(f.x, f.z));
    if (heading < 0) heading += 360;
    r.headingDegrees = heading;
    if (engine::Slider* slider = gm->gearSlider.tryGet()) {
        static const char* letters[] = {"D", "R", "N", "P"};
        const int v = static_cast<int>(std::lround(slider->value()));
        r.gear = v >= 0 && v < 4 ? letters[v] : std::to_string(v);
    }
    using Scheme = platform::VehicleController::Scheme;
    const Scheme s = platform::VehicleController::scheme();
    r.scheme = s == Scheme::TouchButtons ? "buttons" : s == Scheme::SteeringWheel ? "wheel" : "tilt";
    r.frozen = car->body() && car->body()->isKinematic();
    r.hits = game::Crash::failIndex;
    return r;
}

std::optional<runner::CameraReadout> ScenarioWorld::camera() const {
    auto* gm = game::GameManager::instance.tryGet();
    engine::SceneObject* holder = gm ? gm->completeCam.tryGet() : nullptr;
    auto* cam = holder ? holder->get<platform::VehicleController::FollowCamera>() : nullptr;
    if (!cam) return std::nullopt;
    return runner::CameraReadout{cam->height(), cam->distance(), cam->pitch()};
}

std::vector<std::string> ScenarioWorld::soundsStarted() const {
    std::vector<std::string> out;
    if (audio_)
        for (const auto& e : audio_->events())
            if (e.what == "play") out.push_back(e.clip);
    return out;
}

std::vector<std::string> ScenarioWorld::addressesOpened() const { return device_ ? device_->opened() : std::vector<std::string>{}; }

std::vector<std::string> ScenarioWorld::adCalls() const { return ads_ ? ads_->calls() : std::vector<std::string>{}; }

bool ScenarioWorld::setNetwork(const std::string& state, std::string& error) {
    using R = platform::Device::Reachability;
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
