#pragma once
// The generated surface layers (SurfaceTextures) as one mipmapped GL
// texture array, trilinear, and anisotropic where asked and the driver
// offers it (EXT_texture_filter_anisotropic, WebGL 2's too).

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
    // Samples along a slant (1 is none): `wanted`, up to what the driver
    // offers. On llvmpipe each costs about as much as the plain fetch.
    void setAnisotropy(float wanted);
    float anisotropy() const { return anisotropy_; }

private:
    GLuint texture_ = 0;
    float limit_ = 1.0f; // the driver's most; 1 when it offers none
    float anisotropy_ = 1.0f;
};

} // namespace engine::backend
