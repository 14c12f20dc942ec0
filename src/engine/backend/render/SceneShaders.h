#pragma once
// The GLSL of the 3D passes (OpenGL ES 3.0): lit meshes (by day and by lamplight), the flat meshes of
// the reference renderer, shadow depth, the sky and particle billboards.

#include "engine/backend/render/GlProgram.h"

namespace engine::backend::shaders {

// The lit meshes with one shadow tap on a dry ground by day.
extern const ProgramSource kLitProgram;
// Its forms: no shadows, or 1, 2 or 4 shadow taps, a wet ground that mirrors the sky, and
// by lamplight (up to six lamps: street lamps, headlights); chosen when the
// program is built, since a software rasteriser pays for both sides of a
// branch; each with the surface textures or in plain colours (textured).
// litFormIndex numbers them 0 .. kLitForms - 1 (kLitProgram is plain, with one tap).
constexpr int kLitForms = 24;
int litFormIndex(int shadowTaps, bool wet, bool lamps, bool textured);
const ProgramSource& litProgram(int shadowTaps, bool wet, bool lamps, bool textured);
const ProgramSource& litProgramAt(int form); // by litFormIndex
extern const ProgramSource kFlatProgram;
extern const ProgramSource kDepthProgram;
extern const ProgramSource kSkyProgram;
extern const ProgramSource kParticleProgram;

} // namespace engine::backend::shaders
