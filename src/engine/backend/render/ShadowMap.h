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
    bool init(int resolution, std::string& error);

    // World -> light clip space for an orthographic view of the sun over a
    // sphere, its origin snapped to whole texels so shadows hold still.
    struct Fit {
        glm::mat4 lightMatrix{1.0f};
        float texelWorld = 0.05f; // metres per texel
    };
    static Fit fitSphere(glm::vec3 centre, float radius, glm::vec3 towardSun, int resolution);
    // The part of the camera's view nearer than `distance`, boxed tightly
    // in the sun's view with edges on a `step` metre grid: the result stays
    // the same while the camera moves within a step.
    static Fit fitView(const CameraView& view, float distance, glm::vec3 towardSun, int resolution, float step);

    void begin(); // binds and clears the depth target
    GLuint texture() const { return texture_; }
    int resolution() const { return resolution_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int resolution_ = 0;
};

} // namespace engine::backend
