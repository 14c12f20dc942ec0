#pragma once
// What a car's paint and rim style look like: the eight paints of each car
// (the first its own colour from the catalog) and the three rim styles, put
// on a built car. The paint is the colour of the car's body material
// ("car." + id + ".body"), shared by its turntable model and its drivable
// car; the rim style is the mesh of its four wheels.

#include "engine/core/Color.h"
#include "engine/render/MeshRenderer.h"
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

// "CLASSIC", "DEEP DISH", "LOW PROFILE"; the mesh of each.
const char* wheelStyleName(int style);
engine::MeshKind wheelStyleMesh(int style);
// The style of a wheel mesh: 0, 1 or 2; -1 for a mesh that is no wheel.
int wheelStyleOf(engine::MeshKind mesh);

// Paints the car's body material and sets the rim style of every wheel
// ("WheelFL" .. "WheelRR") under `car`; a wheel's hub cap ("Rim") shows
// with the classic style only.
void applyCarLook(engine::SceneObject& car, const CarInfo& info, game::CarLook look);

} // namespace content
