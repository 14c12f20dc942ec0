#pragma once
// What a car's paint and rim style look like: the eight paints of each car
// (the first its own colour from the catalog) and the three rim styles, put
// on a built car. The paint is the colour of the car's body material
// ("car." + id + ".body"), shared by its turntable model and its drivable
// car; the rim style is the rim of its four wheels' shape.

#include "engine/core/Color.h"
#include "engine/render/MeshShape.h"
#include "game/record/CarLook.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace content {

struct CarInfo;

// The car's paint number `paint` (0 to game::paintCount - 1; anything else
// reads as 0, the catalog's colour).
engine::Color carPaint(const CarInfo& car, int paint);
// Shown on the paint buttons and in the runner's readout: "#rrggbb".
std::string paintHex(const engine::Color& c);

// "CLASSIC" (a dished rim), "FIVE SPOKE", "MESH"; the rim of each.
const char* wheelStyleName(int style);
engine::RimStyle wheelStyleRim(int style);
// The style number of a rim: 0, 1 or 2.
int wheelStyleOf(engine::RimStyle rim);

// Paints the car's body material and sets the rim style of every wheel
// ("WheelFL" .. "WheelRR") under `car`.
void applyCarLook(engine::SceneObject& car, const CarInfo& info, game::CarLook look);

} // namespace content
