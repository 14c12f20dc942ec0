#pragma once
// The sound output of the windowed game: SDL2_mixer, 44.1 kHz stereo.
//
// A clip name plays <clip folder>/<name>.ogg (Ogg Vorbis, through the
// mixer's own decoder) or else <name>.wav, loaded on its first play and
// kept. Each voice gets a mixer channel of its own. Music streams from its
// file instead (a minute of it decoded would hold 10 MB); a second music
// voice while one streams plays from memory on a channel like a clip, so any
// number of sources can play music or effects at once and the global pause
// holds every one of them. Channels grow on demand; when the limit is
// reached the oldest effect gives way, never a music voice.
//
// Without a sound device the output goes to SDL's dummy driver: the game
// runs the same, silently. Only one device can be open at a time (the mixer
// is one per process). Main thread only, like every caller of AudioSource.

#include "engine/audio/AudioDevice.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::backend {

class MixerAudioDevice final : public AudioDevice {
public:
    static constexpr int initialChannels = 32;
    static constexpr int maxChannels = 256;

    // Starts SDL's audio itself, so it works with or without a window.
    // Throws std::logic_error when another MixerAudioDevice is open.
    explicit MixerAudioDevice(std::filesystem::path clipFolder);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // A clip that cannot be loaded logs one error naming its file and stays
    // silent from then on; the voice then plays nothing.
    void play(int voice, std::string_view clip, bool loop, float volume, bool music) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    // A looping clip (not a streamed piece of music) plays at the rate by a
    // resampling effect on its channel, at once and without a restart.
    void setRate(int voice, float rate) override;
    // True while the voice's clip runs, paused or not.
    bool isPlaying(int voice) const override;
    // Pauses or resumes everything; clips started while paused wait too.
    void setPaused(bool paused) override;

    // What the output carries now, for a readout: the loudness (RMS, 0..1)
    // of the last buffer handed to the sound card or the browser, and each
    // looping clip playing with its speed and volume.
    struct Loop {
        std::string clip;
        float rate = 1;
        float volume = 1;
    };
    struct Heard {
        float rms = 0;
        std::vector<Loop> loops;
    };
    Heard heard() const;

    bool paused() const;
    // False only when not even the dummy driver opened: then nothing plays.
    bool isOpen() const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driver() const;
    const std::filesystem::path& clipFolder() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::backend
