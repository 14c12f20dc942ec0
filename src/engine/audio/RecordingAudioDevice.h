#pragma once
// A silent audio device that remembers what it was asked to play. One-shot
// clips count as playing for their length (set per clip, 1 s by default).

#include "engine/audio/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class RecordingAudioDevice : public AudioDevice {
public:
    struct Event {
        std::string what; // "play", "stop", "pause", "resume"
        int voice;
        std::string clip;
    };

    void play(int voice, std::string_view clip, bool loop, float volume, bool music) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setRate(int voice, float rate) override;
    bool isPlaying(int voice) const override;
    void setPaused(bool paused) override;
    void update(double realDeltaSeconds) override;

    void setClipLength(std::string clip, double seconds) { lengths_[std::move(clip)] = seconds; }
    const std::vector<Event>& events() const { return events_; }
    int playCount(std::string_view clip) const;
    float volumeOf(int voice) const;

    // A voice as it plays now.
    struct Playing {
        int voice = 0;
        std::string clip;
        bool loop = false;
        float volume = 1;
        float rate = 1;
    };
    // Every voice playing `clip` now, in voice order.
    std::vector<Playing> playing(std::string_view clip) const;
    bool paused() const { return paused_; }
    void clear() { events_.clear(); }

private:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1;
        double remaining = 0;
    };
    std::map<int, Voice> voices_;
    std::map<int, float> rates_; // only voices set to another speed than 1
    std::map<std::string, double, std::less<>> lengths_;
    std::vector<Event> events_;
    bool paused_ = false;
};

} // namespace engine
