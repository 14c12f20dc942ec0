#pragma once
// A linked GLSL ES 3.00 program. Compile and link faults come back as a
// message naming the program and the stage, with the driver's log. With a
// ProgramCache the program is loaded from the last run's binary when it
// can be, and built from the sources (then stored) when not.

#include <GLES3/gl3.h>
#include <string>

namespace engine::backend {

class ProgramCache;

// A program's name (as the cache and the messages call it) and its stages.
struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` filled when the sources do not compile or link.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error,
               ProgramCache* cache = nullptr);
    bool build(const ProgramSource& source, std::string& error, ProgramCache* cache = nullptr) {
        return build(source.name, source.vertex, source.fragment, error, cache);
    }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

} // namespace engine::backend
