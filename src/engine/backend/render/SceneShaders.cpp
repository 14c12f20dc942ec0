/*
 * Puts together the GLSL of the 3D passes and hands each program out as a name, a vertex text and
 * a fragment text. The lit meshes share one vertex and one fragment body with #ifdef sections:
 * litForm puts the #version and defines in front, litForms keeps the 24 results, and litFormIndex
 * gives a setting's place among them. The vertex body works out a face's colour in shadow and in
 * the sun; the fragment body mixes the two by the shadow maps, then adds contact, texture, lamps,
 * wet ground and fog. The other passes are fixed texts.
 */
#include "engine/backend/render/SceneShaders.h"

#include <array>
#include <string>

namespace engine::backend::shaders {
namespace {

// The output end of every lit colour, shared by the meshes and the sky: a
// filmic curve (a fitted ACES, exposure first), then sRGB's encoding, its
// power curve fitted by three square roots (within half a step of 255 of
// the exact one, and much cheaper than pow() on a software rasteriser).
// engine/render/ToneMap.h holds the exact curves for the C++ side.
#define BAYPARK_OUTPUT                                                                  \
    "vec3 filmic(vec3 x) {\n"                                                           \
    "    x *= uExposure;\n"                                                             \
    "    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n" \
    "}\n"                                                                               \
    "vec3 encodeSrgb(vec3 c) {\n"                                                       \
    "    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);\n"                           \
    "    vec3 high = 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;\n"         \
    "    return mix(high, c * 12.92, vec3(lessThanEqual(c, vec3(0.0031308))));\n"       \
    "}\n"                                                                               \
    "vec3 toScreen(vec3 linear) { return encodeSrgb(filmic(linear)); }\n"

// Light that is the same over a flat face is worked out here, per vertex,
// and handed on flat (the last vertex of a triangle gives it): the sun,
// the sky and ground ambient, the highlight and the sky's reflection. The
// fragment shader is left the shadow lookup, the contact blob and the fog.
// By day the two colours a face can take, in the sun and in shadow, leave
// here already tone mapped; by lamplight (LAMPS) they stay linear, since
// the lamps add light per pixel before the tone map.
const char* const kLitVertexBody = R"(
layout(location = 0) in vec4 aPositionLook; // world position; -1 unlit, else how much it mirrors the sky
layout(location = 1) in vec4 aNormalShine;  // normal scaled by its contact shade, shininess
layout(location = 2) in vec4 aColor;        // the material colour as shown (sRGB)
#ifdef SURFACES
layout(location = 3) in vec4 aSurface;      // texture coordinates, surface layer (-1 none), slow variation
out vec4 vSurface;
flat out vec3 vBase; // the material colour the texture changes
#endif
uniform mat4 uViewProjection;
uniform mat4 uStillLight;
uniform mat4 uMovingLight;
uniform vec4 uShadowParams; // still on, still offset, moving on, moving offset
uniform vec3 uEye;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uExposure;
uniform vec4 uBlobA; // contact blob: centre x, z, its across axis over the half width (x, z)
uniform vec4 uBlobB; // its along axis over the half length (x, z), strength, ground height
flat out vec3 vShade;  // the face in shadow
flat out vec3 vSunlit; // the face in the sun
flat out vec4 vLook;   // alpha, 1 when the face is turned to the sun, 1 when it is ground, 0
#ifdef LAMPS
flat out vec4 vAlbedo; // linear albedo, 1 when lamps light it
flat out vec3 vNormal;
#endif
out vec3 vWorld;
out vec3 vStill;
out vec3 vMoving;
out vec2 vBlob; // in the blob's own units: inside the unit square under the car
)"
BAYPARK_OUTPUT
R"(
vec3 decodeSrgb(vec3 c) {
    return mix(pow((c + 0.055) / 1.055, vec3(2.4)), c / 12.92, vec3(lessThanEqual(c, vec3(0.04045))));
}
vec3 skyAlong(vec3 d) {
    float up = sqrt(clamp(d.y, 0.0, 1.0));
    vec3 below = mix(uGroundLight, uHorizon, 0.35);
    return d.y >= 0.0 ? mix(uHorizon, uZenith, up) : mix(uHorizon, below, clamp(-d.y * 4.0, 0.0, 1.0));
}
void main() {
    vec3 world = aPositionLook.xyz;
    vWorld = world;
    float ao = length(aNormalShine.xyz);
    vec3 n = aNormalShine.xyz / max(ao, 1e-4);
    vStill = (uStillLight * vec4(world + n * uShadowParams.y, 1.0)).xyz * 0.5 + 0.5;
    vMoving = (uMovingLight * vec4(world + n * uShadowParams.w, 1.0)).xyz * 0.5 + 0.5;
    vBlob = vec2(dot(world.xz - uBlobA.xy, uBlobA.zw), dot(world.xz - uBlobA.xy, uBlobB.xy));
    gl_Position = uViewProjection * vec4(world, 1.0);
    float ground = n.y > 0.95 && world.y < uBlobB.w + 0.15 ? 1.0 : 0.0;
#ifdef LAMPS
    vNormal = n;
#endif
#ifdef SURFACES
    vSurface = aSurface;
    vBase = aColor.rgb;
#endif
    if (aPositionLook.w < -0.5) {
        // Markings and glowing lights: the colour as authored, no light.
#ifdef LAMPS
        vShade = decodeSrgb(aColor.rgb);
        vAlbedo = vec4(0.0);
#else
        vShade = aColor.rgb;
#endif
        vSunlit = vShade;
        vLook = vec4(aColor.a, 0.0, ground, 0.0);
        return;
    }
    vec3 albedo = decodeSrgb(aColor.rgb);
    float mirror = aPositionLook.w;
    float shine = aNormalShine.w;
    vec3 toEye = normalize(uEye - world);
    float facing = max(dot(n, toEye), 0.0);
    // Hemisphere ambient: the sky from above, the ground's bounce from below.
    vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5) * ao;
    float lambert = max(dot(n, uTowardSun), 0.0);
    // Glass (near 1) is mostly mirror; paint's clear coat (a quarter) keeps
    // its colour and mirrors the sky only dimly.
    float mirrorSky = mirror * mirror;
    vec3 diffuse = albedo * (1.0 - 0.5 * mirrorSky);
    vec3 shade = diffuse * ambient;
    // The sky mirrored in glass and clear-coat, more at a glancing look.
    if (mirror > 0.0) {
        float f = 1.0 - facing;
        float f2 = f * f;
        float fresnel = 0.08 + 0.92 * f2 * f2 * f;
        shade += skyAlong(reflect(-toEye, n)) * mirrorSky * mix(0.35, 1.0, fresnel) * ao;
    }
    vec3 sun = diffuse * uSunColor * (lambert * mix(1.0, ao, 0.5));
    if (lambert > 0.0 && (shine > 0.0 || mirror > 0.0)) {
        vec3 halfway = normalize(uTowardSun + toEye);
        float h = max(dot(n, halfway), 0.0);
        float h4 = h * h; h4 *= h4;
        float h16 = h4 * h4; h16 *= h16;
        float h64 = h16 * h16; h64 *= h64;
        float h256 = h64 * h64; h256 *= h256;
        sun += uSunColor * (mix(h16, h64, shine) * shine * 0.6 * lambert);
        sun += uSunColor * (h256 * mirror * 2.5); // the clear coat's sharp white highlight
    }
#ifdef LAMPS
    vShade = shade;
    vSunlit = shade + sun;
    vAlbedo = vec4(albedo, 1.0);
#else
    vShade = toScreen(shade);
    vSunlit = toScreen(shade + sun);
#endif
    vLook = vec4(aColor.a, lambert > 0.0 ? 1.0 : 0.0, ground, 0.0);
}
)";

// Fog comes first, since a pixel past its end needs nothing else. The still map is looked up next,
// and the moving map only where the still one leaves some sun; the smaller answer wins, so
// overlapping shadows do not darken twice. visibility() fades a map out near its rim: at p.x =
// 0.96875 the edge is 0.9375 and outside is 0.9375 * 8 - 7 = 0.5, half the shadow. Without LAMPS
// the face colours arrive encoded for the screen, so contact and tint multiply encoded values;
// with LAMPS they multiply linear ones, and toScreen follows once the lamps are added.
const char* const kLitFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
flat in vec3 vShade;
flat in vec3 vSunlit;
flat in vec4 vLook;
#ifdef LAMPS
flat in vec4 vAlbedo;
flat in vec3 vNormal;
uniform vec4 uLampPlace[LAMPS]; // position, range
uniform vec4 uLampColor[LAMPS]; // colour, cosine of the cone (-1 all round)
uniform vec3 uLampAim[LAMPS];
uniform int uLampCount;
#endif
in vec3 vWorld;
in vec3 vStill;
in vec3 vMoving;
in vec2 vBlob;
uniform vec3 uEye;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uFogColor;    // the horizon's colour as shown
uniform vec3 uFogSunColor; // the same toward the sun
uniform vec2 uFog;
uniform float uExposure;
uniform vec4 uBlobB;
uniform vec4 uWet; // wetness, then the sky's colour as a wet ground mirrors it (as shown)
// Still casters in a cached map; moving ones in a small map of their own.
uniform vec4 uShadowParams; // still on, still offset, moving on, moving offset
uniform vec4 uShadowSoft;   // 0, the soft taps' offset in the still map, in the moving map, 0
uniform sampler2DShadow uStillShadow;
uniform sampler2DShadow uMovingShadow;
#ifdef SURFACES
precision mediump sampler2DArray;
uniform sampler2DArray uSurfaces;
in vec4 vSurface;
flat in vec3 vBase;
#endif
out vec4 fragColor;
)"
BAYPARK_OUTPUT
R"(
// Each tap is filtered (the sampler compares four texels and blends them);
// more taps round it soften the edge over a few texels while a contact,
// where the caster meets the ground, stays sharp. The ground, shaded on
// every pixel, pays for each tap (and a software rasteriser runs both
// sides of a branch), so the count is fixed when the program is built
// (shadowTaps): SHADOW_TAPS 2 puts two on the still map and one on the
// moving one (the car's, finer and mostly contact), 4 four on each.
float tapped(sampler2DShadow map, vec3 p, float spread, int taps) {
    if (taps <= 0) return 1.0; // no shadows: the fetch folds away
    if (taps >= 4) {
        vec2 a = vec2(0.4, 1.0) * spread, b = vec2(1.0, -0.4) * spread;
        return (texture(map, vec3(p.xy + a, p.z)) + texture(map, vec3(p.xy - a, p.z)) +
                texture(map, vec3(p.xy + b, p.z)) + texture(map, vec3(p.xy - b, p.z))) * 0.25;
    }
    if (taps >= 2) {
        vec2 a = vec2(0.7, 0.7) * spread;
        return (texture(map, vec3(p.xy + a, p.z)) + texture(map, vec3(p.xy - a, p.z))) * 0.5;
    }
    return texture(map, p);
}
float visibility(sampler2DShadow map, vec3 p, float spread, int taps) {
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    float outside = clamp(max(edge.x, edge.y) * 8.0 - 7.0, 0.0, 1.0);
    if (outside >= 1.0 || p.z >= 1.0) return 1.0;
    return mix(tapped(map, p, spread, taps), 1.0, outside);
}

// What the surface's texture makes of the face's lit colour, as a factor
// on it (one fetch: brightness, white paint, rust, puddles; see
// SurfaceTextures) and, on the ground and walls, a slow change of tone over
// tens of metres so that the repeats do not show. The light was worked out
// per vertex from the material's own colour; the texture's change to that
// colour is carried over as a ratio. `wet`: how much of a puddle stands there.
vec3 surfaceTint(out float wet) {
    wet = 0.0;
#ifdef SURFACES
    // Fetched before the test of the layer: a fetch needs its neighbours'
    // coordinates, which a branch that differs between them would lose.
    vec4 t = texture(uSurfaces, vSurface.xyz);
    if (vSurface.z < -0.5) return vec3(1.0);
    vec3 base = max(vBase, vec3(0.03));
    vec3 c = mix(mix(base, vec3(0.36, 0.21, 0.11), t.b), vec3(0.93, 0.93, 0.90), t.g);
    float slow = sin(vWorld.x * 0.071 + sin(vWorld.z * 0.053) * 2.1) * sin(vWorld.z * 0.087 + vWorld.x * 0.031);
    wet = t.a * clamp(0.6 + slow * 1.2, 0.0, 1.0);
    return c / base * (t.r * 2.0) * (1.0 + slow * 0.09 * vSurface.w) * (1.0 - 0.45 * wet);
#else
    return vec3(1.0);
#endif
}

void main() {
    vec3 toFrag = vWorld - uEye;
    float distance = length(toFrag);
    // Past the end of the fog only the fog shows: no light to work out.
    float fog = clamp((distance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    // The fog takes the sky's colour near the horizon, warmer toward the sun.
    float towardSun = max(dot(toFrag / max(distance, 1e-4), uTowardSun), 0.0);
    towardSun *= towardSun; towardSun *= towardSun;
    vec3 fogColor = mix(uFogColor, uFogSunColor, towardSun);
    if (fog >= 1.0) {
        fragColor = vec4(fogColor, vLook.x);
        return;
    }
    float v = 0.0;
    if (vLook.y > 0.5) {
        v = 1.0;
        // The tap counts are constants: the unused arms fold away when built.
        if (uShadowParams.x > 0.5) v = visibility(uStillShadow, vStill, uShadowSoft.y, SHADOW_TAPS);
        if (uShadowParams.z > 0.5 && v > 0.0)
            v = min(v, visibility(uMovingShadow, vMoving, uShadowSoft.z, SHADOW_TAPS >= 4 ? 4 : SHADOW_TAPS >= 1 ? 1 : 0));
    }
    // Contact: a soft dark blob on the ground under the car.
    float contact = 1.0;
    if (uBlobB.z > 0.0 && vLook.z > 0.5) {
        vec2 q = max(abs(vBlob) - 0.55, 0.0) / 0.75;
        contact = 1.0 - uBlobB.z * clamp(1.0 - dot(q, q), 0.0, 1.0);
    }
    float puddle;
    vec3 tint = surfaceTint(puddle);
#ifdef LAMPS
    vec3 lit = mix(vShade, vSunlit, v) * contact * (tint * tint); // linear here: the ratio squared
    if (vAlbedo.w > 0.5) {
        vec3 lamps = vec3(0.0);
        for (int i = 0; i < LAMPS; ++i) {
            if (i >= uLampCount) break;
            vec3 l = uLampPlace[i].xyz - vWorld;
            float d2 = dot(l, l);
            float r = uLampPlace[i].w;
            float fall = max(1.0 - d2 / (r * r), 0.0);
            vec3 dir = l * inversesqrt(max(d2, 1e-4));
            float cone = uLampColor[i].w;
            float spot = cone < -0.5 ? 1.0 : smoothstep(cone, mix(cone, 1.0, 0.35), dot(-dir, uLampAim[i]));
            lamps += uLampColor[i].rgb * (fall * fall * spot * max(dot(vNormal, dir), 0.0));
        }
        lit += vAlbedo.rgb * lamps;
    }
    vec3 color = toScreen(lit);
#else
    vec3 color = mix(vShade, vSunlit, v) * contact * tint;
#endif
#ifdef WET
    // A wet ground mirrors the sky, most at a glancing look.
    if (vLook.z > 0.5) {
        float glance = 1.0 - clamp(-toFrag.y / max(distance, 1e-4), 0.0, 1.0);
        float g2 = glance * glance;
        // Wet asphalt is darker, and mirrors the sky at a glancing look.
        // Puddles stand wetter than the rest and mirror more of it.
        float wetness = clamp(uWet.x + puddle, 0.0, 1.0);
        color *= 1.0 - 0.3 * uWet.x;
        color = mix(color, uWet.yzw, wetness * (0.04 + 0.55 * g2 * g2));
    }
#endif
    fragColor = vec4(mix(color, fogColor, fog * fog * (3.0 - 2.0 * fog)), vLook.x);
}
)";

// The lit program's forms, each built when first drawn with.
struct LitForm {
    // Owned strings, because the texts are joined at run time. sourceOf points into them, so they
    // must not change once litForms has handed them out.
    std::string name, vertex, fragment;
};

// Builds one form by joining text; nothing is compiled here. The same defines go in front of both
// bodies so that the outputs of the vertex stage match the inputs of the fragment stage: with
// SURFACES or LAMPS set for one stage alone, the fragment shader could read inputs that nothing
// writes, and the link would fail. The name is built alongside and differs for every form: 4 taps,
// lamps and textured give "lit textured meshes by lamplight, 4 shadow taps".
LitForm litForm(int taps, bool wet, bool lamps, bool textured) {
    // GLSL ES takes #version only at the very start of the text, so it leads and the defines
    // follow. SHADOW_TAPS is defined even when it is 0, because the fragment body uses it as a
    // number in expressions and not in an #ifdef.
    std::string defines = "#version 300 es\n#define SHADOW_TAPS " + std::to_string(taps) + "\n";
    std::string name = textured ? "lit textured meshes" : "lit meshes";
    // Adds the attribute at location 3, the texture array and the tint taken from it. A mesh drawn
    // with such a form has to supply aSurface; a layer of -1 there leaves the face untextured.
    if (textured) defines += "#define SURFACES\n";
    if (lamps) name += " by lamplight";
    // LAMPS is both a switch and a size: it turns the lamp code on, sets the length of the three
    // lamp uniform arrays and bounds the loop over them. uLampCount ends the loop sooner, so with
    // a count of 2 it breaks at i = 2 and the other four entries are not read.
    if (lamps) defines += "#define LAMPS 6\n";
    // One tap is the plain case and adds nothing to the name; none and more than one are both
    // spelled out, so the tap counts stay apart by name.
    if (taps > 1) name += ", " + std::to_string(taps) + " shadow taps";
    if (taps == 0) name += ", no shadows";
    // Read by the fragment body alone, where it darkens ground faces and mixes in the sky's
    // colour. At full wetness the share of sky is 0.04 looking straight down (glance 0) and 0.04 +
    // 0.55 = 0.59 along the ground (glance 1).
    if (wet) {
        defines += "#define WET\n";
        name += ", wet";
    }
    return {name, defines + kLitVertexBody, defines + kLitFragmentBody};
}

// In litFormIndex's order.
const std::array<LitForm, kLitForms>& litForms() {
    // The texts of all the forms are joined once, on the first call, and live until the program
    // ends, which keeps the pointers taken by sourceOf good. Being local to the function, the
    // array is also ready when kLitProgram asks for it during static initialisation, whatever else
    // has been set up by then.
    static const std::array<LitForm, kLitForms> forms = [] {
        std::array<LitForm, kLitForms> f;
        for (bool textured : {false, true})
            for (int taps : {0, 1, 2, 4})
                for (int look = 0; look < 3; ++look)
                    f[static_cast<std::size_t>(litFormIndex(taps, look == 1, look == 2, textured))] =
                        litForm(taps, look == 1, look == 2, textured);
        // Every slot is filled by now: 2 surface choices x 4 tap counts x 3 looks = 24, and
        // litFormIndex gives each combination a slot of its own. A new tap count or look has to be
        // added to these loops, to litFormIndex and to kLitForms together, or slots would stay
        // empty or be written twice.
        return f;
    }();
    return forms;
}

// The pointers lead into f's own strings, so they hold only while f lives unchanged. Pass an entry
// of litForms(), never a temporary LitForm.
ProgramSource sourceOf(const LitForm& f) { return {f.name.c_str(), f.vertex.c_str(), f.fragment.c_str()}; }

// The reference renderer: each face in its material's colour, nothing else.
const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionUnlit;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPositionUnlit.xyz, 1.0);
}
)";

// Writes the colour just as it came in, with no light, tone map or fog. Since vColor is flat, a
// triangle takes the colour of its last vertex with no blending across it.
const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Needs nothing but the position, at the same location 0 as in the lit meshes. uLight has to be
// the matrix the lit program later gets for that map (uStillLight or uMovingLight), or its lookups
// would land on the wrong texels. The offset along the normal is applied at the lookup, in the lit
// vertex body, and not to the casters drawn here.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLight;
void main() {
    gl_Position = uLight * vec4(aPosition, 1.0);
}
)";

// Empty on purpose: the depth is written from gl_Position without any shader code, and a shadow
// map's framebuffer has no colour to write. The stage must still be there, as an OpenGL ES program
// does not link without a fragment shader.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle that covers the whole screen, made from gl_VertexID with no vertex buffer: ids 0, 1
// and 2 give (-1, -1), (3, -1) and (-1, 3). Each corner is taken back to the world on the near and
// the far plane, and the difference is the direction of view, left unnormalised so that it
// interpolates correctly. The depth comes out as exactly 1, so over a buffer cleared to 1 the sky
// shows only if the depth test accepts equal values.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane: drawn only where nothing else is
}
)";

// Works in linear light until toScreen at the end. The cloud cover is found before the sun is
// drawn because it hides the disc; the glow goes in before the clouds are mixed over it, the disc
// after them. The noise weights add up to 1 (0.55 + 0.3 + 0.15), so n stays within 0..1 and clouds
// = 0.5 begins to cover at n = 0.5 and is full at 0.9. Adding 0.12 to d.y keeps the division
// finite at the horizon, where the cover fades out as well. The disc's edge softens between about
// 2 and 1.4 degrees from the sun's centre.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec4 uSkyLook; // clouds 0..1, the sun's disc 0..1
uniform float uExposure;
out vec4 fragColor;
)"
BAYPARK_OUTPUT
R"(
// Value noise on a small lattice: smooth, no texture to fetch.
float hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec3 d = normalize(vDirection);
    float up = sqrt(clamp(d.y, 0.0, 1.0));
    vec3 c = mix(uHorizon, uZenith, up);
    float s = max(dot(d, uTowardSun), 0.0);
    float s8 = s * s; s8 *= s8; s8 *= s8;
    float s64 = s8 * s8; s64 *= s64; s64 *= s64;
    // Clouds: a layer overhead, seen flatter toward the horizon.
    float clouds = uSkyLook.x;
    float cover = 0.0;
    if (clouds > 0.0 && d.y > 0.0) {
        vec2 p = d.xz / (d.y + 0.12) * 1.6;
        float n = noise(p) * 0.55 + noise(p * 2.3 + 7.1) * 0.3 + noise(p * 5.1 + 3.7) * 0.15;
        cover = smoothstep(1.0 - clouds, 1.15 - clouds * 0.5, n) * smoothstep(0.0, 0.18, d.y);
    }
    // The sun: a glow round it, its disc where the clouds let it through.
    c += uSunColor * (s8 * 0.18 + s64 * 0.35);
    float disc = smoothstep(0.9994, 0.9997, s) * uSkyLook.y * (1.0 - cover);
    vec3 cloud = mix(uHorizon * 1.05, uSunColor * 0.55 + uZenith * 0.25, 0.35 + 0.4 * s8);
    c = mix(c, cloud, cover * 0.85);
    c += uSunColor * disc * 6.0;
    fragColor = vec4(toScreen(c), 1.0);
}
)";

// The centre is taken into view space first and the turned, scaled corner is added to x and y
// there, so the square faces the camera wherever it looks. With a spin of a quarter turn the
// corner offset (0.5, 0) becomes (0, 0.5) before it is scaled by the size. Corners at 0.5 either
// way give vUv from -1 to 1, the range the fragment shader's shape is made for. Only x of iSpin is
// read.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iSpin;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 p = uView * vec4(iPositionSize.xyz, 1.0);
    float c = cos(iSpin.x), s = sin(iSpin.x);
    p.xy += mat2(c, s, -s, c) * aCorner * iPositionSize.w;
    vUv = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uProjection * p;
}
)";

// On an axis d is 0 up to 0.55 and reaches 1 at the edge; the alpha is full up to d = 0.7, which
// is 0.55 + 0.7 * 0.45 = 0.865 of the way out. In a corner d is about 1.41, so the pixel is
// discarded and writes neither colour nor depth. The colour is not multiplied by the alpha, so the
// blending has to do that.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(max(abs(vUv) - 0.55, 0.0)) / 0.45; // a rounded square
    float a = 1.0 - smoothstep(0.7, 1.0, d);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

} // namespace

// Form number 3: plain, 1 tap, dry, by day (0 + 1 * 3 + 0). This initialiser runs litForms, so the
// texts of all the forms are joined at start-up even if few of them are ever drawn with.
const ProgramSource kLitProgram = sourceOf(litForms()[static_cast<std::size_t>(litFormIndex(1, false, false, false))]);
// This program and the three after it have a single form, so their texts carry their own #version
// and do not pass through litForm.
const ProgramSource kFlatProgram{"flat meshes", kFlatVertex, kFlatFragment};
const ProgramSource kDepthProgram{"shadow depth", kDepthVertex, kDepthFragment};
const ProgramSource kSkyProgram{"sky", kSkyVertex, kSkyFragment};
const ProgramSource kParticleProgram{"particles", kParticleVertex, kParticleFragment};

// Tap counts between the built ones round down: 3 gives the form with 2 taps, 7 the one with 4,
// and a negative count the one without shadows. Any arguments therefore give a valid index.
int litFormIndex(int shadowTaps, bool wet, bool lamps, bool textured) {
    // 0 taps: no shadows at all (the cheapest setting); then 1, 2, 4.
    const int taps = shadowTaps >= 4 ? 3 : shadowTaps >= 2 ? 2 : shadowTaps >= 1 ? 1 : 0;
    // Lamps are tested before wet, which leaves three looks for a tap count and not four; the look
    // loop in litForms counts on the same order, 0 dry, 1 wet, 2 lamps.
    const int look = lamps ? 2 : wet ? 1 : 0; // a wet ground by lamplight is lit as a dry one
    // The look changes fastest, then the taps, then the surfaces. Textured, 2 taps and wet give 12
    // + 2 * 3 + 1 = 19; the largest is 12 + 3 * 3 + 2 = 23, which is kLitForms - 1.
    return (textured ? 12 : 0) + taps * 3 + look;
}

// Turns the forms into ProgramSource values once, on the first call, and then returns a reference
// into that array. The same form gives the same object every time, and it stays in place until the
// program ends.
const ProgramSource& litProgramAt(int form) {
    static const std::array<ProgramSource, kLitForms> sources = [] {
        std::array<ProgramSource, kLitForms> s{};
        // Copies the order of litForms slot by slot, so an index from litFormIndex fits both
        // arrays.
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = sourceOf(litForms()[i]);
        return s;
    }();
    // The index is not checked: form has to lie in 0 .. kLitForms - 1, as litFormIndex returns it.
    return sources[static_cast<std::size_t>(form)];
}

// Takes settings as they come, since litFormIndex brings them to a built form: 3 taps, wet and
// lamps without textures give 0 + 2 * 3 + 2 = 8, the form by lamplight with 2 taps and no wet
// ground.
const ProgramSource& litProgram(int shadowTaps, bool wet, bool lamps, bool textured) {
    return litProgramAt(litFormIndex(shadowTaps, wet, lamps, textured));
}

} // namespace engine::backend::shaders
