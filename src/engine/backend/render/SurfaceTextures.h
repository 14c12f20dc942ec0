#pragma once
// The surfaces' textures, made by our own code when the renderer starts:
// small tiling layers of one texture array (asphalt, worn paint, kerb
// stones, grass, hedge, concrete, rust, container ribs, cone stripes), the
// same bytes on every machine (integer arithmetic only, no libm).
//
// A texel does not carry a colour of its own; it says how to change the
// material's colour, so one layer serves every paint of a prop:
//   R  brightness, 128 leaves it as it is (0..255 is 0..2 times)
//   G  white paint over it (cone stripes, bay lines), 0 none .. 255 all
//   B  rust or grime over it, toward a fixed brown
//   A  wet: how much of a puddle stands there (the wet asphalt only)

#include <cstdint>
#include <string>
#include <vector>

namespace engine::backend {

struct SurfaceLayer {
    const char* name; // what Material::texture names
    // Metres per repeat along the surface, laid out from the world position
    // (the ground, walls, boxes); 0 takes the mesh's own 0..1 coordinates
    // once round (cones, posts).
    float metres;
};

class SurfaceTextures {
public:
    static constexpr int kSize = 128; // texels across a layer
    static constexpr int kLevels = 8; // 128 down to 1

    static const std::vector<SurfaceLayer>& layers();
    // The layer a material names; -1 for none (an empty name) or a name no
    // layer has.
    static int layerOf(const std::string& name);
    // One layer with its mipmaps, RGBA8, largest first (each level half the
    // last, down to 1x1).
    static std::vector<std::vector<std::uint8_t>> build(int layer);
};

} // namespace engine::backend
