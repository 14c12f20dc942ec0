#include "engine/backend/render/SceneShaders.h"

#include <string>

namespace engine::backend::shaders {
namespace {

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionUnlit;
layout(location = 1) in vec4 aNormalShine;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aSurface;
uniform mat4 uViewProjection;
// Normal and colour are the same over a face: flat, they cost nothing per
// pixel, which on a software rasteriser is most of the frame. The last
// vertex of a triangle gives them (faces are flat-shaded, low-poly).
uniform mat4 uStillLight;
uniform mat4 uMovingLight;
uniform vec4 uShadowParams; // still on, still offset, moving on, moving offset
flat out vec4 vNormalLook; // normal, shininess (or -1 when unlit)
flat out vec4 vColor;
out vec3 vWorld;
out vec4 vSurface; // texture coordinates, layer (-1 none), slow variation
// Where the fragment falls in each shadow map. The maps' projections are
// orthographic, so the position in them is linear over a triangle and is
// worked out here, per vertex, not per pixel.
out vec3 vStill;
out vec3 vMoving;
void main() {
    vNormalLook = vec4(aNormalShine.xyz, aPositionUnlit.w > 0.5 ? -1.0 : aNormalShine.w);
    vColor = aColor;
    vWorld = aPositionUnlit.xyz;
    vSurface = aSurface;
    vStill = (uStillLight * vec4(vWorld + aNormalShine.xyz * uShadowParams.y, 1.0)).xyz * 0.5 + 0.5;
    vMoving = (uMovingLight * vec4(vWorld + aNormalShine.xyz * uShadowParams.w, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * vec4(aPositionUnlit.xyz, 1.0);
}
)";

// Two programs from one text: with the surface textures, and without
// (llvmpipe runs every branch of a shader with its pixels masked off, so
// only a program without the fetch saves its cost).
const char* const kLitFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
precision mediump sampler2DArray;
flat in vec4 vNormalLook;
flat in vec4 vColor;
in vec3 vWorld;
in vec4 vSurface;
in vec3 vStill;
in vec3 vMoving;
uniform vec3 uEye;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform vec2 uFog;
// Still casters in a cached map; moving ones in a small map of their own.
uniform vec4 uShadowParams; // still on, still offset, moving on, moving offset
uniform sampler2DShadow uStillShadow;
uniform sampler2DShadow uMovingShadow;
#ifdef SURFACES
uniform sampler2DArray uSurfaces;
#endif
out vec4 fragColor;

// The surface's own colour: the material's, changed as its texture says
// (one fetch: brightness, white paint, rust, puddles; see SurfaceTextures)
// and, on the ground and walls, a slow change of tone over tens of metres
// so that the repeats do not show. `wet` is how much of a puddle stands there.
vec3 surfaceColor(vec3 base, out float wet) {
    wet = 0.0;
#ifdef SURFACES
    // Fetched before the test of the layer: a fetch needs its neighbours'
    // coordinates, which a branch that differs between them would lose.
    vec4 t = texture(uSurfaces, vSurface.xyz);
    if (vSurface.z < -0.5) return base;
    vec3 c = mix(mix(base, vec3(0.36, 0.21, 0.11), t.b), vec3(0.93, 0.93, 0.90), t.g);
    float slow = sin(vWorld.x * 0.071 + sin(vWorld.z * 0.053) * 2.1) * sin(vWorld.z * 0.087 + vWorld.x * 0.031);
    wet = t.a * clamp(0.6 + slow * 1.2, 0.0, 1.0);
    return c * (t.r * 2.0) * (1.0 + slow * 0.09 * vSurface.w) * (1.0 - 0.45 * wet);
#else
    return base;
#endif
}

// One filtered tap (the sampler compares four texels and blends them):
// more taps soften edges but the ground, shaded on every pixel, pays each.
float visibility(sampler2DShadow map, vec3 p) {
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    float outside = clamp(max(edge.x, edge.y) * 8.0 - 7.0, 0.0, 1.0);
    if (outside >= 1.0 || p.z >= 1.0) return 1.0;
    return mix(texture(map, p), 1.0, outside);
}

void main() {
    vec3 world = vWorld;
    // Past the end of the fog only the fog shows: no light to work out.
    float fog = clamp((length(world - uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    if (fog >= 1.0) {
        fragColor = vec4(uFogColor, vColor.a);
        return;
    }
    vec3 color;
    float wet;
    vec3 surface = surfaceColor(vColor.rgb, wet);
    if (vNormalLook.w < 0.0) {
        color = surface;
    } else {
        // Lighting in (roughly) linear light: gamma 2 keeps it to a square and a root.
        vec3 albedo = surface * surface;
        vec3 n = vNormalLook.xyz; // unit length from the batch
        float lambert = dot(n, uTowardSun);
        float sun = 0.0;
        if (lambert > 0.0) {
            float v = 1.0;
            if (uShadowParams.x > 0.5) v = visibility(uStillShadow, vStill);
            if (uShadowParams.z > 0.5 && v > 0.0) v = min(v, visibility(uMovingShadow, vMoving));
            sun = lambert * v;
        }
        vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
        vec3 lit = albedo * (uSunColor * sun + ambient);
        float shine = max(vNormalLook.w, wet); // a puddle shines
        if (shine > 0.0 && sun > 0.0) {
            vec3 halfway = normalize(uTowardSun + normalize(uEye - world));
            float h = max(dot(n, halfway), 0.0);
            float h4 = h * h; h4 *= h4;
            float h16 = h4 * h4; h16 *= h16;
            float h64 = h16 * h16; h64 *= h64;
            lit += uSunColor * (mix(h16, h64, shine) * shine * 0.6 * sun);
        }
        color = sqrt(lit * (1.25 / (1.0 + lit * 0.25))); // a soft shoulder, no hard clip
    }
    fragColor = vec4(mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog)), vColor.a);
}
)";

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

const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLight;
void main() {
    gl_Position = uLight * vec4(aPosition, 1.0);
}
)";

const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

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

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    float up = sqrt(clamp(d.y, 0.0, 1.0));
    vec3 c = mix(uHorizon, uZenith, up);
    float s = max(dot(d, uTowardSun), 0.0);
    float s8 = s * s; s8 *= s8; s8 *= s8;
    float s512 = s8 * s8; s512 *= s512; s512 *= s512;
    c += uSunColor * (s512 * 0.9 + s8 * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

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

const std::string kLitFragmentTextured = std::string("#version 300 es\n#define SURFACES 1\n") + kLitFragmentBody;
const std::string kLitFragmentPlain = std::string("#version 300 es\n") + kLitFragmentBody;

} // namespace

const ProgramSource kLitProgram{"lit meshes", kLitVertex, kLitFragmentTextured.c_str()};
const ProgramSource kLitPlainProgram{"lit plain meshes", kLitVertex, kLitFragmentPlain.c_str()};
const ProgramSource kFlatProgram{"flat meshes", kFlatVertex, kFlatFragment};
const ProgramSource kDepthProgram{"shadow depth", kDepthVertex, kDepthFragment};
const ProgramSource kSkyProgram{"sky", kSkyVertex, kSkyFragment};
const ProgramSource kParticleProgram{"particles", kParticleVertex, kParticleFragment};

} // namespace engine::backend::shaders
