#include "engine/backend/audio/MixerAudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine::backend {
namespace {

constexpr int frequency = 44100;
constexpr int outputChannels = 2;
constexpr int bufferFrames = 1024; // ~23 ms: short enough for a button click

bool deviceOpen = false; // the mixer is one per process

// Clip names come from scene and level data: keep them inside the folder.
bool plainName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// The name as it can be shown in one log line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A clip's file: <name>.ogg (the music and the long clips, Ogg Vorbis) when
// there is one, else <name>.wav.
std::filesystem::path clipFile(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    auto ogg = folder / (std::string(name) + ".ogg");
    if (std::filesystem::exists(ogg, ec)) return ogg;
    return folder / (std::string(name) + ".wav");
}

// Mix_LoadWAV converts a clip to the output format in a buffer sized for the
// worst step of the conversion (four times a mono clip, twice what stereo
// needs) and keeps all of it: give back what the clip does not use.
void trimToLength(Mix_Chunk& chunk) {
    if (!chunk.allocated || !chunk.abuf || chunk.alen == 0) return;
    if (void* fitted = SDL_realloc(chunk.abuf, chunk.alen)) chunk.abuf = static_cast<Uint8*>(fitted);
}

// A looping clip at a speed of its own. The mixer has no per-channel pitch,
// so the channel plays the clip as usual and this effect writes over the
// mixer's copy: it reads the clip itself from a position of its own, stepping
// by the rate, between two samples by a straight line. Linear steps are
// enough for the game's loops, which hold little above a few kHz. The
// position stays with the channel until the next play on it.
struct Resampler {
    const Mix_Chunk* chunk = nullptr;
    int channels = 2;
    double position = 0; // frames into the clip
    std::atomic<float> rate{1.0f};
    std::atomic<bool> attached{false};
};

void SDLCALL resample(int, void* stream, int len, void* data) {
    auto& r = *static_cast<Resampler*>(data);
    const int ch = r.channels;
    const long frames = static_cast<long>(r.chunk->alen) / (2 * ch);
    if (frames < 2) return;
    const auto* in = reinterpret_cast<const Sint16*>(r.chunk->abuf);
    auto* out = static_cast<Sint16*>(stream);
    const int count = len / (2 * ch);
    const double step = r.rate.load(std::memory_order_relaxed);
    double p = r.position;
    for (int i = 0; i < count; ++i) {
        const long i0 = static_cast<long>(p);
        const long i1 = i0 + 1 < frames ? i0 + 1 : 0;
        const double f = p - static_cast<double>(i0);
        for (int c = 0; c < ch; ++c) {
            const double a = in[i0 * ch + c], b = in[i1 * ch + c];
            out[i * ch + c] = static_cast<Sint16>(std::lround(a + (b - a) * f));
        }
        p += step;
        while (p >= static_cast<double>(frames)) p -= static_cast<double>(frames);
    }
    r.position = p;
}

void SDLCALL detach(int, void* data) { static_cast<Resampler*>(data)->attached = false; }

// The loudness of the last mixed buffer (16-bit output only).
std::atomic<float> lastRms{0.0f};

void SDLCALL measure(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    const int n = len / 2;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
    lastRms.store(n ? static_cast<float>(std::sqrt(sum / n) / 32768.0) : 0.0f, std::memory_order_relaxed);
}

int mixVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

} // namespace

struct MixerAudioDevice::Impl {
    struct Channel {
        int voice = -1;
        bool music = false;
        std::uint64_t started = 0;
        std::string clip;
    };

    std::filesystem::path folder;
    bool ownsAudio = false; // holds one SDL_InitSubSystem(AUDIO) of its own
    bool open = false;
    bool paused = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;
    std::set<std::string, std::less<>> failed;
    // The music voice that streams, and the pieces loaded for streaming.
    std::map<std::string, Mix_Music*, std::less<>> pieces;
    std::set<std::string, std::less<>> unstreamable; // played as clips instead
    int musicVoice = -1;
    std::vector<Channel> channels;
    std::unordered_map<int, int> voiceChannel;
    // One per channel, kept while the device is open: the audio thread may
    // still hold one as its channel stops.
    std::vector<std::unique_ptr<Resampler>> resamplers;
    std::unordered_map<int, float> rates; // voices at another speed than 1
    bool canResample = false;             // the output is 16-bit, as the effect writes
    int outputChannels = 2;
    std::uint64_t serial = 0;

    // One attempt at the current driver; `why` gets the reason it failed.
    bool tryOpen(std::string& why) {
        if (!ownsAudio) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                why = SDL_GetError();
                return false;
            }
            ownsAudio = true;
        }
        if (Mix_OpenAudio(frequency, AUDIO_S16SYS, outputChannels, bufferFrames) != 0) {
            why = Mix_GetError();
            return false;
        }
        return true;
    }

    void openOutput() {
        std::string why;
        if (tryOpen(why)) {
            open = true;
            return;
        }
        if (ownsAudio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsAudio = false;
        }
        // Over a driver named in the environment too: that one just failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string whyDummy;
        open = tryOpen(whyDummy);
        if (!open && ownsAudio) {
            // Another part of the program still holds SDL audio on the
            // failed driver, so the re-init above kept it: switch directly.
            const char* current = SDL_GetCurrentAudioDriver();
            if ((!current || std::string_view(current) != "dummy") && SDL_AudioInit("dummy") == 0)
                open = Mix_OpenAudio(frequency, AUDIO_S16SYS, outputChannels, bufferFrames) == 0;
            if (!open) whyDummy = Mix_GetError();
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER); // a later device tries the real output again
        if (open)
            Log::info("audio: no sound device (" + why + "); using SDL's dummy driver, so the game is silent");
        else
            Log::error("audio: no sound output (" + why + "; dummy driver: " + whyDummy + "); the game is silent");
    }

    Mix_Chunk* clip(std::string_view name) {
        if (auto it = chunks.find(name); it != chunks.end()) return it->second;
        if (failed.count(name)) return nullptr;
        failed.emplace(name); // until it loads: one error, not one per frame
        if (!plainName(name)) {
            Log::error("audio: clip name " + quoted(name) + " in " + folder.string() +
                       " is not a plain file name (letters, digits, '_', '-', '.'); it stays silent");
            return nullptr;
        }
        const auto file = clipFile(folder, name);
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            std::error_code ec;
            const bool there = std::filesystem::exists(file, ec);
            const std::string where = there ? file.string() : file.string() + " (nor " + std::string(name) + ".ogg)";
            const std::string fault = there ? Mix_GetError() : "no such file";
            Log::error("audio: cannot load clip " + quoted(name) + " from " + where + ": " + fault +
                       "; it stays silent");
            return nullptr;
        }
        trimToLength(*chunk);
        failed.erase(failed.find(name));
        chunks.emplace(std::string(name), chunk);
        return chunk;
    }

    // The clip as a stream, or null (then it plays as a clip).
    Mix_Music* piece(std::string_view name) {
        if (auto it = pieces.find(name); it != pieces.end()) return it->second;
        if (unstreamable.count(name) || !plainName(name)) return nullptr;
        const auto file = clipFile(folder, name);
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        if (!music) {
            Log::debug("audio: " + quoted(name) + " cannot stream (" + Mix_GetError() + "); it plays from memory");
            unstreamable.emplace(name);
            return nullptr;
        }
        pieces.emplace(std::string(name), music);
        return music;
    }

    bool streaming(int voice) const { return voice >= 0 && voice == musicVoice; }

    int channelOf(int voice) const {
        auto it = voiceChannel.find(voice);
        return it == voiceChannel.end() ? -1 : it->second;
    }

    void release(int c) {
        if (channels[c].voice >= 0) voiceChannel.erase(channels[c].voice);
        channels[c] = Channel{};
    }

    void growResamplers() {
        while (resamplers.size() < channels.size()) resamplers.push_back(std::make_unique<Resampler>());
    }

    float rateOf(int voice) const {
        auto it = rates.find(voice);
        return it == rates.end() ? 1.0f : it->second;
    }

    // Puts the resampler on a channel that has just started a loop. The
    // start took every effect off the channel, so the audio thread holds
    // none of this one until the registration (under the mixer's lock)
    // hands it over.
    void resampleOn(int c, Mix_Chunk* chunk, int voice) {
        if (!canResample) return;
        Resampler& r = *resamplers[static_cast<std::size_t>(c)];
        r.chunk = chunk;
        r.channels = outputChannels;
        r.position = 0;
        r.rate = rateOf(voice);
        r.attached = true;
        if (!Mix_RegisterEffect(c, resample, detach, &r)) {
            r.attached = false;
            Log::debug(std::string("audio: a loop cannot change its speed: ") + Mix_GetError());
        }
    }

    // The voice's own channel, else a free one, else more channels, else the
    // oldest effect's.
    int channelFor(int voice) {
        if (int c = channelOf(voice); c >= 0) return c;
        const int count = static_cast<int>(channels.size());
        for (int c = 0; c < count; ++c)
            if (channels[c].voice < 0 || !Mix_Playing(c)) {
                release(c);
                return c;
            }
        if (count < maxChannels) {
            const int grown = std::min(count * 2, maxChannels);
            Mix_AllocateChannels(grown);
            channels.resize(static_cast<std::size_t>(grown));
            growResamplers();
            return count;
        }
        int oldest = -1;
        for (int c = 0; c < count; ++c)
            if (!channels[c].music && (oldest < 0 || channels[c].started < channels[oldest].started)) oldest = c;
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            release(oldest);
        }
        return oldest;
    }
};

MixerAudioDevice::MixerAudioDevice(std::filesystem::path clipFolder) : impl_(std::make_unique<Impl>()) {
    if (deviceOpen) throw std::logic_error("a MixerAudioDevice is already open; the mixer is one per process");
    impl_->folder = std::move(clipFolder);
    impl_->openOutput();
    deviceOpen = true;
    if (!impl_->open) return;
    Mix_AllocateChannels(initialChannels);
    impl_->channels.resize(initialChannels);
    impl_->growResamplers();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS && channels > 0) {
        impl_->canResample = true;
        impl_->outputChannels = channels;
        Mix_SetPostMix(measure, nullptr);
    } else {
        Log::debug("audio: the output is not 16-bit; loops play at their own speed only");
    }
    Log::debug("audio: " + driver() + " output, clips from " + impl_->folder.string());
}

MixerAudioDevice::~MixerAudioDevice() {
    if (impl_->open) {
        Mix_HaltMusic();
        for (auto& [name, music] : impl_->pieces) Mix_FreeMusic(music);
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        lastRms = 0;
        for (auto& [name, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (impl_->ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void MixerAudioDevice::play(int voice, std::string_view clip, bool loop, float volume, bool music) {
    if (!impl_->open) return;
    // The first music voice streams; another at the same time plays as a clip.
    const bool streamFree = impl_->musicVoice < 0 || impl_->musicVoice == voice || !Mix_PlayingMusic();
    if (music && streamFree) {
        if (Mix_Music* piece = impl_->piece(clip)) {
            if (!impl_->streaming(voice)) stop(voice); // off its channel, if it had one
            // While paused it starts muted and is paused at once, as a clip is.
            Mix_VolumeMusic(impl_->paused ? 0 : mixVolume(volume));
            if (Mix_PlayMusic(piece, loop ? -1 : 1) < 0) {
                Log::debug("audio: " + quoted(clip) + " did not start: " + Mix_GetError());
                return;
            }
            if (impl_->paused) {
                Mix_PauseMusic();
                Mix_VolumeMusic(mixVolume(volume));
            }
            impl_->musicVoice = voice;
            return;
        }
    }
    if (impl_->streaming(voice)) stop(voice);
    Mix_Chunk* chunk = impl_->clip(clip);
    if (!chunk) {
        stop(voice);
        return;
    }
    const int c = impl_->channelFor(voice);
    if (c < 0) {
        Log::debug("audio: every channel holds music; " + quoted(clip) + " is dropped");
        return;
    }
    // While paused the clip starts muted and is paused at once, so the mixer
    // cannot let a few milliseconds of it out in between.
    Mix_Volume(c, impl_->paused ? 0 : mixVolume(volume));
    if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) < 0) {
        Log::debug("audio: " + quoted(clip) + " did not start: " + Mix_GetError());
        impl_->release(c);
        return;
    }
    if (impl_->paused) {
        Mix_Pause(c);
        Mix_Volume(c, mixVolume(volume));
    }
    impl_->channels[c] = Impl::Channel{voice, music, ++impl_->serial, std::string(clip)};
    impl_->voiceChannel[voice] = c;
    if (loop) impl_->resampleOn(c, chunk, voice);
}

void MixerAudioDevice::stop(int voice) {
    if (impl_->streaming(voice)) {
        Mix_HaltMusic();
        impl_->musicVoice = -1;
        return;
    }
    const int c = impl_->channelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    impl_->release(c);
}

void MixerAudioDevice::setVolume(int voice, float volume) {
    if (impl_->streaming(voice)) Mix_VolumeMusic(mixVolume(volume));
    if (const int c = impl_->channelOf(voice); c >= 0) Mix_Volume(c, mixVolume(volume));
}

void MixerAudioDevice::setRate(int voice, float rate) {
    if (!std::isfinite(rate) || rate <= 0) rate = 1.0f;
    if (rate == 1.0f) impl_->rates.erase(voice);
    else impl_->rates[voice] = rate;
    if (const int c = impl_->channelOf(voice); c >= 0 && impl_->canResample) {
        Resampler& r = *impl_->resamplers[static_cast<std::size_t>(c)];
        if (r.attached) r.rate = rate;
    }
}

bool MixerAudioDevice::isPlaying(int voice) const {
    if (impl_->streaming(voice)) return Mix_PlayingMusic() != 0;
    const int c = impl_->channelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0;
}

void MixerAudioDevice::setPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    if (!impl_->open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

MixerAudioDevice::Heard MixerAudioDevice::heard() const {
    Heard h;
    if (!impl_->open) return h;
    h.rms = impl_->paused ? 0.0f : lastRms.load(std::memory_order_relaxed);
    for (std::size_t c = 0; c < impl_->channels.size(); ++c) {
        const Resampler& r = *impl_->resamplers[c];
        if (impl_->channels[c].voice < 0 || !r.attached || !Mix_Playing(static_cast<int>(c))) continue;
        h.loops.push_back({impl_->channels[c].clip, r.rate.load(),
                           static_cast<float>(Mix_Volume(static_cast<int>(c), -1)) / MIX_MAX_VOLUME});
    }
    return h;
}

bool MixerAudioDevice::paused() const { return impl_->paused; }
bool MixerAudioDevice::isOpen() const { return impl_->open; }

std::string MixerAudioDevice::driver() const {
    const char* name = impl_->open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

const std::filesystem::path& MixerAudioDevice::clipFolder() const { return impl_->folder; }

} // namespace engine::backend
