/*
 * The first instance to wake claims the static slot and outlives scene loads; a later one finds
 * the slot taken and destroys its whole object, not just itself.
 */
#include "game/boot/Sound.h"

#include "engine/core/MissingReference.h"

namespace game {

engine::Ref<Sound> Sound::instance;

Sound::Sound() { answerAs("Sound"); }

engine::AudioSource& Sound::music() const {
    auto* source = audio->get<engine::AudioSource>();
    if (!source) throw engine::MissingReference("the music keeper's object has no audio source");
    return *source;
}

void Sound::resetStatics() { instance.reset(); }

void Sound::awake() {
    if (instance) {
        engine::destroy(object());
        return;
    }
    instance = this;
    object().surviveLoads();
}

} // namespace game
