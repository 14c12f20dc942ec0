#pragma once
// Counts each pass of a frame for the render benchmark mode: draw calls and
// triangles on the CPU, fragment-shader invocations and GPU time with GL
// query objects where the context has them. An OpenGL ES context on Mesa
// times passes (EXT_disjoint_timer_query) but cannot count fragments; a
// desktop core context has ARB_pipeline_statistics_query for that.
// Reading the results waits for the GPU, so only the benchmark mode uses it.

#include "engine/backend/FrameReport.h"

#include <GLES3/gl3.h>
#include <vector>

namespace engine::backend {

class PassStats {
public:
    PassStats() = default;
    ~PassStats();
    PassStats(const PassStats&) = delete;
    PassStats& operator=(const PassStats&) = delete;

    // Needs a current context; finds which queries it offers.
    void init();
    bool countsFragments() const { return fragments_; }
    bool timesPasses() const { return timer_; }

    void beginFrame();
    // Around the draws of one pass; a pass may come several times a frame.
    void begin(Pass pass);
    void end();
    // One draw call of the open pass.
    void draw(std::int64_t triangles);
    // Waits for the frame's queries and adds them up.
    void endFrame();
    const std::array<PassCounts, kPassCount>& frame() const { return frame_; }

private:
    struct Open {
        Pass pass;
        GLuint fragments = 0, time = 0;
    };
    GLuint take();

    bool fragments_ = false, timer_ = false;
    bool open_ = false;
    Pass current_ = Pass::Opaque;
    std::vector<GLuint> pool_;
    std::size_t used_ = 0;
    std::vector<Open> pending_;
    std::array<PassCounts, kPassCount> frame_{};
};

} // namespace engine::backend
