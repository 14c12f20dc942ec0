#pragma once
// The generated surface layers (SurfaceTextures) as one mipmapped GL
// texture array, filtered anisotropically where the driver offers it.

#include <GLES3/gl3.h>
#include <string>

namespace engine::backend {

class SurfaceAtlas {
public:
    SurfaceAtlas() = default;
    ~SurfaceAtlas();
    SurfaceAtlas(const SurfaceAtlas&) = delete;
    SurfaceAtlas& operator=(const SurfaceAtlas&) = delete;

    // Makes and uploads every layer. Needs a current GL ES 3 context; false
    // with `error` when the driver refuses the texture.
    bool init(std::string& error);
    bool made() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    // The anisotropy it filters with (1 when the driver offers none).
    float anisotropy() const { return anisotropy_; }

private:
    GLuint texture_ = 0;
    float anisotropy_ = 1.0f;
};

} // namespace engine::backend
