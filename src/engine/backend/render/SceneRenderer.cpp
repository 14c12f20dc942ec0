#include "engine/backend/render/SceneRenderer.h"

#include "engine/backend/render/MeshBuilder.h"
#include "engine/backend/render/PassStats.h"
#include "engine/backend/render/SceneShaders.h"
#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ToneMap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::backend {
namespace {

using namespace shaders;

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Solid meshes, into a shadow map or the frame: depth tested and written,
// nothing blended, back faces culled, `frontFace` winding in front.
void solidState(GLenum frontFace) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(frontFace);
}

// See-through drawing over the solid: blended by alpha, depth tested (as
// the solid pass left it) but not written; back faces culled or not.
void blendedState(bool cullBackFaces) {
    if (cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

// The six planes of a clip-space box, for sphere tests.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool holds(glm::vec3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

} // namespace

SceneRenderer::SceneRenderer() = default;

const std::vector<ProgramSource>& SceneRenderer::programs() {
    static const std::vector<ProgramSource> all = [] {
        std::vector<ProgramSource> v{kLitProgram, kDepthProgram, kSkyProgram, kFlatProgram, kParticleProgram};
        const int first = litFormIndex(1, false, false, false); // kLitProgram, listed above
        for (int form = 0; form < kLitForms; ++form)
            if (form != first) v.push_back(litProgramAt(form));
        return v;
    }();
    return all;
}

SceneRenderer::~SceneRenderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleQuad_) glDeleteBuffers(1, &particleQuad_);
    if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
}

bool SceneRenderer::init(std::string& error) {
    // The flat program (the reference renderer) and the particles' are built
    // when first drawn: each linked program holds some 0.4 MB of the
    // driver's, and most screens need neither.
    // The lit form of the chosen shadow taps by day is built now, the others
    // (wet, lamplight) when first drawn with: each linked form holds driver
    // memory of its own.
    // Without the textures the game still draws, in plain colours.
    if (std::string why; !surfaces_.init(why)) Log::error("renderer: " + why + "; surfaces are drawn in plain colours");
    const bool textured = settings_.textures && surfaces_.made();
    baseForm_ = static_cast<std::size_t>(litFormIndex(settings_.shadowTaps, false, false, textured));
    if (!lit_[baseForm_].build(litProgram(settings_.shadowTaps, false, false, textured), error, programs_)) return false;
    baseTextured_ = textured;
    if (!depth_.build(kDepthProgram, error, programs_)) return false;
    if (!sky_.build(kSkyProgram, error, programs_)) return false;
    if (settings_.shadows && !stillShadow_.init(settings_.shadowResolution, error)) return false;
    if (settings_.shadows && !movingShadow_.init(settings_.movingShadowResolution, error)) return false;
    for (std::size_t k = 0; k < kMeshKindCount; ++k)
        for (std::size_t d = 0; d < 2; ++d)
            meshes_[k][d] = MeshBuilder::build(static_cast<MeshKind>(k), d == 0 ? MeshDetail::Full : MeshDetail::Low);

    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec4) * (a - 1)));
    }
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

void SceneRenderer::drawSky(const glm::mat4& viewProjection, bool resetsDepth) {
    sky_.use();
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(light_.horizon));
    glUniform3fv(sky_.uniform("uZenith"), 1, glm::value_ptr(light_.zenith));
    glUniform3fv(sky_.uniform("uTowardSun"), 1, glm::value_ptr(light_.towardSun));
    glUniform3fv(sky_.uniform("uSunColor"), 1, glm::value_ptr(light_.sunColor));
    glUniform4f(sky_.uniform("uSkyLook"), std::clamp(light_.clouds, 0.0f, 1.0f), std::clamp(light_.sunDisc, 0.0f, 1.0f), 0, 0);
    glUniform1f(sky_.uniform("uExposure"), light_.exposure);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(resetsDepth ? GL_ALWAYS : GL_LEQUAL);
    glDepthMask(resetsDepth ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    if (stats_) stats_->draw(1);
}

void SceneRenderer::chooseLight() {
    if (list_.hasLight) {
        light_ = list_.light;
    } else {
        // No light in the scene (the menu's showroom, a test scene): a
        // clear day under a sky that shows the camera's background.
        light_ = LightSet{};
        const glm::vec3 background = rgb(view_.background);
        light_.zenith = tonemap::fromScreen(background * glm::vec3(0.78f, 0.86f, 0.95f), light_.exposure);
        light_.horizon = tonemap::fromScreen(glm::mix(background, glm::vec3(0.94f, 0.96f, 0.98f), 0.6f), light_.exposure);
    }
    const float len = glm::length(light_.towardSun);
    light_.towardSun = len > 1e-6f ? light_.towardSun / len : glm::vec3(0, 1, 0);
}

void SceneRenderer::chooseLamps() {
    lampCount_ = 0;
    lamps_ = {};
    blobOn_ = false;
    // The contact blob nearest the middle of the view.
    const glm::vec3 look = view_.position + view_.forward * 8.0f;
    float nearestBlob = 1e30f;
    for (const BlobInstance& b : list_.blobs) {
        const float d = glm::length(b.centre - glm::vec2(look.x, look.z));
        if (d < nearestBlob && b.strength > 0.0f) {
            nearestBlob = d;
            blob_ = b;
            blobOn_ = true;
        }
    }
    if (light_.lamps <= 0.0f || settings_.reference || settings_.pointLights <= 0) return;
    // Street lamps nearest where the view looks, then up to two headlights.
    std::vector<std::pair<float, const LampInstance*>> points;
    std::vector<std::pair<float, const LampInstance*>> spots;
    for (const LampInstance& l : list_.lamps) {
        const float d = glm::length(l.position - look);
        (l.cosCone < -0.5f ? points : spots).push_back({d, &l});
    }
    auto nearestFirst = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(points.begin(), points.end(), nearestFirst);
    std::sort(spots.begin(), spots.end(), nearestFirst);
    const std::size_t pointMax = static_cast<std::size_t>(std::min(settings_.pointLights, 4));
    auto take = [&](const LampInstance& l) {
        LampInstance lit = l;
        lit.color *= light_.lamps;
        lamps_[static_cast<std::size_t>(lampCount_++)] = lit;
    };
    for (std::size_t i = 0; i < points.size() && i < pointMax; ++i) take(*points[i].second);
    for (std::size_t i = 0; i < spots.size() && i < 2; ++i) take(*spots[i].second);
}

GlProgram& SceneRenderer::litFor(bool& lamps, bool& textured) {
    const int taps = settings_.shadowTaps;
    const bool wet = light_.wet > 0.0f;
    const bool wantLamps = lampCount_ > 0;
    // Without the textures, a form without their fetch: on a software
    // rasteriser a skipped fetch still costs.
    const bool tex = settings_.textures && surfaces_.made();
    // The wanted form, then the same without lamps, then without the wet;
    // the form built at start when none of those can be built.
    for (int step = 0; step < 3; ++step) {
        const bool w = wet && step < 2, l = wantLamps && step < 1;
        const auto i = static_cast<std::size_t>(litFormIndex(taps, w, l, tex));
        if (builtOnce(lit_[i], litFailed_[i], litProgram(taps, w, l, tex))) {
            lamps = l;
            textured = tex;
            return lit_[i];
        }
    }
    lamps = false;
    textured = baseTextured_;
    return lit_[baseForm_];
}

void SceneRenderer::setLitUniforms(GlProgram& program, const glm::mat4& viewProjection, bool lamps, bool textured) {
    const ShadowState& shadow = shadow_;
    const LightSet& l = light_;
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(program.uniform("uStillLight"), 1, GL_FALSE, glm::value_ptr(shadow.still.lightMatrix));
    glUniformMatrix4fv(program.uniform("uMovingLight"), 1, GL_FALSE, glm::value_ptr(shadow.moving.lightMatrix));
    glUniform4f(program.uniform("uShadowParams"), shadow.stillOn ? 1.0f : 0.0f, shadow.still.texelWorld * 1.5f,
                shadow.movingOn ? 1.0f : 0.0f, shadow.moving.texelWorld * 1.5f);
    // The soft taps spread over `shadowSoftness` texels of each map.
    const auto spread = [&](const ShadowMap& map) {
        return map.resolution() > 0 ? std::max(l.shadowSoftness, 0.0f) / static_cast<float>(map.resolution()) : 0.0f;
    };
    glUniform4f(program.uniform("uShadowSoft"), 0, spread(stillShadow_), spread(movingShadow_), 0);
    glUniform3fv(program.uniform("uEye"), 1, glm::value_ptr(view_.position));
    glUniform3fv(program.uniform("uTowardSun"), 1, glm::value_ptr(l.towardSun));
    glUniform3fv(program.uniform("uSunColor"), 1, glm::value_ptr(l.sunColor));
    glUniform3fv(program.uniform("uSkyLight"), 1, glm::value_ptr(l.skyLight));
    glUniform3fv(program.uniform("uGroundLight"), 1, glm::value_ptr(l.groundLight));
    glUniform3fv(program.uniform("uZenith"), 1, glm::value_ptr(l.zenith));
    glUniform3fv(program.uniform("uHorizon"), 1, glm::value_ptr(l.horizon));
    glUniform1f(program.uniform("uExposure"), l.exposure);
    // The fog as shown: the horizon's colour, warmed toward the sun.
    const glm::vec3 fog = tonemap::toScreen(l.horizon, l.exposure);
    const glm::vec3 fogSun = tonemap::toScreen(l.horizon + l.sunColor * (0.25f * l.sunDisc), l.exposure);
    glUniform3fv(program.uniform("uFogColor"), 1, glm::value_ptr(fog));
    glUniform3fv(program.uniform("uFogSunColor"), 1, glm::value_ptr(fogSun));
    glUniform2f(program.uniform("uFog"), settings_.fogStart, settings_.fogEnd);
    const glm::vec3 mirrored = tonemap::toScreen(glm::mix(l.horizon, l.zenith, 0.3f), l.exposure);
    glUniform4f(program.uniform("uWet"), std::clamp(l.wet, 0.0f, 1.0f), mirrored.r, mirrored.g, mirrored.b);
    const BlobInstance& b = blob_;
    glUniform4f(program.uniform("uBlobA"), b.centre.x, b.centre.y, b.across.x, b.across.y);
    glUniform4f(program.uniform("uBlobB"), b.along.x, b.along.y, blobOn_ ? b.strength : 0.0f, b.ground);
    if (lamps) {
        std::array<glm::vec4, 6> place{}, colour{};
        std::array<glm::vec3, 6> aim{};
        for (std::size_t i = 0; i < lamps_.size(); ++i) {
            place[i] = glm::vec4(lamps_[i].position, lamps_[i].range);
            colour[i] = glm::vec4(lamps_[i].color, lamps_[i].cosCone);
            aim[i] = lamps_[i].direction;
        }
        glUniform4fv(program.uniform("uLampPlace"), 6, glm::value_ptr(place[0]));
        glUniform4fv(program.uniform("uLampColor"), 6, glm::value_ptr(colour[0]));
        glUniform3fv(program.uniform("uLampAim"), 6, glm::value_ptr(aim[0]));
        glUniform1i(program.uniform("uLampCount"), lampCount_);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stillShadow_.texture());
    glUniform1i(program.uniform("uStillShadow"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, movingShadow_.texture());
    glUniform1i(program.uniform("uMovingShadow"), 1);
    if (textured) {
        surfaces_.setAnisotropy(settings_.anisotropy);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.texture());
        glUniform1i(program.uniform("uSurfaces"), 2);
    }
    glActiveTexture(GL_TEXTURE0);
}

const MeshData& SceneRenderer::meshOf(std::size_t kind, const MeshInstance& m, int detail) {
    if (kind != static_cast<std::size_t>(MeshKind::Shaped) || !m.shape) return meshes_[kind][detail];
    // Built the first time a shape is drawn; as many as there are distinct shapes.
    auto [it, added] = shapes_.try_emplace(m.shape->key());
    if (added) it->second = {MeshBuilder::shape(*m.shape, MeshDetail::Full), MeshBuilder::shape(*m.shape, MeshDetail::Low)};
    return it->second[detail];
}

bool SceneRenderer::builtOnce(GlProgram& program, bool& failed, const ProgramSource& source) {
    if (program.id() || failed) return program.id() != 0;
    std::string error;
    if (program.build(source, error, programs_)) return true;
    failed = true; // one message, not one a frame
    Log::error("renderer: " + error + "; what it draws is left out");
    return false;
}

void SceneRenderer::drawParticles(const CameraView& view, const glm::mat4& projection) {
    if (list_.particles.empty()) return;
    if (!builtOnce(particles_, particlesFailed_, kParticleProgram)) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Fresh storage each frame: the last frame may still be reading the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.particles.size() * sizeof(ParticleInstance)),
                 list_.particles.data(), GL_STREAM_DRAW);
    particles_.use();
    glUniformMatrix4fv(particles_.uniform("uView"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(particles_.uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    blendedState(false); // a sprite faces the eye both ways
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list_.particles.size()));
    ++drawCalls_;
    if (stats_) stats_->draw(2 * static_cast<std::int64_t>(list_.particles.size()));
}

void SceneRenderer::drawBatch(MeshBatch& batch) {
    if (batch.instanceCount() == 0) return;
    batch.draw();
    ++drawCalls_;
    if (stats_) stats_->draw(static_cast<std::int64_t>(batch.indexCount() / 3));
}

ShadowMap::Fit SceneRenderer::fitStill(const CameraView& view, const ShadowMap::Fit& whole, float step) {
    // Texels as fine as `whole`'s, a map twice as wide over the whole near view.
    const int resolution = stillShadow_.resolution();
    const float finest = whole.texelWorld * 1.0001f;
    // Nothing below the lowest surface in view can be seen; a 1 m grid keeps
    // that steady while meshes come into view and leave it.
    const Frustum inView(view.projection * view.view);
    float floor = 1e30f;
    auto lowest = [&](const MeshInstance& m) {
        if (!inView.holds(m.centre(), m.radius)) return;
        const float half = 0.5f * (std::abs(m.model[0].y) + std::abs(m.model[1].y) + std::abs(m.model[2].y));
        floor = std::min(floor, m.model[3].y - half); // its unit cube's lowest corner
    };
    for (const KindList& kind : list_.opaque) {
        for (const MeshInstance& m : kind.casters) lowest(m);
        for (const MeshInstance& m : kind.others) lowest(m);
    }
    for (const auto& t : list_.transparent) lowest(t.instance);
    floor = floor < 1e29f ? std::floor(floor) : -1e30f;
    ShadowMap::Fit seen = ShadowMap::fitSeen(view, settings_.shadowDistance, floor, light_.towardSun, resolution, step);
    if (seen.texelWorld <= finest) return seen;

    // Still casters gathered in a corner of the view (the menu's lot): the
    // whole view's box cut down round them.
    const Frustum inWhole(whole.lightMatrix);
    glm::vec2 footLo(1e30f), footHi(-1e30f);
    for (const KindList& kind : list_.opaque)
        for (const MeshInstance& m : kind.casters)
            if (m.still > 0.5f && inWhole.holds(m.centre(), m.radius)) {
                const glm::vec2 c(whole.sunView * glm::vec4(m.centre(), 1.0f));
                footLo = glm::min(footLo, c - glm::vec2(m.radius));
                footHi = glm::max(footHi, c + glm::vec2(m.radius));
            }
    ShadowMap::Fit narrowed = whole;
    if (ShadowMap::narrow(narrowed, footLo, footHi, resolution, step)) return narrowed;

    // More is seen than the map holds at those texels: the nearer part,
    // the far one fading out.
    for (float distance = settings_.shadowDistance - step; distance >= step; distance -= step) {
        seen = ShadowMap::fitSeen(view, distance, floor, light_.towardSun, resolution, step);
        if (seen.texelWorld <= finest) break;
    }
    return seen;
}

SceneRenderer::ShadowState SceneRenderer::drawShadows(const CameraView& view) {
    ShadowState state;
    if (!settings_.shadows || settings_.reference || list_.casterCount() == 0) return state;
    if (stats_) stats_->begin(Pass::Shadow);
    auto begin = [](ShadowMap& map) {
        map.begin();
        // The light's view does not mirror: front faces stay counter-clockwise.
        solidState(GL_CCW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
    };
    auto end = [] {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };

    // The still map covers what can be seen of the near view on a coarse
    // grid, so it is drawn again only when that moves on by a step or a
    // still caster changes; a parked scene costs nothing.
    constexpr float step = 4.0f;
    const ShadowMap::Fit whole =
        ShadowMap::fitView(view, settings_.shadowDistance, light_.towardSun, 2 * stillShadow_.resolution(), step);
    const float radius = whole.texelWorld * static_cast<float>(whole.resolution) * 0.5f;
    state.still = fitStill(view, whole, step);
    const Frustum inWhole(whole.lightMatrix), inStill(state.still.lightMatrix);
    stillBatch_.clear();
    movingBatch_.clear();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t k = 0; k < kMeshKindCount; ++k)
        for (const MeshInstance& m : list_.opaque[k].casters) {
            if (m.still > 0.5f) {
                if (inStill.holds(m.centre(), m.radius)) stillBatch_.add(meshOf(k, m, 1), m);
            } else if (inWhole.holds(m.centre(), m.radius)) {
                movingBatch_.add(meshOf(k, m, 1), m);
                lo = glm::min(lo, m.centre() - glm::vec3(m.radius));
                hi = glm::max(hi, m.centre() + glm::vec3(m.radius));
            }
        }
    state.stillOn = stillBatch_.instanceCount() > 0 && stillShadow_.resolution() > 0;
    const bool stillChanged = stillBatch_.build();
    if (state.stillOn && (stillChanged || !stillValid_ || state.still.lightMatrix != stillMatrix_)) {
        begin(stillShadow_);
        depth_.use();
        glUniformMatrix4fv(depth_.uniform("uLight"), 1, GL_FALSE, glm::value_ptr(state.still.lightMatrix));
        drawBatch(stillBatch_);
        end();
        stillMatrix_ = state.still.lightMatrix;
        stillValid_ = true;
        ++stillRedraws_;
    }

    // Moving casters (the car) every frame, in a map fitted tightly round them.
    state.movingOn = movingBatch_.instanceCount() > 0;
    if (state.movingOn) {
        const glm::vec3 c = (lo + hi) * 0.5f;
        const float r = std::min(std::ceil(glm::length(hi - lo) * 0.5f + 0.5f), radius);
        state.moving = ShadowMap::fitSphere(c, r, light_.towardSun, movingShadow_.resolution());
        // Drawn again only when they moved (or changed): a car waiting at
        // the start costs no shadow pass.
        const bool movingChanged = movingBatch_.build();
        if (movingChanged || !movingValid_ || state.moving.lightMatrix != movingMatrix_) {
            begin(movingShadow_);
            depth_.use();
            glUniformMatrix4fv(depth_.uniform("uLight"), 1, GL_FALSE, glm::value_ptr(state.moving.lightMatrix));
            drawBatch(movingBatch_);
            end();
            movingMatrix_ = state.moving.lightMatrix;
            movingValid_ = true;
        }
    }
    if (stats_) stats_->end();
    return state;
}

void SceneRenderer::render(Engine& engine, int width, int height) {
    prepare(engine, width, height);
    draw({0, 0, width, height}, false);
}

Damage SceneRenderer::prepare(Engine& engine, int width, int height) {
    drawCalls_ = 0;
    width_ = width;
    height_ = height;
    if (!ready_ || width <= 0 || height <= 0) return {};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    view_ = CameraView::of(CameraView::pick(engine), aspect);
    const CameraView& view = view_;
    list_.collect(engine, view);
    chooseLight();
    chooseLamps();

    const glm::mat4 viewProjection = view.projection * view.view;
    const Frustum inView(viewProjection);
    // Pixels per metre at one metre away: an object's size on screen picks its detail.
    const float pixelScale = view.orthographic
                                 ? static_cast<float>(height) * 0.5f / view.orthographicSize
                                 : static_cast<float>(height) * 0.5f / std::tan(glm::radians(view.fieldOfView) * 0.5f);
    const int stillRedrawsBefore = stillRedraws_;
    shadow_ = drawShadows(view);

    // What the camera sees, nearest first so hidden fragments fail the depth
    // test before shading; planes last, small ones (markings) before the
    // large ones under them (the ground).
    order_.clear();
    for (std::size_t k = 0; k < kMeshKindCount; ++k) {
        const bool plane = k == static_cast<std::size_t>(MeshKind::Plane);
        for (const auto* v : {&list_.opaque[k].casters, &list_.opaque[k].others})
            for (const MeshInstance& m : *v) {
                if (!inView.holds(m.centre(), m.radius)) continue;
                const glm::vec3 d = m.centre() - view.position;
                const float distance2 = glm::dot(d, d);
                const float onScreen = view.orthographic ? m.radius * pixelScale
                                                         : m.radius * pixelScale / std::sqrt(std::max(distance2, 1e-4f));
                const MeshData& mesh = meshOf(k, m, onScreen >= settings_.lowDetailPixels ? 0 : 1);
                const float key = plane ? 1e30f + glm::length(glm::vec3(m.model[0])) * glm::length(glm::vec3(m.model[2]))
                                        : distance2;
                order_.push_back({key, &mesh, &m});
            }
    }
    std::sort(order_.begin(), order_.end(), [](const Drawn& a, const Drawn& b) { return a.key < b.key; });
    opaqueBatch_.clear();
    for (const Drawn& d : order_) opaqueBatch_.add(*d.mesh, *d.instance);
    transparentBatch_.clear();
    for (const auto& t : list_.transparent)
        if (inView.holds(t.instance.centre(), t.instance.radius))
            transparentBatch_.add(meshOf(static_cast<std::size_t>(t.kind), t.instance, 0), t.instance);

    // The whole view changes with the camera, the window, the light or a
    // redrawn map of still shadows; otherwise only what moved or changed.
    std::uint64_t key = hashBytes(&view.view, sizeof view.view);
    key = hashBytes(&view.projection, sizeof view.projection, key);
    key = hashBytes(&view.background, sizeof view.background, key);
    key = hashBytes(&settings_, sizeof settings_, key);
    key = hashBytes(&light_, offsetof(LightSet, night), key);
    key ^= light_.night ? 0x9e3779b97f4a7c15ull : 0;
    // Lamps light much of the ground: one that moves (a headlight) changes all of it.
    key = hashBytes(lamps_.data(), sizeof(LampInstance) * static_cast<std::size_t>(lampCount_), key);
    const int size[2] = {width, height};
    key = hashBytes(size, sizeof size, key);
    const bool everything = key != lastViewKey_ || stillRedraws_ != stillRedrawsBefore;
    lastViewKey_ = key;
    markDamage(shadow_, width, height);
    return damage_.update(marks_, everything);
}

void SceneRenderer::markDamage(const ShadowState& shadow, int width, int height) {
    const glm::mat4 viewProjection = view_.projection * view_.view;
    const Frustum inView(viewProjection);
    const PixelBox whole{0, 0, width, height};
    // The screen box of points; all of it when one is behind the eye.
    auto boxOf = [&](const glm::vec3* points, int n) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < n; ++i) {
            const glm::vec4 p = viewProjection * glm::vec4(points[i], 1.0f);
            if (p.w <= 1e-3f) return whole;
            lo = glm::min(lo, glm::vec2(p) / p.w);
            hi = glm::max(hi, glm::vec2(p) / p.w);
        }
        const auto px = [&](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
        return PixelBox{static_cast<int>(std::floor(px(lo.x, width))), static_cast<int>(std::floor(px(lo.y, height))),
                        static_cast<int>(std::ceil(px(hi.x, width))), static_cast<int>(std::ceil(px(hi.y, height)))}
            .grown(2)
            .clipped(width, height);
    };
    // A mesh fills its unit cube, so the cube's corners bound it on screen;
    // when it casts a moving shadow, so do those corners carried along the
    // sun's rays down to the ground (or below the mesh, if it stands lower).
    const glm::vec3 sun = glm::normalize(light_.towardSun);
    const std::uint64_t movingFit = hashBytes(&shadow.moving.lightMatrix, sizeof shadow.moving.lightMatrix);
    auto mark = [&](const MeshInstance& m, std::uint64_t kind, bool caster) {
        DamageMark d;
        d.hash = hashBytes(&m, offsetof(MeshInstance, still), kind);
        d.hash = hashBytes(&m.shape, sizeof m.shape, d.hash);
        const bool moving = caster && shadow.movingOn && m.still < 0.5f;
        if (moving) d.hash ^= movingFit;
        const bool seen = inView.holds(m.centre(), m.radius);
        const bool shadowSeen = moving && sun.y > 0.05f;
        if (seen || shadowSeen) {
            glm::vec3 points[16];
            float lowest = 0.0f;
            for (int i = 0; i < 8; ++i) {
                points[i] = glm::vec3(m.model * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1));
                lowest = std::min(lowest, points[i].y);
            }
            int n = 8;
            if (shadowSeen) {
                for (int i = 0; i < 8; ++i) {
                    const float along = std::min((points[i].y - lowest) / sun.y, settings_.shadowDistance);
                    points[n++] = points[i] - sun * along;
                }
            }
            d.box = boxOf(points, n);
        }
        marks_.push_back(d);
    };
    marks_.clear();
    for (std::size_t k = 0; k < kMeshKindCount; ++k) {
        for (const MeshInstance& m : list_.opaque[k].casters) mark(m, k, true);
        for (const MeshInstance& m : list_.opaque[k].others) mark(m, k + 100, false);
    }
    for (const auto& t : list_.transparent) mark(t.instance, 200 + static_cast<std::uint64_t>(t.kind), false);
    // The particles as one mark: they come and go every frame.
    DamageMark particles;
    for (const ParticleInstance& p : list_.particles) {
        particles.hash = hashBytes(&p, sizeof p, particles.hash);
        const glm::vec3 c(p.positionSize);
        const float r = p.positionSize.w * 0.75f;
        const glm::vec3 corners[2] = {c - glm::vec3(r), c + glm::vec3(r)};
        glm::vec3 cube[8];
        for (int i = 0; i < 8; ++i)
            cube[i] = {corners[i & 1].x, corners[(i >> 1) & 1].y, corners[(i >> 2) & 1].z};
        particles.box = particles.box.united(boxOf(cube, 8));
    }
    marks_.push_back(particles);
    // The contact blob: its patch of ground, wherever the car takes it.
    DamageMark blob;
    if (blobOn_) {
        blob.hash = hashBytes(&blob_, sizeof blob_, 77);
        // The patch reaches 1.3 half sizes out along each axis.
        const glm::vec2 x = blob_.across / glm::dot(blob_.across, blob_.across) * 1.3f;
        const glm::vec2 z = blob_.along / glm::dot(blob_.along, blob_.along) * 1.3f;
        glm::vec3 corners[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = blob_.centre + x * (i & 1 ? 1.0f : -1.0f) + z * (i & 2 ? 1.0f : -1.0f);
            corners[i] = {p.x, blob_.ground, p.y};
        }
        blob.box = boxOf(corners, 4);
    }
    marks_.push_back(blob);
}

bool SceneRenderer::setShadowResolutions(int still, int moving, std::string& error) {
    if (still == settings_.shadowResolution && moving == settings_.movingShadowResolution) return true;
    settings_.shadowResolution = still;
    settings_.movingShadowResolution = moving;
    if (!ready_ || !settings_.shadows) return true;
    stillValid_ = movingValid_ = false;
    return stillShadow_.init(still, error) && movingShadow_.init(moving, error);
}

void SceneRenderer::draw(const PixelBox& region, bool upsideDown, glm::ivec2 into) {
    if (!ready_ || width_ <= 0 || height_ <= 0 || region.empty()) return;
    const int width = into.x > 0 ? into.x : width_, height = into.y > 0 ? into.y : height_;
    const CameraView& view = view_;
    // Upside down, a flip after the projection; it mirrors the winding too.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, upsideDown ? -1.0f : 1.0f, 1.0f));
    const glm::mat4 projection = flip * view.projection;
    const glm::mat4 viewProjection = projection * view.view;

    // Main pass. The scissor test is on for whole frames too: llvmpipe
    // compiles its pipelines for each state, and one set is 3.5 MB less.
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    const int y0 = upsideDown ? height - region.y1 : region.y0;
    glScissor(region.x0, y0, region.x1 - region.x0, region.y1 - region.y0);
    glDepthMask(GL_TRUE);
    const glm::vec3 background = rgb(view.background);
    // Mesa clears part of a frame by drawing a quad with shaders of its
    // own, which llvmpipe compiles and keeps (about 1 MB). A part of a frame
    // gets the sky first instead, which writes the far plane's depth as the
    // clear would; a whole frame is cleared, and its sky comes last.
    const bool whole = region.x0 <= 0 && region.y0 <= 0 && region.x1 >= width && region.y1 >= height;
    const bool skyFirst = !settings_.reference && !whole;
    if (settings_.reference) {
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (whole) {
        // The sky fills every pixel the meshes leave: clearing the colour
        // first would be a pass over the whole frame that nobody sees.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        if (stats_) stats_->begin(Pass::Sky);
        drawSky(viewProjection, true);
    }

    solidState(upsideDown ? GL_CCW : GL_CW); // the view mirrors (see CameraView)
    bool byLamps = false, textured = false;
    GlProgram& meshes = settings_.reference ? flat_ : litFor(byLamps, textured);
    const bool meshesReady = !settings_.reference || builtOnce(flat_, flatFailed_, kFlatProgram);
    meshes.use();
    if (settings_.reference)
        glUniformMatrix4fv(meshes.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    else
        setLitUniforms(meshes, viewProjection, byLamps, textured);
    if (stats_) stats_->begin(Pass::Opaque);
    if (meshesReady) drawBatch(opaqueBatch_);
    // The sky after the solid meshes: it fills only what they left empty.
    if (!settings_.reference && !skyFirst) {
        if (stats_) stats_->begin(Pass::Sky);
        drawSky(viewProjection);
    }

    if (meshesReady && transparentBatch_.instanceCount() > 0) {
        if (stats_) stats_->begin(Pass::Transparent);
        meshes.use();
        blendedState(true);
        drawBatch(transparentBatch_);
    }
    if (stats_ && !list_.particles.empty()) stats_->begin(Pass::Particles);
    drawParticles(view, projection);
    if (stats_) stats_->end();

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
}

} // namespace engine::backend
