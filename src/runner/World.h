#pragma once
// What a scenario can read of the game world beyond the interface, and the
// device's network it can change: the program (and tests) plug in an
// implementation (content::ScenarioWorld for the real game). Every readout
// may be absent (no car in play, no camera) and then reads as such.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct CarReadout {
    glm::vec3 position{0.0f};
    float speedKmh = 0;      // along the nose; negative in reverse
    float headingDegrees = 0; // 0 along +Z (the way levels start), 90 along +X
    std::string gear;        // the gear slider's letter: D, R, N or P
    std::string scheme;      // "buttons", "wheel" or "tilt"
    bool frozen = false;     // held still by the game (kinematic)
    int hits = 0;            // hazards touched so far in this level
    // Parking aids: the nearest thing each bumper's sensors see (metres;
    // 99 when clear), the gap between beeps sounding now (seconds; 0 the
    // steady tone, -1 silent), which guide lines show ("rear", "front" or
    // "none") and how far right of the car's middle their far ends lie
    // (metres, in the car's own ground plane; 0 when none show).
    float sensorFront = 99, sensorRear = 99;
    float beep = -1;
    std::string guides = "none";
    float guideEnd = 0;
    // The look: the body's paint as "#rrggbb" and the rim style of its
    // wheels ("classic", "five-spoke" or "mesh").
    std::string paint;
    std::string wheels;
};

struct CameraReadout {
    float height = 0;   // the follow camera's, metres
    float distance = 0; // metres behind the car (negative: ahead of it)
    float pitch = 0;    // degrees
};

// The camera the frame is drawn from: the enabled camera of the highest
// depth on a shown object.
struct ViewReadout {
    std::string object;      // the path of the camera's object
    glm::vec3 position{0.0f};
    float yawDegrees = 0;    // 0 looking along +Z, 90 along +X, as headings
    float pitchDegrees = 0;  // downward tilt: positive looking down
};

class World {
public:
    virtual ~World() = default;
    virtual std::optional<CarReadout> car() const = 0;
    virtual std::optional<CameraReadout> camera() const = 0;
    // Clip names in the order they were started.
    virtual std::vector<std::string> soundsStarted() const = 0;
    // Addresses the device was asked to open, in order.
    virtual std::vector<std::string> addressesOpened() const = 0;
    // Ad calls in order: "show banner@top", "hide banner@top-right", "interstitial", "video rewardedVideo".
    virtual std::vector<std::string> adCalls() const = 0;
    // "off", "carrier" or "wifi": what the device reports from now on. False
    // (with `error`) for any other word.
    virtual bool setNetwork(const std::string& state, std::string& error) = 0;

    // The camera drawing the frame; nothing when no camera is shown.
    virtual std::optional<ViewReadout> view() const { return std::nullopt; }
    // Whether the game has asked the device to quit.
    virtual bool quitAsked() const { return false; }
    // Delivers a notification as the ad services would: EVENT (loaded,
    // failed, closed, left-application, ready, finished, skipped) for the
    // ad named as in the ad log (banner@top, interstitial, rewardedVideo).
    // False (with `error`) when there is no such ad or it cannot have that
    // notification.
    virtual bool adEvent(const std::string& event, const std::string& ad, std::string& error) {
        error = "this run's ad services cannot be notified";
        return false;
    }
};

} // namespace runner
