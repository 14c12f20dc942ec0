#pragma once
// A level as authored in assets/levels/NNN.json (docs/level-format.md):
// plain data, read and checked by readLevelFile before anything is built.

#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// Thrown for a level file that cannot be used: names the file, the place
// in it (a JSON pointer such as /props/3/size) and the fault.
class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PropKind { Cone, Barrier, Block, Container, Gate, Coin, ParkedCar, Trigger, Lamp };

// A trigger volume made as a child of a prop (a gate's "gateopn" zone, a
// parked car's "MoveCar" zone), in the prop's own space.
struct ChildTrigger {
    std::string tag;
    glm::vec3 offset{0.0f};
    glm::vec3 size{3.0f, 2.0f, 2.0f};
};

// A one-shot move of a prop (its animation), played by a trigger: a parked
// car pulling out, a container lifting.
struct PropMove {
    glm::vec3 by{0.0f};  // in the prop's own space
    float turn = 0;      // degrees about the vertical axis
    float seconds = 2.0f;
};

struct PropData {
    PropKind kind = PropKind::Block;
    glm::vec3 position{0.0f};
    float yaw = 0; // degrees about the vertical axis
    std::optional<glm::vec3> size;
    std::string material;  // a material name; empty: the kind's own look
    std::string tag;       // empty: the kind's own tag
    bool dynamic = false;  // knocked about by the car (cones)
    float mass = 0;        // for dynamic props; 0: the kind's default
    bool blinker = false;  // flashes when hit
    bool seeThrough = false; // containers: a "Container" zone makes the shell see-through
    std::optional<ChildTrigger> trigger;
    std::optional<PropMove> move;
};

struct BayData {
    glm::vec3 position{0.0f};
    float yaw = 0;
    glm::vec2 size{3.0f, 5.5f}; // width, length
};

// One point of the line the autopilot drives; the gear is the slider
// position (0 drive, 1 reverse).
struct LinePoint {
    glm::vec2 xz{0.0f};
    int gear = 0;
    float speed = 4.0f; // metres a second to aim for on the way to it
    bool stop = false;  // come to rest on the brake here before going on
};

// What drives a traffic path: a car of the lot, or in the port a forklift
// or a straddle carrier.
enum class TrafficKind { Car, Forklift, StraddleCarrier };

// A vehicle of the level's traffic (docs/level-format.md, "Traffic"): it
// drives its path, in the level's space, at `speed`, after `delay` seconds
// at its first point. At the end of the path it goes round again from the
// first point (`loop`) or leaves; one that leaves sets off again from the
// first point `every` seconds after it set off last (0: it comes once).
struct TrafficData {
    TrafficKind kind = TrafficKind::Car;
    std::vector<glm::vec2> path; // [x, z] points, at least 2
    float speed = 3.0f;          // metres a second
    float delay = 0;             // seconds before it first moves
    bool loop = false;
    float every = 0;             // seconds between departures of one that leaves
};

struct LevelData {
    std::string file;
    int number = 0;
    std::string title;
    double par = 0; // seconds for the time star (tools/difficulty.py); 0: none
    // Played at night, by lamplight: the file's "night", else a title with
    // the word night in it.
    bool night = false;
    glm::vec3 placement{0.0f};
    float placementYaw = 0;
    std::vector<PropData> props;
    BayData bay;
    std::vector<LinePoint> drivingLine;
    std::vector<TrafficData> traffic;
};

LevelData readLevelFile(const std::string& path);
LevelData parseLevel(const std::string& text, const std::string& sourceName);
const char* propKindName(PropKind kind);
const char* trafficKindName(TrafficKind kind);
// Material names a prop may ask for, and their colours.
struct PaletteEntry {
    const char* name;
    float r, g, b;
};
const std::vector<PaletteEntry>& levelPalette();

} // namespace content
