/*
 * Fills the sound folder at start-up by rendering through Synth each clip that has no file yet,
 * going through the names one by one so that one failure costs only that clip.
 */
#include "engine/backend/audio/EnsureClips.h"

#include "engine/backend/audio/Synth.h"
#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine::backend {

bool ensureClips(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Tested instead of the return value, which is also false when the folder already exists.
    if (ec) {
        Log::error("sound clips: cannot create the folder " + folder.string() + ": " + ec.message());
        return false;
    }
    bool complete = true;
    int written = 0;
    for (const auto& name : Synth::names()) {
        // A clip the build encoded as Ogg Vorbis counts as there.
        const fs::path ogg = folder / (name + ".ogg");
        // Without an Ogg, the .wav path is both the one looked for and the one written below.
        const fs::path file = fs::exists(ogg, ec) ? ogg : folder / (name + ".wav");
        if (fs::exists(file, ec)) {
            if (!fs::is_regular_file(file, ec)) {
                Log::error("sound clips: " + file.string() + " is there but is not a file; clip \"" + name +
                           "\" stays silent");
                complete = false;
            }
            continue;
        }
        // A throw skips the count, so `written` holds finished clips only.
        try {
            Synth::writeWav(Synth::render(name), file);
            ++written;
        } catch (const std::exception& e) {
            Log::error(std::string("sound clips: ") + e.what());
            complete = false;
        }
    }
    if (written > 0) Log::info("sound clips: wrote " + std::to_string(written) + " to " + folder.string());
    return complete;
}

} // namespace engine::backend
