/*
 * Passes what the mixer device reports as heard to the page as a level and a JSON array of loops,
 * five times a second while a device is watched.
 */
#include "engine/backend/web/SoundReadout.h"

#include "engine/backend/audio/MixerAudioDevice.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <string>

extern "C" void baypark_web_sound(float rms, const char* loops);

namespace engine::backend {
namespace {

const MixerAudioDevice* watched = nullptr;
long interval = 0;

void report(void*) {
    if (!watched) return;
    const MixerAudioDevice::Heard h = watched->heard();
    // Clip names are plain file names (the device refuses others), so they
    // need no escaping in the JSON.
    std::string loops = "[";
    for (const auto& l : h.loops) {
        char item[160];
        // The lone "[" has size 1, so a comma goes before every item but the first. One loop gives
        // [{"clip":"a","rate":1.000,"volume":0.500}].
        std::snprintf(item, sizeof item, "%s{\"clip\":\"%s\",\"rate\":%.3f,\"volume\":%.3f}", loops.size() > 1 ? "," : "",
                      l.clip.c_str(), l.rate, l.volume);
        loops += item;
    }
    loops += "]";
    baypark_web_sound(h.rms, loops.c_str());
}

} // namespace

void startSoundReadout(const MixerAudioDevice& device) {
    // Only the address is kept, so the device must outlive the readout. Starting again switches
    // device on the same timer.
    watched = &device;
    if (!interval) interval = emscripten_set_interval(report, 200, nullptr);
}

void stopSoundReadout() {
    if (interval) emscripten_clear_interval(interval);
    interval = 0;
    watched = nullptr;
}

} // namespace engine::backend
