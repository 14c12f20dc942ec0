#pragma once
// Many mesh instances merged into one vertex buffer in world space, drawn
// with a single call. llvmpipe (and many phone drivers) pay per draw and
// per instance far more than per vertex, so a thousand props cost one draw.
// The buffer is rebuilt only when the list of instances differs from the
// last frame's: a still scene uploads nothing.

#include "engine/backend/render/MeshData.h"
#include "engine/backend/render/RenderList.h"
#include "engine/backend/render/VertexArray.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine::backend {

// What the lit shader reads: four float vectors a vertex. Floats, not
// packed bytes: llvmpipe fetches them markedly faster, and the vertex work
// is what a big scene spends its main-thread time on.
struct LitVertex {
    glm::vec4 positionLook; // world position; -1 when the sun is ignored, else how much it mirrors the sky
    glm::vec4 normalShine;  // world normal scaled by its contact shade (0.5 .. 1), shininess
    glm::vec4 color;         // the material colour (rims already metal)
    // Texture coordinates, surface layer (-1 none) and how much of the
    // slow variation over the world it takes (1 on the ground and walls).
    glm::vec4 surface;
};

class MeshBatch {
public:
    enum class Layout { Lit, PositionOnly };

    explicit MeshBatch(Layout layout) : layout_(layout) {}
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    void clear() { entries_.clear(); }
    void add(const MeshData& mesh, const MeshInstance& instance) { entries_.push_back({&mesh, instance}); }
    std::size_t instanceCount() const { return entries_.size(); }

    // Takes in the instances when they changed since the last build; true
    // when they did. Needs no GL (tests call it directly).
    bool build();
    // What the last build merged, made again from its instances (tests): the
    // draw hands the vertices to GL in small pieces and keeps no copy, since
    // the driver holds the buffer in memory of its own.
    std::vector<LitVertex> litVertices() const;
    std::vector<glm::vec3> positions() const;
    std::vector<std::uint32_t> indices() const;
    std::size_t indexCount() const { return indexCount_; }

    // Builds, uploads what changed and draws. Needs a current GL context
    // and the matching program in use.
    void draw();

private:
    struct Entry {
        const MeshData* mesh;
        MeshInstance instance;
    };
    bool same(const std::vector<Entry>& a, const std::vector<Entry>& b) const;
    // The merged vertices (in the layout's form) and the indices of the last
    // build, handed to `take` a piece at a time, in order.
    using Take = std::function<void(const void* bytes, std::size_t size)>;
    void streamVertices(const Take& take) const;
    void streamIndices(const Take& take) const;

    Layout layout_;
    std::vector<Entry> entries_, built_;
    bool everBuilt_ = false;
    std::size_t vertexCount_ = 0, indexCount_ = 0;
    VertexArray vertices_;
    bool dirty_ = true; // built but not uploaded
};

} // namespace engine::backend
