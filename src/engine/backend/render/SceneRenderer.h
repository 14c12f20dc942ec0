#pragma once
// Draws the 3D part of a frame: the solid meshes merged into one draw, lit
// by the scene's light (engine/render/SceneLight.h: the sun, the sky and
// ground ambient, lamps at night) with soft shadows, a contact blob under
// the car and fog, then the sky with its sun and clouds where nothing was
// drawn, see-through meshes and particle billboards.
//
// Shadows come from two maps: still casters in a cached map over the part
// of the near view that can be seen (drawn again only when that moves on by
// a grid step or a still caster changes), moving casters (the car) in a
// small map whenever they move.

#include "engine/backend/render/CameraView.h"
#include "engine/backend/render/Damage.h"
#include "engine/backend/render/DamageTracker.h"
#include "engine/backend/render/GlProgram.h"
#include "engine/backend/render/MeshBatch.h"
#include "engine/backend/render/MeshData.h"
#include "engine/backend/render/RenderList.h"
#include "engine/backend/render/SceneShaders.h"
#include "engine/backend/render/ShadowMap.h"
#include "engine/backend/render/SurfaceAtlas.h"

#include <GLES3/gl3.h>
#include <array>
#include <unordered_map>
#include <vector>
#include <string>

namespace engine {
class Engine;
}

namespace engine::backend {

class PassStats;
class ProgramCache;

struct RenderSettings {
    float shadowDistance = 60.0f;
    // Still casters, cached. Its texels are never coarser than those of a
    // map twice as wide over the whole near view: where what is seen needs
    // more, the map covers less of it and the far part fades out.
    int shadowResolution = 1024;
    int movingShadowResolution = 512;  // moving casters, every frame
    float fogStart = 70.0f;
    float fogEnd = 260.0f;
    bool shadows = true;
    // The generated surface textures; off, every mesh is its plain colour
    // (the cheapest setting).
    bool textures = true;
    // Their samples along a slant (4 keeps the far ground sharp), where the
    // driver offers it; 1 is plain trilinear. On llvmpipe each sample costs
    // about a fetch over the whole ground, so it is for the costliest setting.
    float anisotropy = 1.0f;
    // Filtered taps of the shadow maps a pixel: 4 on each map soften the
    // edges over a few texels; 2 on the still map and 1 on the moving one
    // (the car's, finer, mostly contact) soften them about as much as the
    // frame allows at its old cost; 1 on each is the cheapest.
    int shadowTaps = 2;
    // Street lamps lighting the ground at once when the scene's light has
    // them on (the nearest the view, 0 .. 4); a car's two headlights come
    // on top unless this is 0.
    int pointLights = 4;
    // Objects smaller than this radius on screen (pixels) use low detail.
    float lowDetailPixels = 28.0f;
    // The minimal renderer benchmarks compare against: every mesh in its
    // flat colour, no light, shadows, fog or sky (the background colour).
    bool reference = false;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL ES 3 context. False with `error` when a shader or
    // the shadow target cannot be made.
    bool init(std::string& error);
    // Every program it may draw with, those built when first needed too.
    static const std::vector<ProgramSource>& programs();
    // A whole frame: prepare() then draw() of every pixel.
    void render(Engine& engine, int width, int height);

    // Gathers the frame, draws the shadow maps and says which pixels differ
    // from the last prepared frame (a moved camera or a redrawn map of
    // still shadows: all of them).
    Damage prepare(Engine& engine, int width, int height);
    // Draws the prepared frame into the bound framebuffer, only inside
    // `region` (GL window pixels), upside down for a FrameTarget; the
    // scissor test is left off. `into`: the framebuffer's size when it is
    // not the prepared one (a scaled scene target; `region` in its pixels).
    void draw(const PixelBox& region, bool upsideDown = false, glm::ivec2 into = {0, 0});
    // Makes the shadow maps these sizes (a changed Graphics setting); they
    // are drawn again at the next frame. False with `error` when GL refuses.
    bool setShadowResolutions(int still, int moving, std::string& error);
    // Forgets what was on screen: the next prepare() damages everything.
    void forgetFrame() { damage_.reset(); }

    // Change before init() (shadows, resolutions, shadow taps) or between frames.
    RenderSettings& settings() { return settings_; }
    // Draw calls of the last frame, shadow passes included.
    int drawCalls() const { return drawCalls_; }
    // Per pass counts of the last frame, when a PassStats is attached.
    void setStats(PassStats* stats) { stats_ = stats; }
    // Where the linked programs are kept between runs (before init()).
    void setProgramCache(ProgramCache* programs) { programs_ = programs; }
    // How many times the cached map of still casters has been drawn.
    int stillShadowRedraws() const { return stillRedraws_; }
    // Texels across the map of still casters, and metres per texel of its
    // last fit.
    int stillShadowResolution() const { return stillShadow_.resolution(); }
    float stillShadowTexel() const { return shadow_.still.texelWorld; }
    // The light of the last prepared frame, and how many lamps (street
    // lamps and headlights) lit it.
    const LightSet& light() const { return light_; }
    int lampsLit() const { return lampCount_; }

private:
    struct Drawn {
        float key;
        const MeshData* mesh;
        const MeshInstance* instance;
    };
    struct ShadowState {
        ShadowMap::Fit still, moving;
        bool stillOn = false, movingOn = false;
    };
    ShadowState drawShadows(const CameraView& view);
    ShadowMap::Fit fitStill(const CameraView& view, const ShadowMap::Fit& whole, float step);
    void markDamage(const ShadowState& shadow, int width, int height);
    void drawBatch(MeshBatch& batch);
    // The fixed kind's mesh, or the instance's shape built (once) at `detail` (0 full, 1 low).
    const MeshData& meshOf(std::size_t kind, const MeshInstance& m, int detail);
    // `resetsDepth`: drawn first over the whole region, writing the far
    // plane's depth as it goes, in place of a depth clear.
    void drawSky(const glm::mat4& viewProjection, bool resetsDepth = false);
    void chooseLight();
    void chooseLamps();
    void setLitUniforms(GlProgram& program, const glm::mat4& viewProjection, bool lamps, bool textured);
    // The lit program's form for the frame's light and settings (built on
    // first use; the plain one when a form cannot be built).
    GlProgram& litFor(bool& lamps, bool& textured);
    void drawParticles(const CameraView& view, const glm::mat4& projection);
    // Builds `program` on its first use; false (logged once) when it cannot be.
    bool builtOnce(GlProgram& program, bool& failed, const ProgramSource& source);

    RenderSettings settings_;
    RenderList list_;
    std::vector<Drawn> order_;
    std::array<std::array<MeshData, 2>, kMeshKindCount> meshes_{}; // full, low detail
    std::unordered_map<std::uint64_t, std::array<MeshData, 2>> shapes_; // by MeshShape::key()
    MeshBatch opaqueBatch_{MeshBatch::Layout::Lit};
    MeshBatch transparentBatch_{MeshBatch::Layout::Lit};
    MeshBatch stillBatch_{MeshBatch::Layout::PositionOnly};
    MeshBatch movingBatch_{MeshBatch::Layout::PositionOnly};
    std::array<GlProgram, shaders::kLitForms> lit_;
    std::array<bool, shaders::kLitForms> litFailed_{};
    std::size_t baseForm_ = 0; // built by init()
    bool baseTextured_ = false;
    GlProgram flat_, depth_, sky_, particles_;
    ProgramCache* programs_ = nullptr;
    bool flatFailed_ = false, particlesFailed_ = false;
    LightSet light_;
    int lampCount_ = 0;
    std::array<LampInstance, 6> lamps_{};
    BlobInstance blob_{};
    bool blobOn_ = false;
    ShadowMap stillShadow_, movingShadow_;
    SurfaceAtlas surfaces_;
    glm::mat4 stillMatrix_{1.0f}, movingMatrix_{1.0f};
    bool stillValid_ = false, movingValid_ = false;
    int stillRedraws_ = 0;
    GLuint skyVao_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    int drawCalls_ = 0;
    bool ready_ = false;
    // The prepared frame.
    CameraView view_;
    ShadowState shadow_;
    int width_ = 0, height_ = 0;
    // What was on screen, to find what changed.
    DamageTracker damage_;
    std::vector<DamageMark> marks_;
    std::uint64_t lastViewKey_ = 0;
    PassStats* stats_ = nullptr;
};

} // namespace engine::backend
