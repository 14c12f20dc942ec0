/*
 * Turns the live scenes into the flat lists one frame is drawn from. SceneRenderer's prepare calls
 * collect once it has the camera view; the light, lamp, shadow and batch steps that follow read
 * the lists, so they have to be filled first. One walk over objects and components sorts meshes
 * into casters, others and see-through ones, and gathers lamps, blobs, particles and one light. A
 * motion record per renderer outlives the frame and decides which meshes count as still.
 */
#include "engine/backend/render/RenderList.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/backend/render/CameraView.h"
#include "engine/backend/render/SurfaceTextures.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ContactBlob.h"
#include "engine/render/LampLight.h"
#include "engine/render/SceneLight.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::backend {
namespace {

// Stands in for a renderer with no material. Its alpha of 1 sends the mesh to the opaque lists,
// and its empty texture name skips the layer lookup.
const Material& fallbackMaterial() {
    static const Material grey{"(none)", Color{0.6f, 0.6f, 0.6f, 1.0f}, 0.2f, false, 0.0f, ""};
    return grey;
}

} // namespace

// Empties the frame's lists but leaves motion_, unknownTextures_ and frame_ alone: stillness is
// counted across frames, and a missing texture is reported once, not every frame.
void RenderList::clear() {
    for (auto& b : opaque) {
        b.casters.clear();
        b.others.clear();
    }
    transparent.clear();
    particles.clear();
    lamps.clear();
    blobs.clear();
    hasLight = false;
    light = LightSet{};
}

std::size_t RenderList::meshCount() const {
    std::size_t n = transparent.size();
    for (const auto& b : opaque) n += b.size();
    return n;
}

// Counts still and moving casters alike, before any culling; drawShadows returns early when this
// is zero.
std::size_t RenderList::casterCount() const {
    std::size_t n = 0;
    for (const auto& b : opaque) n += b.casters.size();
    return n;
}

void RenderList::collect(Engine& engine, const CameraView& view) {
    clear();
    // Stamps the motion records. The sweep runs on multiples of 120, so a record last seen in
    // frame 1 survives frame 120 (age 119) and goes at frame 240.
    ++frame_;
    // Forget renderers not seen for a while (destroyed or hidden).
    if (frame_ % 120 == 0) std::erase_if(motion_, [&](const auto& e) { return frame_ - e.second.seen > 120; });
    int lightPriority = 0;
    engine.forEachLiveScene([&](Scene& scene) {
        for (const auto& object : scene.objects()) {
            if (object->destroying() || !object->activeInHierarchy()) continue;
            // The world matrix is worked out at most once per object, and only when a mesh or lamp
            // asks for it.
            bool haveWorld = false;
            glm::mat4 world(1.0f);
            for (const auto& component : object->components()) {
                if (!component->enabled()) continue;
                if (const auto* r = dynamic_cast<const MeshRenderer*>(component.get())) {
                    if (!haveWorld) {
                        world = object->transform().worldMatrix();
                        haveWorld = true;
                    }
                    const Material& m = r->material ? *r->material : fallbackMaterial();
                    const auto kind = static_cast<std::size_t>(r->mesh);
                    // Keeps the index into opaque within its array; a fully clear material draws
                    // nothing, so it is dropped here too.
                    if (kind >= kMeshKindCount || m.color.a <= 0.0f) continue;
                    if (r->mesh == MeshKind::Shaped && !r->shape) continue;
                    // Only shape has a default value, so every other field must be set below:
                    // instances are compared and hashed by their bytes, and an unset one would
                    // look like a change.
                    MeshInstance inst;
                    // A borrowed pointer: the list does not keep the shape alive.
                    inst.shape = r->mesh == MeshKind::Shaped ? r->shape.get() : nullptr;
                    inst.model = glm::scale(glm::translate(world, r->offset), r->size);
                    // The inverse transpose keeps normals perpendicular to surfaces under uneven
                    // scaling, where the model matrix itself would tilt them.
                    const glm::mat3 linear(inst.model);
                    // A flattened object (a zero scale) keeps plain normals.
                    inst.normal = std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : glm::mat3(1.0f);
                    const glm::vec3 c0(inst.model[0]), c1(inst.model[1]), c2(inst.model[2]);
                    inst.color = {m.color.r, m.color.g, m.color.b, m.color.a};
                    inst.shininess = std::clamp(m.shininess, 0.0f, 1.0f);
                    inst.unlit = m.unlit ? 1.0f : 0.0f;
                    inst.texture = -1.0f;
                    inst.tile = 0.0f;
                    if (!m.texture.empty()) {
                        const int layer = SurfaceTextures::layerOf(m.texture);
                        if (layer >= 0) {
                            inst.texture = static_cast<float>(layer);
                            inst.tile = SurfaceTextures::layers()[static_cast<std::size_t>(layer)].metres;
                        } else if (unknownTextures_.insert(m.texture).second) {
                            Log::error("renderer: material \"" + m.name + "\" wears the texture \"" + m.texture +
                                       "\", which no surface layer has; it is drawn in its plain colour");
                        }
                    }
                    inst.reflect = std::clamp(m.reflect, 0.0f, 1.0f);
                    // Half the diagonal of the scaled unit cube: perpendicular axes of 2, 3 and 6
                    // give 0.5 * sqrt(49) = 3.5.
                    inst.radius = 0.5f * std::sqrt(glm::dot(c0, c0) + glm::dot(c1, c1) + glm::dot(c2, c2));
                    // New renderers count as still until they move.
                    auto [it, added] = motion_.try_emplace(r, Motion{inst.model, kStillFrames, frame_});
                    Motion& motion = it->second;
                    if (!added) {
                        // Any difference in the matrix restarts the count, so a mesh that moved is
                        // still again after 30 unchanged frames.
                        if (motion.model != inst.model) {
                            motion.model = inst.model;
                            motion.stillFrames = 0;
                        } else if (motion.stillFrames < kStillFrames) {
                            ++motion.stillFrames;
                        }
                        motion.seen = frame_;
                    }
                    inst.still = motion.stillFrames >= kStillFrames ? 1.0f : 0.0f;
                    if (m.color.a < 0.999f) {
                        // Measured to the mesh's origin, not its nearest surface.
                        const float d = glm::length(glm::vec3(inst.model[3]) - view.position);
                        transparent.push_back({r->mesh, inst, d});
                    } else if (r->castsShadow && r->mesh != MeshKind::Plane) {
                        // Flat planes (ground, markings) cast nothing worth the fill.
                        opaque[kind].casters.push_back(inst);
                    } else {
                        opaque[kind].others.push_back(inst);
                    }
                } else if (const auto* l = dynamic_cast<const SceneLight*>(component.get())) {
                    // The first light is taken whatever its priority, even a negative one; on a
                    // tie the one met first stays.
                    if (!hasLight || l->priority > lightPriority) {
                        hasLight = true;
                        light = l->light;
                        lightPriority = l->priority;
                    }
                } else if (const auto* lamp = dynamic_cast<const LampLight*>(component.get())) {
                    if (!haveWorld) {
                        world = object->transform().worldMatrix();
                        haveWorld = true;
                    }
                    LampInstance li;
                    li.position = glm::vec3(world * glm::vec4(lamp->offset, 1.0f));
                    const glm::vec3 ahead(world[2]);
                    li.direction = glm::dot(ahead, ahead) > 1e-12f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
                    li.color = {lamp->color.r, lamp->color.g, lamp->color.b};
                    li.range = std::max(lamp->range, 0.1f);
                    // A cone of 0 gives -1, which chooseLamps reads as a point lamp. The cap at 89
                    // degrees keeps a spot's cosine above zero, clear of its -0.5 divide.
                    li.cosCone = lamp->coneDegrees > 0.0f ? std::cos(glm::radians(std::min(lamp->coneDegrees, 89.0f))) : -1.0f;
                    lamps.push_back(li);
                } else if (const auto* b = dynamic_cast<const ContactBlob*>(component.get())) {
                    const Transform& t = object->transform();
                    const glm::vec3 at = t.position();
                    glm::vec3 x = t.rotation() * glm::vec3(1, 0, 0), z = t.rotation() * glm::vec3(0, 0, 1);
                    // Flattens the axes onto the ground; one that pointed nearly straight up has
                    // almost no length left and could not be normalised.
                    x.y = z.y = 0.0f;
                    if (glm::dot(x, x) < 1e-6f || glm::dot(z, z) < 1e-6f) continue; // on its side: no patch
                    BlobInstance bi;
                    bi.centre = {at.x, at.z};
                    // Direction over half size, so an offset's dot product with it reaches 1 at
                    // the patch's edge: a half size of 2 gives length 0.5, and 2 * 0.5 = 1. The
                    // 0.05 floor avoids dividing by zero.
                    bi.across = glm::vec2(glm::normalize(x).x, glm::normalize(x).z) / std::max(b->halfSize.x, 0.05f);
                    bi.along = glm::vec2(glm::normalize(z).x, glm::normalize(z).z) / std::max(b->halfSize.y, 0.05f);
                    bi.strength = std::clamp(b->strength, 0.0f, 1.0f);
                    bi.ground = 0.0f;
                    blobs.push_back(bi);
                } else if (const auto* p = dynamic_cast<const ParticleEffect*>(component.get())) {
                    std::size_t index = 0;
                    for (const auto& q : p->particles()) {
                        const float life = q.life > 0 ? q.life : 1.0f;
                        const float t = std::clamp(q.age / life, 0.0f, 1.0f);
                        // Full strength for the first 70 % of its life, then a straight fade to
                        // nothing: at t = 0.85 it is 1 - 0.15 / 0.3 = 0.5.
                        const float fade = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
                        // The index varies speed and starting angle so neighbours do not turn in
                        // step: particle 7 at age 2 has 2 * (2 + 2) + 7 * 1.7 = 19.9 radians.
                        const float spin = q.age * (2.0f + static_cast<float>(index % 5)) + static_cast<float>(index) * 1.7f;
                        particles.push_back({{q.position, q.size}, {q.color.r, q.color.g, q.color.b, q.color.a * fade}, {spin, 0, 0, 0}});
                        ++index;
                    }
                }
            }
        }
    });
    // Blended meshes do not write depth, so the farther must come before the nearer; prepare fills
    // its batch in this order.
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentInstance& a, const TransparentInstance& b) { return a.distance > b.distance; });
}

} // namespace engine::backend
