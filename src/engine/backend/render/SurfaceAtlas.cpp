/*
 * Uploads the generated surface layers, with mipmaps computed on the CPU, into one immutable
 * texture array and sets how it is sampled. init fills the array layer by layer and level by
 * level, then asks the driver for its anisotropy limit. setAnisotropy works within that limit and
 * does nothing until init has made a texture. A GL context must be current throughout, also when
 * an object holding a texture is destroyed.
 */
#include "engine/backend/render/SurfaceAtlas.h"

#include "engine/backend/render/SurfaceTextures.h"

#include <algorithm>
#include <cstring>

namespace engine::backend {
namespace {

// From EXT_texture_filter_anisotropic (also WebGL 2's).
constexpr GLenum kMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;

bool offersAnisotropy() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            e && (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 || std::strcmp(e, "EXT_texture_filter_anisotropic") == 0))
            return true;
    return false;
}

} // namespace

SurfaceAtlas::~SurfaceAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool SurfaceAtlas::init(std::string& error) {
    const auto layers = static_cast<GLsizei>(SurfaceTextures::layers().size());
    constexpr int size = SurfaceTextures::kSize;
    // Errors left by earlier GL calls are drained first, so the check at the end reports only what
    // happened here.
    while (glGetError() != GL_NO_ERROR) {}
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, SurfaceTextures::kLevels, GL_RGBA8, size, size, layers);
    for (GLsizei layer = 0; layer < layers; ++layer) {
        const auto levels = SurfaceTextures::build(layer);
        for (std::size_t level = 0; level < levels.size(); ++level) {
            // Matches the storage level for level: 128 at level 0, 32 at level 2, 1 at level 7.
            const int s = std::max(1, size >> level);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(level), 0, 0, layer, s, s, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            levels[level].data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (offersAnisotropy()) {
        GLfloat limit = 1.0f;
        glGetFloatv(kMaxAnisotropyLimit, &limit);
        limit_ = std::max(limit, 1.0f);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "the surface textures cannot be made (GL error " + std::to_string(e) + ")";
        glDeleteTextures(1, &texture_);
        // Back to 0, so made() answers false and the destructor deletes nothing.
        texture_ = 0;
        return false;
    }
    return true;
}

void SurfaceAtlas::setAnisotropy(float wanted) {
    // Without the extension limit_ stays 1, so a wanted 16 becomes 1, equals the starting value
    // and returns before the extension's enum reaches GL.
    const float a = std::clamp(wanted, 1.0f, limit_);
    if (!texture_ || a == anisotropy_) return;
    anisotropy_ = a;
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexParameterf(GL_TEXTURE_2D_ARRAY, kMaxAnisotropy, a);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

} // namespace engine::backend
