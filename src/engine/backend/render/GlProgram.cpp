/*
 * Turns a pair of shader sources into a linked program, trying the cache's stored binary before
 * compiling. The new program replaces the one held only once it has loaded or linked, so a failed
 * build() leaves the old one usable. A failed compile or link deletes the shaders and program made
 * so far and leaves a message in the error string.
 */
#include "engine/backend/render/GlProgram.h"

#include "engine/backend/render/ProgramCache.h"

#include <vector>

namespace engine::backend {
namespace {

// The reported length counts the closing zero and is 0 when there is no log; the buffer then still
// has one zero byte, so the result is an empty string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program '" + name + "': the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage does not compile: " + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error,
                      ProgramCache* cache) {
    if (cache && cache->on()) {
        const GLuint stored = glCreateProgram();
        if (cache->load(name, vertexSource, fragmentSource, stored)) {
            // Uniform locations belong to one program, so those fetched before a rebuild must be
            // asked for again.
            if (id_) glDeleteProgram(id_);
            id_ = stored;
            return true;
        }
        glDeleteProgram(stored);
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    if (cache) cache->prepareLink(program);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = "shader program '" + name + "' does not link: " + text.data();
        glDeleteProgram(program);
        return false;
    }
    if (cache) cache->store(name, vertexSource, fragmentSource, program);
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

} // namespace engine::backend
