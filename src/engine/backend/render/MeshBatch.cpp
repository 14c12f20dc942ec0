#include "engine/backend/render/MeshBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine::backend {
namespace {


// Wheel rims (paint 0) are a fixed light metal.
const glm::vec3 kRimMetal{0.80f, 0.81f, 0.84f};

} // namespace

MeshBatch::~MeshBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

static_assert(offsetof(MeshInstance, model) == 0, "placement first: shadow batches compare it alone");

bool MeshBatch::same(const std::vector<Entry>& a, const std::vector<Entry>& b) const {
    if (a.size() != b.size()) return false;
    // Positions alone (shadows) depend on the placement only, not the look.
    const std::size_t bytes = layout_ == Layout::Lit ? sizeof(MeshInstance) : sizeof(glm::mat4);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].mesh != b[i].mesh || std::memcmp(&a[i].instance, &b[i].instance, bytes) != 0) return false;
    return true;
}

bool MeshBatch::build() {
    if (everBuilt_ && same(entries_, built_)) return false;
    everBuilt_ = true;
    dirty_ = true;
    built_ = entries_;
    lit_.clear();
    positions_.clear();
    indices_.clear();
    for (const Entry& e : built_) {
        const MeshData& mesh = *e.mesh;
        const MeshInstance& in = e.instance;
        const auto base = static_cast<std::uint32_t>(layout_ == Layout::Lit ? lit_.size() : positions_.size());
        const glm::mat3& normal = in.normal;
        const glm::vec3 color(in.color);
        if (layout_ == Layout::Lit) {
            for (const MeshVertex& v : mesh.vertices) {
                LitVertex out;
                out.positionUnlit = glm::vec4(glm::vec3(in.model * glm::vec4(v.position, 1.0f)), in.unlit);
                glm::vec3 n = normal * v.normal;
                const float len = std::sqrt(glm::dot(n, n));
                n = len > 1e-20f ? n / len : glm::vec3(0, 1, 0);
                out.normalShine = glm::vec4(n, in.shininess);
                const glm::vec3 c = v.paint >= 1.0f ? color : glm::mix(kRimMetal, color, v.paint);
                out.color = glm::vec4(c, in.color.a);
                lit_.push_back(out);
            }
        } else {
            for (const MeshVertex& v : mesh.vertices) positions_.push_back(glm::vec3(in.model * glm::vec4(v.position, 1.0f)));
        }
        for (std::uint16_t i : mesh.indices) indices_.push_back(base + i);
    }
    return true;
}

void MeshBatch::draw() {
    build();
    if (indices_.empty()) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        if (layout_ == Layout::Lit) {
            const auto stride = static_cast<GLsizei>(sizeof(LitVertex));
            for (GLuint a = 0; a < 3; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec4) * a));
            }
        } else {
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        }
    }
    glBindVertexArray(vao_);
    if (dirty_) {
        // Fresh storage: the last frame's drawing may still read the old.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        if (layout_ == Layout::Lit)
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lit_.size() * sizeof(LitVertex)), lit_.data(), GL_STREAM_DRAW);
        else
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions_.size() * sizeof(glm::vec3)), positions_.data(),
                         GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                     GL_STREAM_DRAW);
        dirty_ = false;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

} // namespace engine::backend
