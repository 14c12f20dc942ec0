#pragma once
// Finds what changed on screen between two frames from marks: one per
// thing drawn (a mesh instance, an interface element), in drawing order,
// each with a hash of everything that decides its pixels and the box it
// covers. A mark whose hash changed damages its old box and its new one;
// a different number of marks damages everything (something came or went
// and the order no longer pairs them up).

#include "engine/backend/render/Damage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::backend {

struct DamageMark {
    std::uint64_t hash = 0;
    PixelBox box;
};

class DamageTracker {
public:
    // Compares with the marks of the last call and keeps these for the
    // next. `everything` (a moved camera, a resized window) damages all.
    Damage update(std::vector<DamageMark>& marks, bool everything);
    // Forgets the last frame: the next update damages everything.
    void reset() { valid_ = false; }

private:
    std::vector<DamageMark> last_;
    bool valid_ = false;
};

// FNV-1a over raw bytes, chained: hash = hashBytes(&x, sizeof x, hash).
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ULL);

} // namespace engine::backend
