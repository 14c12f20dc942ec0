#pragma once
// The walled lot every mode's scenery stands in (content/gameplay/World.cpp):
// the inner faces of its walls, in world metres. Levels are laid well
// inside it; the car cannot leave it. In the docks the far side (+Z) is the
// sea wall at quayEdgeZ instead of a fence.

namespace content::gameplay {

struct WorldBounds {
    static constexpr float minX = -80.0f;
    static constexpr float maxX = 80.0f;
    static constexpr float minZ = -68.0f;
    static constexpr float maxZ = 92.0f;
    static constexpr float quayEdgeZ = 96.0f;
    static constexpr float wallThickness = 0.6f;
};

} // namespace content::gameplay
