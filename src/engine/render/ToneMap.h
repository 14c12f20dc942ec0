#pragma once
// The last step of every lit colour, as the shaders do it: exposure, a
// filmic curve (a fitted ACES: a toe, and a soft shoulder that reaches
// white only some eight times past it), then
// sRGB's encoding. The C++ side needs it for colours handed to the shaders
// already as shown (the fog), and its inverse to light a sky so that it
// shows a chosen colour (a camera's background).

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine::tonemap {

inline float filmic(float x) {
    x = std::max(x, 0.0f);
    return std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
}

// The linear value filmic() takes to `y` (0 .. 0.99; the curve reaches 1
// only far out).
inline float unfilmic(float y) {
    y = std::clamp(y, 0.0f, 0.99f);
    const float a = 2.51f - 2.43f * y, b = 0.03f - 0.59f * y, c = -0.14f * y;
    return (-b + std::sqrt(b * b - 4.0f * a * c)) / (2.0f * a);
}

inline float encodeSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

inline float decodeSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline glm::vec3 toScreen(glm::vec3 linear, float exposure = 1.0f) {
    return {encodeSrgb(filmic(linear.r * exposure)), encodeSrgb(filmic(linear.g * exposure)),
            encodeSrgb(filmic(linear.b * exposure))};
}

inline glm::vec3 fromScreen(glm::vec3 shown, float exposure = 1.0f) {
    const float e = exposure > 0.0f ? exposure : 1.0f;
    return glm::vec3(unfilmic(decodeSrgb(shown.r)), unfilmic(decodeSrgb(shown.g)), unfilmic(decodeSrgb(shown.b))) / e;
}

} // namespace engine::tonemap
