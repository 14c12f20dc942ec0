/*
 * Keeps a table of sounding voices and a log of requests instead of making any sound. play fills
 * the table, update counts one-shots down and drops them, and the queries read either the table or
 * the log. A clip's length is looked up once, in play, so it has to be set before the clip starts.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

namespace engine {

void RecordingAudioDevice::play(int voice, std::string_view clip, bool loop, float volume, bool) {
    auto it = lengths_.find(clip);
    voices_[voice] = Voice{std::string(clip), loop, volume, it == lengths_.end() ? 1.0 : it->second};
    events_.push_back({"play", voice, std::string(clip)});
}

void RecordingAudioDevice::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    events_.push_back({"stop", voice, it->second.clip});
    voices_.erase(it);
}

void RecordingAudioDevice::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void RecordingAudioDevice::setRate(int voice, float rate) {
    if (rate == 1.0f) rates_.erase(voice);
    else rates_[voice] = rate;
}

std::vector<RecordingAudioDevice::Playing> RecordingAudioDevice::playing(std::string_view clip) const {
    std::vector<Playing> out;
    for (const auto& [voice, v] : voices_) {
        if (v.clip != clip) continue;
        auto rate = rates_.find(voice);
        // A rate outlives the clip it was set for, because stop leaves rates_ alone. It is
        // reported for loops only: a one-shot on a voice set to 2 still shows 1.
        out.push_back({voice, v.clip, v.loop, v.volume, v.loop && rate != rates_.end() ? rate->second : 1.0f});
    }
    return out;
}

bool RecordingAudioDevice::isPlaying(int voice) const { return voices_.count(voice) != 0; }

void RecordingAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    events_.push_back({paused ? "pause" : "resume", -1, ""});
}

void RecordingAudioDevice::update(double dt) {
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop) it->second.remaining -= dt;
        // With the default 1 s and steps of 0.4 a one-shot goes at the third update, at -0.2.
        // Running out adds no "stop" event.
        if (!it->second.loop && it->second.remaining <= 0)
            it = voices_.erase(it);
        else
            ++it;
    }
}

int RecordingAudioDevice::playCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const Event& e) { return e.what == "play" && e.clip == clip; }));
}

float RecordingAudioDevice::volumeOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

} // namespace engine
