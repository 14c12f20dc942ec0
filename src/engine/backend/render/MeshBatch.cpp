#include "engine/backend/render/MeshBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine::backend {
namespace {

// Wheel rims (paint 0) are a fixed light metal.
const glm::vec3 kRimMetal{0.80f, 0.81f, 0.84f};

// Vertices or indices handed over at a time: a few tens of kilobytes in
// place of a copy of the whole batch (0.7 MB for level 1).
constexpr std::size_t kPiece = 1024;

// Collects values and passes them on in blocks of kPiece: 2500 values go out as 1024, 1024 and
// 452, the last only with a closing flush(). The bytes are valid only during the call, as the
// buffer is reused, and take must outlive the object, which keeps a reference.
template <class T>
class Pieces {
public:
    explicit Pieces(const std::function<void(const void*, std::size_t)>& take) : take_(take) { buf_.reserve(kPiece); }
    void push(const T& v) {
        buf_.push_back(v);
        if (buf_.size() == kPiece) flush();
    }
    void flush() {
        if (!buf_.empty()) take_(buf_.data(), buf_.size() * sizeof(T));
        buf_.clear();
    }

private:
    const std::function<void(const void*, std::size_t)>& take_;
    std::vector<T> buf_;
};

// Contact shade, baked when the batch is built: the sides of a mesh darken
// toward where they meet the ground (y = 0), which anchors cars and props
// to it. Faces turned up (the ground, markings, tops) keep their light.
float contactShade(float height, float normalUp) {
    if (normalUp > 0.95f) return 1.0f;
    const float t = std::clamp(height / 0.45f, 0.0f, 1.0f);
    return 0.5f + 0.5f * t * t * (3.0f - 2.0f * t);
}

LitVertex litVertex(const MeshVertex& v, const MeshInstance& in) {
    LitVertex out;
    const glm::vec3 world(in.model * glm::vec4(v.position, 1.0f));
    out.positionLook = glm::vec4(world, in.unlit > 0.5f ? -1.0f : in.reflect);
    glm::vec3 n = in.normal * v.normal;
    const float len = std::sqrt(glm::dot(n, n));
    n = len > 1e-20f ? n / len : glm::vec3(0, 1, 0);
    out.normalShine = glm::vec4(n * contactShade(world.y, n.y), in.shininess);
    const glm::vec3 color(in.color);
    const glm::vec3 c = v.paint >= 1.0f ? color : glm::mix(kRimMetal, color, v.paint);
    out.color = glm::vec4(c, in.color.a);
    if (in.texture < 0.0f) {
        out.surface = glm::vec4(0, 0, -1, 0);
    } else if (in.tile > 0.0f) {
        // Laid out over the world, seen from the side the face looks to
        // most: the ground from above, walls from the front; faces are
        // flat, so a face keeps one projection.
        const glm::vec3 p(out.positionLook);
        const glm::vec3 a = glm::abs(n);
        const glm::vec2 uv = a.y >= a.x && a.y >= a.z ? glm::vec2(p.x, p.z) : a.x > a.z ? glm::vec2(p.z, p.y) : glm::vec2(p.x, p.y);
        out.surface = glm::vec4(uv / in.tile, in.texture, 1);
    } else {
        out.surface = glm::vec4(v.uv, in.texture, 0);
    }
    return out;
}

} // namespace

MeshBatch::~MeshBatch() = default;

static_assert(offsetof(MeshInstance, model) == 0, "placement first: shadow batches compare it alone");

// Entry order counts, and meshes are compared by address, so a mesh changed in place counts as the
// same. Instances are compared bytewise: 0.0 and -0.0 differ, which costs only a rebuild.
bool MeshBatch::same(const std::vector<Entry>& a, const std::vector<Entry>& b) const {
    if (a.size() != b.size()) return false;
    // Positions alone (shadows) depend on the placement only, not the look.
    const std::size_t bytes = layout_ == Layout::Lit ? sizeof(MeshInstance) : sizeof(glm::mat4);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].mesh != b[i].mesh || std::memcmp(&a[i].instance, &b[i].instance, bytes) != 0) return false;
    return true;
}

bool MeshBatch::build() {
    // everBuilt_ makes the first call return true even for an empty batch, which would otherwise
    // equal the empty built_.
    if (everBuilt_ && same(entries_, built_)) return false;
    everBuilt_ = true;
    dirty_ = true;
    built_ = entries_;
    vertexCount_ = 0;
    indexCount_ = 0;
    for (const Entry& e : built_) {
        vertexCount_ += e.mesh->vertices.size();
        indexCount_ += e.mesh->indices.size();
    }
    return true;
}

void MeshBatch::streamVertices(const Take& take) const {
    if (layout_ == Layout::Lit) {
        Pieces<LitVertex> out(take);
        for (const Entry& e : built_)
            for (const MeshVertex& v : e.mesh->vertices) out.push(litVertex(v, e.instance));
        out.flush();
    } else {
        Pieces<glm::vec3> out(take);
        for (const Entry& e : built_)
            for (const MeshVertex& v : e.mesh->vertices) out.push(glm::vec3(e.instance.model * glm::vec4(v.position, 1.0f)));
        out.flush();
    }
}

// Each mesh numbers its vertices from 0, so base shifts them past the meshes before: after a mesh
// of 24 vertices, index 0 becomes 24. Entries must run in the order streamVertices() uses.
void MeshBatch::streamIndices(const Take& take) const {
    Pieces<std::uint32_t> out(take);
    std::uint32_t base = 0;
    for (const Entry& e : built_) {
        for (std::uint16_t i : e.mesh->indices) out.push(base + i);
        base += static_cast<std::uint32_t>(e.mesh->vertices.size());
    }
    out.flush();
}

namespace {

template <class T>
std::vector<T> gather(const std::function<void(const std::function<void(const void*, std::size_t)>&)>& stream) {
    std::vector<T> out;
    stream([&out](const void* bytes, std::size_t size) {
        const T* from = static_cast<const T*>(bytes);
        out.insert(out.end(), from, from + size / sizeof(T));
    });
    return out;
}

} // namespace

std::vector<LitVertex> MeshBatch::litVertices() const {
    if (layout_ != Layout::Lit) return {};
    return gather<LitVertex>([this](const Take& t) { streamVertices(t); });
}

std::vector<glm::vec3> MeshBatch::positions() const {
    if (layout_ != Layout::PositionOnly) return {};
    return gather<glm::vec3>([this](const Take& t) { streamVertices(t); });
}

std::vector<std::uint32_t> MeshBatch::indices() const {
    return gather<std::uint32_t>([this](const Take& t) { streamIndices(t); });
}

void MeshBatch::draw() {
    build();
    if (indexCount_ == 0) return;
    if (!vertices_.made()) {
        constexpr std::size_t v4 = sizeof(glm::vec4);
        if (layout_ == Layout::Lit)
            vertices_.make(static_cast<GLsizei>(sizeof(LitVertex)), {{0, 4, GL_FLOAT, GL_FALSE, 0},
                                                                    {1, 4, GL_FLOAT, GL_FALSE, v4},
                                                                    {2, 4, GL_FLOAT, GL_FALSE, 2 * v4},
                                                                    {3, 4, GL_FLOAT, GL_FALSE, 3 * v4}});
        else
            vertices_.make(sizeof(glm::vec3), {{0, 3, GL_FLOAT, GL_FALSE, 0}});
    }
    vertices_.bind();
    if (dirty_) {
        // Fresh storage (the last frame's drawing may still read the old),
        // filled a piece at a time.
        auto upload = [](GLenum target, std::size_t size, const std::function<void(const Take&)>& stream) {
            glBufferData(target, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
            GLintptr at = 0;
            stream([&](const void* bytes, std::size_t n) {
                glBufferSubData(target, at, static_cast<GLsizeiptr>(n), bytes);
                at += static_cast<GLintptr>(n);
            });
        };
        const std::size_t vertexSize = layout_ == Layout::Lit ? sizeof(LitVertex) : sizeof(glm::vec3);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_.vertexBuffer());
        upload(GL_ARRAY_BUFFER, vertexCount_ * vertexSize, [this](const Take& t) { streamVertices(t); });
        upload(GL_ELEMENT_ARRAY_BUFFER, indexCount_ * sizeof(std::uint32_t), [this](const Take& t) { streamIndices(t); });
        dirty_ = false;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

} // namespace engine::backend
