#pragma once
// Low-poly unit meshes for each engine::MeshKind. Every mesh fills the
// cube -0.5..0.5 (the Plane lies flat in it), so MeshRenderer::size is its
// extent; round ones have a multiple of four sides so they touch every
// face of the cube. Cylinders and cones stand on Y; the wheel turns about X.
// A MeshShape is built from its data instead: see shape().

#include "engine/backend/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShape.h"

namespace engine::backend {

enum class MeshDetail { Full, Low };

class MeshBuilder {
public:
    // Low detail serves far objects and the shadow pass: about half the
    // triangles, the same outline.
    static MeshData build(MeshKind kind, MeshDetail detail = MeshDetail::Full);

    static MeshData box();
    static MeshData plane(int cells = 1);
    static MeshData cylinder(int segments = 16);
    static MeshData cone(int segments = 16);
    static MeshData sphere(int segments = 20, int rings = 10);
    static MeshData wheel(int segments = 20, bool simple = false);

    // A MeshShape's triangles in the unit cube like the rest (a swept body
    // from its bounds; MeshBuilderShapes.cpp). sweep() keeps the shape's metres.
    static MeshData shape(const MeshShape& shape, MeshDetail detail = MeshDetail::Full);
    static MeshData sweep(const MeshShape& shape, int cornerSegments, bool roundEnds);
    static MeshData wheel(RimStyle rim, int segments);
};

} // namespace engine::backend
