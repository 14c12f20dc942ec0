#pragma once
// Plays one clip on the audio device: effects and music alike.

#include "engine/core/Component.h"

#include <string>

namespace engine {

class AudioDevice;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;

    void play();
    void stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float v);
    // Playback speed of a looping clip (pitch follows): minPitch to maxPitch.
    float pitch() const { return pitch_; }
    void setPitch(float p);
    static constexpr float minPitch = 0.25f;
    static constexpr float maxPitch = 4.0f;

    void wake() override;
    void onActiveChanged() override;
    void onEnabledChanged() override;

    // The device every source plays on; a silent recording one by default.
    static void setDevice(AudioDevice* device);
    static AudioDevice& device();

private:
    int voice_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

// The global pause of all audio (focus lost).
class AudioListener {
public:
    static void setPaused(bool paused);
    static bool paused();
};

} // namespace engine
