#pragma once
// Many mesh instances merged into one vertex buffer in world space, drawn
// with a single call. llvmpipe (and many phone drivers) pay per draw and
// per instance far more than per vertex, so a thousand props cost one draw.
// The buffer is rebuilt only when the list of instances differs from the
// last frame's: a still scene uploads nothing.

#include "engine/backend/render/MeshData.h"
#include "engine/backend/render/RenderList.h"

#include <GLES3/gl3.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine::backend {

// What the lit shader reads: three float vectors a vertex. Floats, not
// packed bytes: llvmpipe fetches them markedly faster, and the vertex work
// is what a big scene spends its main-thread time on.
struct LitVertex {
    glm::vec4 positionUnlit; // world position, 1 when the sun is ignored
    glm::vec4 normalShine;   // world normal, shininess
    glm::vec4 color;         // the material colour (rims already metal)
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

    // Builds the vertices on the CPU when the instances changed since the
    // last build; true when it did. Needs no GL (tests call it directly).
    bool build();
    const std::vector<LitVertex>& litVertices() const { return lit_; }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    // Builds, uploads what changed and draws. Needs a current GL context
    // and the matching program in use.
    void draw();

private:
    struct Entry {
        const MeshData* mesh;
        MeshInstance instance;
    };
    bool same(const std::vector<Entry>& a, const std::vector<Entry>& b) const;

    Layout layout_;
    std::vector<Entry> entries_, built_;
    bool everBuilt_ = false;
    std::vector<LitVertex> lit_;
    std::vector<glm::vec3> positions_;
    std::vector<std::uint32_t> indices_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    bool dirty_ = true; // built but not uploaded
};

} // namespace engine::backend
