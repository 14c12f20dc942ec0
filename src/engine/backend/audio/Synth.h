#pragma once
// The game's sound clips, made here rather than shipped: a few lines of
// synthesis per clip, rendered the same way every time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::backend {

class Synth {
public:
    static constexpr int sampleRate = 44100;

    struct Clip {
        std::string name;
        int channels = 1;
        // Made to repeat: the last sample runs on into the first.
        bool loops = false;
        // Interleaved 16-bit PCM.
        std::vector<std::int16_t> samples;

        std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
        double seconds() const { return static_cast<double>(frames()) / sampleRate; }
    };

    // Every clip the game plays, in a fixed order.
    static const std::vector<std::string>& names();
    // Throws std::invalid_argument for a name that is not in names().
    static Clip render(std::string_view name);
    // The clip as a RIFF/WAVE file (PCM, 16-bit, 44.1 kHz).
    static std::vector<std::uint8_t> wavBytes(const Clip& clip);
    // Writes through a temporary file and a rename, so a file at `path` is
    // always whole. Throws std::runtime_error naming the file on failure.
    static void writeWav(const Clip& clip, const std::filesystem::path& path);
};

} // namespace engine::backend
