/*
 * Compares this frame's marks with the last frame's, position by position, to find what must be
 * redrawn; the first frame or a changed count redraws everything.
 */
#include "engine/backend/render/DamageTracker.h"

namespace engine::backend {

Damage DamageTracker::update(std::vector<DamageMark>& marks, bool everything) {
    Damage damage;
    if (everything || !valid_ || marks.size() != last_.size()) {
        damage = Damage::everything();
    } else {
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i].hash != last_[i].hash || marks[i].box != last_[i].box) {
                // The old box has to be redrawn too, or a moved item would leave its image behind.
                damage.add(last_[i].box);
                damage.add(marks[i].box);
            }
    }
    // Swapping hands the old storage back to the caller, emptied for reuse.
    last_.swap(marks);
    marks.clear();
    valid_ = true;
    return damage;
}

// Passing an earlier result as hash chains several buffers into one value.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Eight bytes a step: the interface hashes tens of thousands of vertices.
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        for (int b = 0; b < 8; ++b) word |= static_cast<std::uint64_t>(p[i + b]) << (8 * b);
        hash = (hash ^ word) * 1099511628211ULL;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
    return hash;
}

} // namespace engine::backend
