/*
 * Draws how near things are to the car in play as coloured arcs around a small car. update reads
 * the six gaps from the car's ParkingSensors, turns each into a count of lit bands and has picture
 * rebuild the sketch when a count has changed. The same pass shows or hides the panel.
 * buildSensorArcs makes the card, the sketch and the keeper that runs update.
 */
#include "content/gameplay/SensorArcs.h"

#include "content/gameplay/ParkingSensors.h"
#include "content/ui/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sketch.h"
#include "game/level/LevelController.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace content::gameplay {
namespace {

const engine::Color kClear{1, 1, 1, 0.16f};
const engine::Color kGreen{0.25f, 0.9f, 0.35f, 1};
const engine::Color kYellow{1.0f, 0.82f, 0.1f, 1};
const engine::Color kRed{0.98f, 0.22f, 0.16f, 1};

// One band of one sector: an arc about the picture's centre.
engine::Sketch::Shape arc(float radius, float fromDeg, float toDeg, engine::Color colour) {
    engine::Sketch::Shape s;
    constexpr int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        // Angles run clockwise from straight up, with y growing downwards: 0 degrees is the top of
        // the picture and 90 its right side. Eight steps give nine points, both ends included.
        const float a = glm::radians(fromDeg + (toDeg - fromDeg) * i / steps);
        s.points.push_back({0.5f + radius * std::sin(a), 0.5f - radius * std::cos(a)});
    }
    s.color = colour;
    s.width = 7;
    return s;
}

// `lit` holds the front's left, middle and right, then the rear's, each 0 to 3; update fills it in
// the same order.
engine::Sketch::Shapes picture(const std::array<int, 6>& lit) {
    engine::Sketch::Shapes out;
    // The car: nose up.
    engine::Sketch::Shape body;
    body.points = {{0.42f, 0.33f}, {0.58f, 0.33f}, {0.58f, 0.67f}, {0.42f, 0.67f}};
    body.color = {0.85f, 0.88f, 0.95f, 0.9f};
    out.push_back(body);
    engine::Sketch::Shape glass;
    glass.points = {{0.44f, 0.40f}, {0.56f, 0.40f}, {0.56f, 0.47f}, {0.44f, 0.47f}};
    glass.color = {0.2f, 0.3f, 0.45f, 1};
    out.push_back(glass);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k) {
            const int n = lit[static_cast<std::size_t>(side * 3 + k)];
            // One colour serves the whole sector: at n = 2 the two outer bands are both yellow and
            // the inner one stays clear.
            const engine::Color on = n >= 3 ? kRed : n == 2 ? kYellow : kGreen;
            // Front sectors left to right across the top; the rear ones
            // left to right across the bottom (the car's left is the left).
            const float centre = side == 0 ? (k - 1) * 36.0f : 180.0f - (k - 1) * 36.0f;
            for (int b = 0; b < SensorArcs::bands; ++b) {
                // Band 0 is the outermost: lit first.
                const float radius = 0.46f - b * 0.07f;
                // The radii are 0.46, 0.39 and 0.32. Each arc spans 32 of the 36 degrees between
                // sector centres, which leaves a gap of 4 between neighbours.
                out.push_back(arc(radius, centre - 16, centre + 16, b < n ? on : kClear));
            }
        }
    return out;
}

} // namespace

int SensorArcs::litBands(float gap) {
    // Written as a negated "less than" so that a NaN gap also counts as clear.
    if (!(gap < ParkingSensors::range)) return 0;
    // The nearest limit is tested first: 0.3 m gives 3 bands, 0.7 m gives 2 and 1.2 m gives 1.
    if (gap < 0.5f) return 3;
    if (gap < 1.0f) return 2;
    return 1;
}

void SensorArcs::update() {
    const game::LevelController* level = game::LevelController::current.tryGet();
    const engine::SceneObject* car = level ? level->Player.tryGet() : nullptr;
    const ParkingSensors* sensors = car ? car->get<ParkingSensors>() : nullptr;
    const bool show = sensors && car->activeInHierarchy() && !game::Crash::FAIL && !game::Complete::COMPLETE;
    if (engine::SceneObject* p = panel.tryGet(); p && p->activeSelf() != show) p->setActive(show);
    if (!show) return;
    std::array<int, 6> lit{};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k)
            lit[static_cast<std::size_t>(side * 3 + k)] =
                litBands(sensors->gap(side == 0 ? ParkingSensors::front : ParkingSensors::rear, k));
    // The sketch is rebuilt on a change only. shown_ starts at -1, which litBands does not return,
    // so the first frame shown always draws.
    if (lit == shown_) return;
    shown_ = lit;
    if (engine::Sketch* s = sketch.tryGet()) s->set(picture(lit));
}

void buildSensorArcs(engine::Scene& s, engine::SceneObject& hudRoot) {
    using namespace content::ui;
    // A card: touches pass through it to the camera.
    auto& box = card(s, "Sensors", &hudRoot, {{0, 0}, {30, 258}, {170, 150}}, palette::hud, 18);
    auto& art = group(s, "Arcs", &box, {{0.5f, 0.5f}, {0, 0}, {140, 140}});
    auto& sk = art.add<engine::Sketch>();
    // The keeper hangs beside the card, not under it: update switches the card off, and the
    // keeper's own object must stay active to switch it on again.
    auto& keeper = s.create("SensorArcs", &hudRoot);
    auto& a = keeper.add<SensorArcs>();
    a.panel = box;
    a.sketch = sk;
    sk.set(picture({}));
}

} // namespace content::gameplay
