#pragma once
// The page's readout of what the game is playing (web build only): a few
// times a second Module.bayparkSound gets the loudness of the last buffer
// handed to the browser's audio context and each looping clip with its
// speed and volume, so a test, or a curious player's console, can see that
// the car's engine is fed and follows the pedal.

namespace engine::backend {

class MixerAudioDevice;

// Reports `device` until it is gone: call stopSoundReadout() before then.
void startSoundReadout(const MixerAudioDevice& device);
void stopSoundReadout();

} // namespace engine::backend
