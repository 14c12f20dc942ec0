#pragma once
// What plays sound. The windowed build uses SDL2_mixer; headless runs use a
// recording device. Voices are numbered by the caller (one per source).

#include <string>
#include <string_view>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(int voice, std::string_view clip, bool loop, float volume, bool music) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Playback speed of a looping voice: 2 plays its clip twice as fast and
    // an octave higher. Kept across a new play of the same voice. One-shot
    // clips always play at 1.
    virtual void setRate(int voice, float rate) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setPaused(bool paused) = 0;
    // Advances devices that keep their own time (the recording device).
    virtual void update(double realDeltaSeconds) {}
};

} // namespace engine
