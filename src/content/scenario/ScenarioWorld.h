#pragma once
// The game world as a scenario script reads it (runner::World): the car in
// play and its gear and scheme, the hits, the follow camera, the sounds the
// recording audio device was asked to start, the addresses and ad calls of
// the scenario run's device and ad log, the camera drawing the frame, a
// quit, and the device's network and the ad services' notifications.

#include "runner/World.h"

namespace engine {
class RecordingAudioDevice;
}
namespace sdk {
class AdCallLog;
class ScenarioDevice;
} // namespace sdk

namespace content {

class ScenarioWorld final : public runner::World {
public:
    // Any of them may be null; their readouts are then empty.
    ScenarioWorld(const engine::RecordingAudioDevice* audio, sdk::ScenarioDevice* device, sdk::AdCallLog* ads)
        : audio_(audio), device_(device), ads_(ads) {}

    std::optional<runner::CarReadout> car() const override;
    std::optional<runner::CameraReadout> camera() const override;
    std::vector<std::string> soundsStarted() const override;
    std::vector<std::string> addressesOpened() const override;
    std::vector<std::string> adCalls() const override;
    bool setNetwork(const std::string& state, std::string& error) override;
    std::optional<runner::ViewReadout> view() const override;
    bool quitAsked() const override;
    bool adEvent(const std::string& event, const std::string& ad, std::string& error) override;

private:
    const engine::RecordingAudioDevice* audio_;
    sdk::ScenarioDevice* device_;
    sdk::AdCallLog* ads_;
};

} // namespace content
