#pragma once
// The GLSL of the 3D passes (OpenGL ES 3.0): lit meshes (by day and by lamplight), the flat meshes of
// the reference renderer, shadow depth, the sky and particle billboards.

#include "engine/backend/render/GlProgram.h"

namespace engine::backend::shaders {

extern const ProgramSource kLitProgram;
// The same lit by up to six lamps too (the night's street lamps, headlights).
extern const ProgramSource kLampProgram;
extern const ProgramSource kFlatProgram;
extern const ProgramSource kDepthProgram;
extern const ProgramSource kSkyProgram;
extern const ProgramSource kParticleProgram;

} // namespace engine::backend::shaders
