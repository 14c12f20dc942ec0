#include "content/gameplay/GuidePath.h"

#include <cmath>

namespace content::gameplay {
namespace {

// The corner's path: rolled by `along` metres of its own travel (negative
// backwards) about the turning point, or straight along the nose.
std::vector<glm::vec2> cornerPath(glm::vec2 corner, const GuideShape& car, float steerRad, bool backwards,
                                  float step) {
    const int count = static_cast<int>(std::ceil(guideReach / step - 1e-4f));
    std::vector<glm::vec2> out;
    out.reserve(static_cast<std::size_t>(count) + 1);
    const float sign = backwards ? -1.0f : 1.0f;
    const float t = std::tan(steerRad);
    if (std::abs(t) < 1e-4f) {
        for (int i = 0; i <= count; ++i) out.push_back(corner + glm::vec2(0, sign * std::min(guideReach, i * step)));
        return out;
    }
    // Turning right puts the centre on the right (+x); rolling forward turns
    // the heading towards +x, which about the centre is a turn of s / R.
    const float radius = car.wheelBase / t; // signed: right positive
    const glm::vec2 centre{radius, car.rearAxleZ};
    const glm::vec2 arm = corner - centre;
    const float armLength = glm::length(arm);
    for (int i = 0; i <= count; ++i) {
        const float travelled = std::min(guideReach, i * step);
        // The axle's centre moves along a circle of |radius|; the corner's
        // travel is measured on its own circle.
        const float angle = sign * travelled / armLength * (radius > 0 ? 1.0f : -1.0f);
        const float c = std::cos(angle), s = std::sin(angle);
        out.push_back(centre + glm::vec2(arm.x * c + arm.y * s, -arm.x * s + arm.y * c));
    }
    return out;
}

} // namespace

GuideLinePoints guidePath(const GuideShape& car, float steerDegrees, bool backwards, float step) {
    if (!(step > 0.01f)) step = 0.01f;
    const float z = backwards ? car.rearZ : car.frontZ;
    const float steer = glm::radians(steerDegrees);
    return {cornerPath({-car.halfWidth, z}, car, steer, backwards, step),
            cornerPath({car.halfWidth, z}, car, steer, backwards, step)};
}

} // namespace content::gameplay
