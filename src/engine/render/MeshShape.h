#pragma once
// A mesh made from data rather than one of the fixed kinds: a body swept
// along Z through cross-sections read off its side and top profiles and
// bevelled on every edge (car bodies, bumpers, lamps), or a wheel whose rim
// style is a parameter. The renderer builds the triangles of each distinct
// shape once (by key()); a MeshRenderer made with a shape takes its extent
// and centre from bounds(), so culling and shadows treat it as any mesh.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

enum class RimStyle { Dished, FiveSpoke, Mesh };
constexpr int kRimStyleCount = 3;

class MeshShape {
public:
    enum class Form { Sweep, Wheel };

    // One cross-section of a swept body at `z`: from `bottom` to `top`, and
    // `halfWidth` either side of the centre line at the bottom. The section
    // is a rounded rectangle, narrowed towards the top by the shape's
    // tumblehome. Stations run from the back (lowest z) to the front.
    struct Station {
        float z;
        float bottom;
        float top;
        float halfWidth;
    };

    // bevel: the radius of the section's corners and of the rounding of the
    // two ends, metres. tumblehome: 0 straight sides .. 0.5 a top half as wide.
    // Throws std::invalid_argument for fewer than two stations, stations out
    // of order, or a section too small to hold its bevel.
    static std::shared_ptr<const MeshShape> sweep(std::vector<Station> stations, float bevel, float tumblehome = 0.0f);
    // A wheel filling the unit cube, turning about X, its outer face at +X:
    // tyre (the material's colour) and rim (the fixed metal).
    static std::shared_ptr<const MeshShape> wheel(RimStyle rim);

    Form form() const { return form_; }
    const std::vector<Station>& stations() const { return stations_; }
    float bevel() const { return bevel_; }
    float tumblehome() const { return tumblehome_; }
    RimStyle rim() const { return rim_; }
    // The box the mesh fills, in the shape's own metres (the unit cube for a wheel).
    glm::vec3 boundsMin() const { return lo_; }
    glm::vec3 boundsMax() const { return hi_; }
    // Equal for shapes that build the same triangles.
    std::uint64_t key() const { return key_; }

private:
    MeshShape() = default;
    Form form_ = Form::Sweep;
    std::vector<Station> stations_;
    float bevel_ = 0;
    float tumblehome_ = 0;
    RimStyle rim_ = RimStyle::Dished;
    glm::vec3 lo_{-0.5f}, hi_{0.5f};
    std::uint64_t key_ = 0;
};

} // namespace engine
