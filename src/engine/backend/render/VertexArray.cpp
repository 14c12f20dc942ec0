/*
 * Owns one vertex array and its two buffers; make() records the layout once, after which bind()
 * alone restores it together with the index buffer.
 */
#include "engine/backend/render/VertexArray.h"

namespace engine::backend {

VertexArray::~VertexArray() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void VertexArray::make(GLsizei stride, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The array must be bound first, as it records the index buffer binding, and each attribute
    // pointer captures the vertex buffer bound at that moment.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized, stride,
                              reinterpret_cast<const void*>(a.offset));
    }
}

} // namespace engine::backend
