#include "game/gameplay/ParkScore.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {
glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

std::string format(const char* pattern, double a, double b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// "21 s" for a whole par, "21.5 s" otherwise.
std::string parText(double par) {
    return std::abs(par - std::round(par)) < 0.05 ? format("%.0f s", par) : format("%.1f s", par);
}
} // namespace

void measurePark(ParkFigures& figures, glm::vec3 carCentre, glm::vec3 carForward, glm::vec3 bayCentre,
                 glm::vec3 bayForward) {
    glm::vec2 along = ground(bayForward);
    glm::vec2 heading = ground(carForward);
    if (glm::length(along) < 1e-6f || glm::length(heading) < 1e-6f) {
        // A car on its side or a bay standing up: nothing straight about it.
        figures.offMetres = glm::length(ground(carCentre - bayCentre));
        figures.skewDegrees = 90.0f;
        return;
    }
    along = glm::normalize(along);
    heading = glm::normalize(heading);
    const glm::vec2 across{along.y, -along.x};
    figures.offMetres = std::abs(glm::dot(ground(carCentre - bayCentre), across));
    // Folded to 0..90: nose in or tail in are both straight.
    const float cosine = std::abs(glm::dot(heading, along));
    figures.skewDegrees = glm::degrees(std::acos(std::min(1.0f, cosine)));
}

ParkStars judgePark(const ParkFigures& f) {
    ParkStars s;
    s.clean = f.hits == 0;
    s.inTime = f.par <= 0 || f.seconds <= f.par;
    // Compared as the panel shows them, so "0.20 m off" never reads as a miss.
    const double off = std::round(f.offMetres * 100.0) / 100.0;
    const double skew = std::round(f.skewDegrees);
    s.precise = off <= kCentreToleranceMetres + 1e-6 && skew <= kSkewToleranceDegrees;
    return s;
}

std::string hitsLine(const ParkFigures& f) {
    if (f.hits == 0) return "No hits";
    return f.hits == 1 ? "1 hit" : std::to_string(f.hits) + " hits";
}

std::string timeLine(const ParkFigures& f) {
    const std::string time = format("%.1f s", f.seconds);
    if (f.par <= 0) return time + ", no par";
    return time + ", par " + parText(f.par);
}

std::string precisionLine(const ParkFigures& f) {
    return format("%.2f m off, %.0f deg skew", f.offMetres, f.skewDegrees);
}

double parFromAutopilot(double seconds) { return std::ceil(seconds * 1.6 - 1e-9); }

} // namespace game
