#pragma once
// Where a car's corners go at the wheel angle it has now: the path of the
// guide lines drawn on the ground behind the car in R (ahead of it in D).
//
// The car turns about a point on its rear axle's line, beside it
// (wheelBase / tan(steer) away); each corner follows a circle about that
// point, or a straight line with the wheels straight. Positions are in the
// car's ground plane: x to its right, z along its nose, metres, measured
// from the car's origin.

#include <glm/glm.hpp>
#include <vector>

namespace content::gameplay {

struct GuideShape {
    float halfWidth = 0.9f;   // the body's, at the corners
    float frontZ = 2.0f;      // the front bumper along the nose
    float rearZ = -2.0f;      // the rear bumper (negative)
    float rearAxleZ = -1.25f; // where the car turns about
    float wheelBase = 2.5f;
    // The solid body's height, from the car's origin: what the sensors
    // sweep, so a boom at roof height is seen as well as a kerb-high wall.
    float bodyBottom = -0.3f, bodyTop = 1.0f;
};

// How far ahead the lines reach, and where their colour changes: red up to
// the first mark, yellow to the second, green beyond; a mark across each
// line at each of the three.
inline constexpr float guideReach = 4.0f;
inline constexpr float guideMarks[3] = {0.5f, 1.0f, 2.0f};

struct GuideLinePoints {
    // From the corner outwards, one point every `step` metres along the
    // corner's own path, the last one guideReach from it.
    std::vector<glm::vec2> left, right;
};

// The two lines from the rear corners (backwards: true) or the front ones,
// for front wheels turned `steerDegrees` (positive to the right).
GuideLinePoints guidePath(const GuideShape& car, float steerDegrees, bool backwards, float step = 0.25f);

} // namespace content::gameplay
