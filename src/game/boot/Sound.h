#pragma once
// The music keeper: the one object carrying the background music, kept
// across scene loads so the music plays on from the menu into a level and
// back. A second keeper (in a scene that loads again) removes itself when
// it wakes, before its music could start.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Sound : public engine::Behaviour {
public:
    Sound();

    // The keeper that survives; empty until the first one wakes.
    static engine::Ref<Sound> instance;

    // The object that carries the music audio source.
    engine::Ref<engine::SceneObject> audio;

    // The music source on `audio`; throws MissingReference when there is none.
    engine::AudioSource& music() const;

    // Forgets the keeper (tests).
    static void resetStatics();

protected:
    void awake() override;
};

} // namespace game
