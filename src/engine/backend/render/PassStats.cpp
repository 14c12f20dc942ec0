/*
 * Brackets the draws of each pass with GL queries and sums the results per pass when the frame
 * closes. init() comes first, since its two flags decide which queries run; then each frame goes
 * beginFrame(), begin(), draw() and end() per pass, and endFrame(). Query names are pooled and
 * reused from frame to frame.
 */
#include "engine/backend/render/PassStats.h"

#include <cstring>
#include <string>

namespace engine::backend {
namespace {

constexpr GLenum kFragmentInvocations = 0x82F4; // GL_FRAGMENT_SHADER_INVOCATIONS_ARB
constexpr GLenum kTimeElapsed = 0x88BF;         // GL_TIME_ELAPSED(_EXT)

bool hasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            e && std::strcmp(e, name) == 0)
            return true;
    return false;
}

} // namespace

PassStats::~PassStats() {
    if (!pool_.empty()) glDeleteQueries(static_cast<GLsizei>(pool_.size()), pool_.data());
}

void PassStats::init() {
    // An ES version string starts with "OpenGL ES", a desktop one with the version number; the
    // timer extension has a different name on each.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::string(version).rfind("OpenGL ES", 0) == 0;
    fragments_ = !es && hasExtension("GL_ARB_pipeline_statistics_query");
    timer_ = es ? hasExtension("GL_EXT_disjoint_timer_query") : hasExtension("GL_ARB_timer_query");
}

GLuint PassStats::take() {
    // The pool grows by 16 only when all its names are in use: the 17th take() of a frame makes it
    // 32, and the new names start at index used_.
    if (used_ == pool_.size()) {
        pool_.resize(pool_.size() + 16);
        glGenQueries(16, pool_.data() + used_);
    }
    return pool_[used_++];
}

void PassStats::beginFrame() {
    frame_ = {};
    for (auto& p : frame_) {
        // -1 marks a figure this context cannot measure, as distinct from a measured 0.
        p.fragments = fragments_ ? 0 : -1;
        p.gpuMs = timer_ ? 0 : -1;
    }
    pending_.clear();
    used_ = 0;
    open_ = false;
}

void PassStats::begin(Pass pass) {
    // GL allows one active query per target, so an open pass must end before the next begins.
    if (open_) end();
    open_ = true;
    current_ = pass;
    Open o{pass};
    if (fragments_) glBeginQuery(kFragmentInvocations, o.fragments = take());
    if (timer_) glBeginQuery(kTimeElapsed, o.time = take());
    pending_.push_back(o);
}

void PassStats::end() {
    if (!open_) return;
    open_ = false;
    if (fragments_) glEndQuery(kFragmentInvocations);
    if (timer_) glEndQuery(kTimeElapsed);
}

void PassStats::draw(std::int64_t triangles) {
    PassCounts& p = frame_[static_cast<std::size_t>(current_)];
    ++p.drawCalls;
    p.triangles += triangles;
}

void PassStats::endFrame() {
    // A query's result cannot be read while it is still active.
    end();
    for (const Open& o : pending_) {
        PassCounts& p = frame_[static_cast<std::size_t>(o.pass)];
        GLuint value = 0;
        // GL never hands out query name 0, so 0 means none was started.
        if (o.fragments) {
            glGetQueryObjectuiv(o.fragments, GL_QUERY_RESULT, &value);
            p.fragments += value;
        }
        if (o.time) {
            glGetQueryObjectuiv(o.time, GL_QUERY_RESULT, &value);
            // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
            p.gpuMs += static_cast<double>(value) * 1e-6;
        }
    }
    pending_.clear();
}

} // namespace engine::backend
