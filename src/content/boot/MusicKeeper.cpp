#include "content/boot/MusicKeeper.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/boot/Sound.h"

namespace content {

void buildMusicKeeper(engine::Scene& s) {
    auto& keeper = s.create("Sound");
    auto& music = s.create("Music", &keeper);
    auto& source = music.add<engine::AudioSource>();
    source.clip = "music";
    source.loop = true;
    source.music = true;
    // The menu starts it, by the stored "sound".
    source.playOnAwake = false;
    keeper.add<game::Sound>().audio = music;
}

} // namespace content
