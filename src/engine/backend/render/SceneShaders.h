#pragma once
// The GLSL of the 3D passes (OpenGL ES 3.0): lit meshes, the flat meshes of
// the reference renderer, shadow depth, the sky and particle billboards.

#include "engine/backend/render/GlProgram.h"

namespace engine::backend::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

extern const ProgramSource kLitProgram;
extern const ProgramSource kFlatProgram;
extern const ProgramSource kDepthProgram;
extern const ProgramSource kSkyProgram;
extern const ProgramSource kParticleProgram;

} // namespace engine::backend::shaders
