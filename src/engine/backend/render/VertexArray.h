#pragma once
// A vertex array object with its vertex buffer and index buffer, and the
// attribute layout of the vertices in that buffer. Made on first use (with
// a current GL context) and freed with its owner.

#include <GLES3/gl3.h>
#include <cstddef>
#include <initializer_list>

namespace engine::backend {

class VertexArray {
public:
    // One attribute: its location, component count and type, whether
    // integers read as 0..1, and its byte offset within a vertex.
    struct Attribute {
        GLuint location;
        GLint components;
        GLenum type;
        GLboolean normalized;
        std::size_t offset;
    };

    VertexArray() = default;
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    bool made() const { return vao_ != 0; }
    // Generates the array and both buffers, binds them and sets the
    // attributes over vertices `stride` bytes apart. Leaves them bound.
    void make(GLsizei stride, std::initializer_list<Attribute> attributes);
    void bind() const { glBindVertexArray(vao_); }
    GLuint vertexBuffer() const { return vbo_; }
    GLuint indexBuffer() const { return ibo_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

} // namespace engine::backend
