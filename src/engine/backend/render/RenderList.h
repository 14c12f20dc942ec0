#pragma once
// What one frame draws, gathered from the live scenes: mesh instances by
// kind (shadow casters first), see-through instances in drawing order, and
// the live particles. Colours are read from the shared materials as the
// frame is gathered, so a changed material shows on the next frame.

#include "engine/render/LightSet.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::backend {

struct CameraView;

// One mesh to draw: where, its normal matrix (worked out once per object,
// not per vertex), its look, and whether it has stood still lately (still
// casters go to the cached shadow map). Plain floats and, for a shaped
// mesh, its shape, with no padding between: batches compare instances byte
// for byte.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    float shininess;
    float unlit;  // 1 ignores the sun
    float texture; // surface layer, -1 none
    float tile;    // metres per repeat of it over the world; 0 the mesh's own coordinates
    float reflect; // 0 none .. 1 mirrors the sky
    float radius; // of a sphere holding the mesh (culling)
    float still;  // 1 when unmoved for a while
    const MeshShape* shape = nullptr; // MeshKind::Shaped: what to build

    glm::vec3 centre() const { return glm::vec3(model[3]); }
};

struct KindList {
    std::vector<MeshInstance> casters;
    std::vector<MeshInstance> others;
    std::size_t size() const { return casters.size() + others.size(); }
};

struct TransparentInstance {
    MeshKind kind;
    MeshInstance instance;
    float distance; // from the eye, for back-to-front order
};

// A lamp in world space: a point (cone 0) or a spot along `direction`.
struct LampInstance {
    glm::vec3 position;
    glm::vec3 direction;
    glm::vec3 color;
    float range;
    float cosCone; // -1: all round
};

// A contact blob on the ground: its centre and its axes over its half sizes.
struct BlobInstance {
    glm::vec2 centre;
    glm::vec2 across; // world x, z per unit of the blob's width
    glm::vec2 along;
    float strength;
    float ground; // the height of the ground under it
};

struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
    glm::vec4 spin; // angle, 0, 0, 0
};

constexpr std::size_t kMeshKindCount = 7;
static_assert(offsetof(MeshInstance, shape) == offsetof(MeshInstance, still) + sizeof(float) &&
                  sizeof(MeshInstance) == offsetof(MeshInstance, shape) + sizeof(const MeshShape*),
              "no padding in MeshInstance (batches compare it byte for byte)");

class RenderList {
public:
    // A renderer that keeps its place this many frames counts as still.
    static constexpr int kStillFrames = 30;

    void collect(Engine& engine, const CameraView& view);
    void clear();

    std::array<KindList, kMeshKindCount> opaque;
    std::vector<TransparentInstance> transparent; // farthest first
    std::vector<ParticleInstance> particles;
    std::vector<LampInstance> lamps;
    std::vector<BlobInstance> blobs;
    // The scene's light (its SceneLight of the highest priority), if any.
    bool hasLight = false;
    LightSet light;
    std::size_t meshCount() const;
    std::size_t casterCount() const;

private:
    struct Motion {
        glm::mat4 model;
        int stillFrames;
        std::uint64_t seen;
    };
    std::unordered_map<const void*, Motion> motion_;
    std::set<std::string> unknownTextures_; // told once each
    std::uint64_t frame_ = 0;
};

} // namespace engine::backend
