#pragma once
// A depth map of the scene seen from the sun.

#include "engine/backend/render/CameraView.h"

#include <GLES3/gl3.h>
#include <glm/glm.hpp>
#include <string>

namespace engine::backend {

class ShadowMap {
public:
    ~ShadowMap();
    // Makes (or makes again, at a new size) the depth target.
    bool init(int resolution, std::string& error);

    // World -> light clip space for an orthographic view of the sun over a
    // sphere, its origin snapped to whole texels so shadows hold still.
    struct Fit {
        glm::mat4 lightMatrix{1.0f};
        float texelWorld = 0.05f; // metres per texel
        int resolution = 0;       // texels across
        // fitView only: the sun's view and the box in it (x, y) with its depth range.
        glm::mat4 sunView{1.0f};
        glm::vec2 boxLo{0.0f}, boxHi{0.0f};
        float zNear = 0, zFar = 0;
    };
    static Fit fitSphere(glm::vec3 centre, float radius, glm::vec3 towardSun, int resolution);
    // The part of the camera's view nearer than `distance`, boxed tightly
    // in the sun's view with edges on a `step` metre grid: the result stays
    // the same while the camera moves within a step.
    static Fit fitView(const CameraView& view, float distance, glm::vec3 towardSun, int resolution, float step);
    // Only the part of that view at or above `floor` (the lowest surface in
    // view: nothing below it can be seen), grown so that all of it keeps
    // clear of the map's faded rim. A camera looking down at the ground
    // sees no farther than where its top edge meets it, so this box is
    // often half as wide as fitView's or less.
    static Fit fitSeen(const CameraView& view, float distance, float floor, glm::vec3 towardSun, int resolution, float step);
    // The same box cut down to a map of `resolution` texels at the same
    // texel size, over casters whose footprints in the sun's view lie
    // within `lo`..`hi` (x, y of `view.sunView`), with them clear of the
    // map's faded rim; its edges stay on the `step` grid. False when they
    // do not fit: the shadows are the same, for less memory.
    static bool narrow(Fit& view, glm::vec2 lo, glm::vec2 hi, int resolution, float step);

    void begin(); // binds and clears the depth target
    GLuint texture() const { return texture_; }
    int resolution() const { return resolution_; }

private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int resolution_ = 0;
};

} // namespace engine::backend
