/*
 * Turns the paint and wheel numbers of a look into a colour and a rim, and puts both on a built
 * car. applyCarLook is where they meet: carPaint picks the colour for the body material,
 * wheelStyleRim the rim for the wheels. Numbers out of range fall back to the catalog colour and
 * the dished rim.
 */
#include "content/cars/CarLooks.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {
namespace {

// Paints 1 to 7 come from these eight, in this order, less the one nearest
// the car's own colour, so no car offers its own paint twice.
const engine::Color kPaints[game::paintCount] = {
    {0.86f, 0.14f, 0.14f, 1}, // red
    {0.96f, 0.52f, 0.08f, 1}, // orange
    {0.98f, 0.82f, 0.12f, 1}, // yellow
    {0.18f, 0.70f, 0.30f, 1}, // green
    {0.14f, 0.42f, 0.88f, 1}, // blue
    {0.10f, 0.10f, 0.12f, 1}, // black
    {0.94f, 0.94f, 0.92f, 1}, // white
    {0.52f, 0.28f, 0.84f, 1}, // purple
};

// Squared distance in RGB, without the root: it serves only to compare paints.
float distance(const engine::Color& a, const engine::Color& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// Searches the whole tree by name, since wheels may sit below other nodes; it does not descend
// into a wheel it has found.
void setWheels(engine::SceneObject& o, engine::RimStyle rim) {
    for (engine::SceneObject* c : o.children()) {
        const std::string& n = c->name();
        if (n == "WheelFL" || n == "WheelFR" || n == "WheelRL" || n == "WheelRR") setRimStyle(*c, rim);
        else setWheels(*c, rim);
    }
}

} // namespace

engine::Color carPaint(const CarInfo& car, int paint) {
    if (paint <= 0 || paint >= game::paintCount) return car.body;
    int nearest = 0;
    for (int i = 1; i < game::paintCount; ++i)
        if (distance(kPaints[i], car.body) < distance(kPaints[nearest], car.body)) nearest = i;
    // Skips the nearest paint by shifting the later ones up: for a car closest to green (index 3),
    // paint 3 is yellow (index 2) and paint 4 is blue (index 4).
    const int at = paint - 1;
    return kPaints[at < nearest ? at : at + 1];
}

std::string paintHex(const engine::Color& c) {
    // Clamping keeps each channel to two digits, so "#", six digits and the terminator just fill
    // out[8]; 0.5 becomes 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

const char* wheelStyleName(int style) {
    switch (style) {
    case 1: return "FIVE SPOKE";
    case 2: return "MESH";
    default: return "CLASSIC";
    }
}

engine::RimStyle wheelStyleRim(int style) {
    switch (style) {
    case 1: return engine::RimStyle::FiveSpoke;
    case 2: return engine::RimStyle::Mesh;
    default: return engine::RimStyle::Dished;
    }
}

int wheelStyleOf(engine::RimStyle rim) {
    switch (rim) {
    case engine::RimStyle::FiveSpoke: return 1;
    case engine::RimStyle::Mesh: return 2;
    case engine::RimStyle::Dished: break;
    }
    return 0;
}

void applyCarLook(engine::SceneObject& car, const CarInfo& info, game::CarLook look) {
    const engine::Color paint = carPaint(info, look.paint);
    // Setting the colour after the lookup makes the result the same whether or not the material
    // existed before.
    engine::Assets::material("car." + info.id + ".body", paint)->color = paint;
    setWheels(car, wheelStyleRim(look.wheels));
}

} // namespace content
