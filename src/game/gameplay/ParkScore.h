#pragma once
// How well a park went, in three things, one star each: no hits, a time
// within the level's par, and a straight, centred car in the bay. Plain
// figures in, the judgement and the completion panel's words out.

#include <glm/glm.hpp>
#include <string>

namespace game {

// The precision star's limits: the car's centre within this of the bay's
// centre line, its heading within this of the bay's (either way round:
// a car backed in is as straight as one driven in).
inline constexpr float kCentreToleranceMetres = 0.20f;
inline constexpr float kSkewToleranceDegrees = 4.0f;

struct ParkFigures {
    int hits = 0;
    double seconds = 0;   // game time from the level's start to parking
    double par = 0;       // the level's par in seconds; 0: the level has none
    float offMetres = 0;  // the car's centre from the bay's centre line, across the bay
    float skewDegrees = 0; // 0 to 90
};

struct ParkStars {
    bool clean = false;
    bool inTime = false;
    bool precise = false;
    int count() const { return int(clean) + int(inTime) + int(precise); }
    bool perfect() const { return clean && inTime && precise; }
};

// Where the car stands against the bay, from world positions and the two
// forward directions (only their ground parts count). Fills offMetres and
// skewDegrees.
void measurePark(ParkFigures& figures, glm::vec3 carCentre, glm::vec3 carForward, glm::vec3 bayCentre,
                 glm::vec3 bayForward);

// A level with no par has nothing to beat: its time star is given.
ParkStars judgePark(const ParkFigures& figures);

// The completion panel's three lines: "No hits" / "2 hits", "18.4 s, par 21 s",
// "0.12 m off, 2 deg skew".
std::string hitsLine(const ParkFigures& figures);
std::string timeLine(const ParkFigures& figures);
std::string precisionLine(const ParkFigures& figures);

// The level's par from the autopilot's time: 1.6 times it, in whole
// seconds rounded up.
double parFromAutopilot(double seconds);

} // namespace game
