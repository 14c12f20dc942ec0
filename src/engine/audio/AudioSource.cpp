/*
 * Forwards each source's sound calls to one shared device under that source's own voice number.
 * Volume and pitch are kept in the source as well, so play() can hand them over again.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
int nextVoice = 1;
AudioDevice* currentDevice = nullptr;
bool globalPause = false;

// Made on first use, so sources work before a device is set.
AudioDevice& fallback() {
    static RecordingAudioDevice silent;
    return silent;
}
} // namespace

AudioSource::AudioSource() : voice_(nextVoice++) {}

AudioSource::~AudioSource() {
    device().stop(voice_);
    device().setRate(voice_, 1.0f); // forgets the voice's speed
}

void AudioSource::play() {
    if (clip.empty() || !isActiveAndEnabled()) return;
    // Sent again because the device may have been replaced since setPitch().
    device().setRate(voice_, pitch_);
    device().play(voice_, clip, loop, volume_, music);
}

void AudioSource::stop() { device().stop(voice_); }
bool AudioSource::isPlaying() const { return device().isPlaying(voice_); }

void AudioSource::setVolume(float v) {
    volume_ = v < 0 ? 0 : v > 1 ? 1 : v;
    device().setVolume(voice_, volume_);
}

void AudioSource::setPitch(float p) {
    // NaN fails both range comparisons, so it is caught first and becomes normal speed.
    const float clamped = p != p ? 1.0f : p < minPitch ? minPitch : p > maxPitch ? maxPitch : p;
    if (clamped == pitch_) return;
    pitch_ = clamped;
    device().setRate(voice_, pitch_);
}

void AudioSource::wake() {
    if (playOnAwake && enabled()) play();
}

void AudioSource::onActiveChanged() {
    if (!object().activeInHierarchy()) stop();
}

void AudioSource::onEnabledChanged() {
    if (!enabled()) stop();
}

// The pointer is only borrowed: the device must stay alive while set, as source destructors still
// call it. Null brings back the fallback.
void AudioSource::setDevice(AudioDevice* d) { currentDevice = d; }
AudioDevice& AudioSource::device() { return currentDevice ? *currentDevice : fallback(); }

void AudioListener::setPaused(bool paused) {
    globalPause = paused;
    AudioSource::device().setPaused(paused);
}
bool AudioListener::paused() { return globalPause; }

} // namespace engine
