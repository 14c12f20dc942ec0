#pragma once
// First-run set-up of the sound folder: the game makes its own clips.

#include <filesystem>

namespace engine::backend {

// Writes every clip of Synth::names() that `folder` lacks (neither
// <name>.wav nor <name>.ogg) as <name>.wav, creating the folder. Files already there are kept as they are, so a clip
// the player replaced stays. Each failure is logged with the file and the
// reason; answers whether every clip is now present.
bool ensureClips(const std::filesystem::path& folder);

} // namespace engine::backend
