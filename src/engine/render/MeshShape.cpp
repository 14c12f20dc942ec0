/*
 * Describes shapes by their measurements and makes no vertices. A sweep is checked in full before
 * anything is allocated, then given bounds and a key hashed from its inputs; a wheel is one of a
 * fixed set of shared objects with constant keys. Both are handed out as pointers to const, so a
 * key keeps matching its shape.
 */
#include "engine/render/MeshShape.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// FNV-1a: takes the hash so far and returns it extended, so calls chain and their order matters.
std::uint64_t mix(std::uint64_t h, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

std::shared_ptr<const MeshShape> MeshShape::sweep(std::vector<Station> stations, float bevel, float tumblehome) {
    if (stations.size() < 2) throw std::invalid_argument("a swept shape needs at least two stations");
    // Written as a negated comparison so that NaN is refused too.
    if (!(bevel > 0.005f)) throw std::invalid_argument("a swept shape needs a bevel of at least 5 mm");
    tumblehome = std::clamp(tumblehome, 0.0f, 0.5f);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const Station& s = stations[i];
        const std::string at = "station " + std::to_string(i);
        if (i > 0 && !(s.z > stations[i - 1].z + 1e-3f)) throw std::invalid_argument(at + " is not in front of the one before");
        // Room for the corners and for the rounding of the ends.
        if (!(s.top - s.bottom > 3.0f * bevel)) throw std::invalid_argument(at + " is too low for its bevel");
        // With a bevel of 0.1 and a tumblehome of 0.2, the half width must exceed 0.2, as 0.2 *
        // 0.8 = 1.6 * 0.1.
        if (!(s.halfWidth * (1.0f - tumblehome) > 1.6f * bevel)) throw std::invalid_argument(at + " is too narrow for its bevel");
    }
    auto shape = std::shared_ptr<MeshShape>(new MeshShape());
    shape->form_ = Form::Sweep;
    // The parameter is moved from here; later code must read stations_.
    shape->stations_ = std::move(stations);
    shape->bevel_ = bevel;
    shape->tumblehome_ = tumblehome;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Station& s : shape->stations_) {
        lo = glm::min(lo, glm::vec3(-s.halfWidth, s.bottom, s.z));
        hi = glm::max(hi, glm::vec3(s.halfWidth, s.top, s.z));
    }
    // The rounded ends reach a bevel past the first and last stations.
    lo.z -= bevel;
    // Stations from z -2 to 2 with a bevel of 0.1 span -2.1 to 2.1.
    hi.z += bevel;
    shape->lo_ = lo;
    shape->hi_ = hi;
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = mix(h, "sweep", 5);
    h = mix(h, shape->stations_.data(), shape->stations_.size() * sizeof(Station));
    h = mix(h, &bevel, sizeof bevel);
    // The clamped value is hashed, so 0.6 and 0.5 give the same key.
    h = mix(h, &tumblehome, sizeof tumblehome);
    shape->key_ = h;
    return shape;
}

std::shared_ptr<const MeshShape> MeshShape::wheel(RimStyle rim) {
    // One shape per style, shared by every wheel that wears it.
    static const std::shared_ptr<const MeshShape> styles[kRimStyleCount] = {
        [] {
            auto s = std::shared_ptr<MeshShape>(new MeshShape());
            s->form_ = Form::Wheel;
            s->rim_ = RimStyle::Dished;
            // The shift leaves the low byte free for the style's number.
            s->key_ = 0x77686565ull << 8;
            return s;
        }(),
        [] {
            auto s = std::shared_ptr<MeshShape>(new MeshShape());
            s->form_ = Form::Wheel;
            s->rim_ = RimStyle::FiveSpoke;
            s->key_ = (0x77686565ull << 8) + 1;
            return s;
        }(),
        [] {
            auto s = std::shared_ptr<MeshShape>(new MeshShape());
            s->form_ = Form::Wheel;
            s->rim_ = RimStyle::Mesh;
            s->key_ = (0x77686565ull << 8) + 2;
            return s;
        }(),
    };
    const int i = static_cast<int>(rim);
    // A cast can put any number in the enum, so it is checked before it indexes the array.
    if (i < 0 || i >= kRimStyleCount) throw std::invalid_argument("unknown rim style");
    return styles[i];
}

} // namespace engine
