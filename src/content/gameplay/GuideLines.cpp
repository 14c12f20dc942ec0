/*
 * Lays a row of thin boxes along the paths the corners of the car in play are about to take.
 * buildGuideLines makes the boxes once, hidden, and fills the lists that lateUpdate walks. From
 * then on each frame either hides them all or measures the car, asks guidePath for the points at
 * the current wheel angle, and moves and recolours the same boxes. The points stay in the car's
 * ground plane until place turns them into world positions.
 */
#include "content/gameplay/GuideLines.h"

#include "content/gameplay/LevelMaterials.h"
#include "drive/Car.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelController.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"
#include "game/record/PlayerRecord.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace content::gameplay {
namespace {

constexpr float lineWidth = 0.07f;
constexpr float markLength = 0.3f; // inwards from each line
constexpr float aboveRoad = 0.012f;

std::shared_ptr<engine::Material> band(int which) {
    static const engine::Color colours[3] = {{0.95f, 0.2f, 0.15f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.2f, 0.9f, 0.3f, 1}};
    static const char* names[3] = {"guide.red", "guide.yellow", "guide.green"};
    return looks::get(names[which], colours[which], 0.0f, true);
}

// A distance exactly on a mark belongs to the band beyond it: 0.5 gives 1, yellow. The third mark
// changes no colour.
int bandAt(float distance) {
    if (distance < guideMarks[0]) return 0;
    if (distance < guideMarks[1]) return 1;
    return 2;
}

// Stretches one box from a to b, both (x, z) in the car's ground plane, with roadY as the height
// in the car's frame.
void place(engine::SceneObject& piece, const glm::mat4& car, float roadY, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 mid = (a + b) * 0.5f;
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    const glm::vec3 worldMid = glm::vec3(car * glm::vec4(mid.x, roadY, mid.y, 1));
    // The 0 in w keeps the car's position out of the direction; only its rotation counts.
    const glm::vec3 worldDir = glm::vec3(car * glm::vec4(d.x, 0, d.y, 0));
    // Yaw alone is taken, so a piece stays level when the car pitches or rolls. It is zero along
    // +Z, the axis that carries the box's length.
    const float yaw = std::atan2(worldDir.x, worldDir.z);
    // World values go into the local transform, which holds as long as the root object stays
    // unmoved at the origin.
    piece.transform().localPosition = worldMid;
    piece.transform().localRotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    // The extra half width makes neighbours overlap, so a bend shows no gaps: a 0.25 m step gives
    // a box 0.285 m long.
    if (auto* r = piece.get<engine::MeshRenderer>()) r->size = {width, 0.004f, length + width * 0.5f};
    if (!piece.activeSelf()) piece.setActive(true);
}

} // namespace

// Whatever the car lacks keeps GuideShape's default. Height spans both the Chassis and Cabin
// boxes, while width and bumpers come from the Chassis alone.
GuideShape guideShapeOf(const engine::SceneObject& car) {
    GuideShape g;
    if (const auto* driven = car.get<drive::Car>()) {
        g.wheelBase = driven->tuning().wheelBase;
        g.rearAxleZ = -g.wheelBase * 0.5f;
    }
    bool tall = false;
    for (const engine::SceneObject* child : car.children()) {
        const auto* box = child->get<engine::BoxCollider>();
        if (!box || box->isTrigger() || (child->name() != "Chassis" && child->name() != "Cabin")) continue;
        const float y = child->transform().localPosition.y + box->centre().y;
        // The first box replaces the default height instead of widening it; otherwise a floor at
        // -0.1 would be lost to the default -0.3.
        g.bodyBottom = tall ? std::min(g.bodyBottom, y - box->size().y * 0.5f) : y - box->size().y * 0.5f;
        g.bodyTop = tall ? std::max(g.bodyTop, y + box->size().y * 0.5f) : y + box->size().y * 0.5f;
        tall = true;
        if (child->name() != "Chassis") continue;
        {
            const glm::vec3 half = box->size() * 0.5f;
            const float z = child->transform().localPosition.z + box->centre().z;
            g.halfWidth = half.x;
            g.frontZ = z + half.z;
            g.rearZ = z - half.z;
        }
    }
    return g;
}

void GuideLines::hideAll() {
    showing_ = 0;
    for (auto* list : {&left, &right, &marks})
        for (auto& r : *list)
            if (engine::SceneObject* o = r.tryGet(); o && o->activeSelf()) o->setActive(false);
}

void GuideLines::lateUpdate() {
    const game::LevelController* level = game::LevelController::current.tryGet();
    engine::SceneObject* car = level ? level->Player.tryGet() : nullptr;
    const drive::Car* driven = car ? car->get<drive::Car>() : nullptr;
    const engine::Slider* gear = level ? level->gearSlider.tryGet() : nullptr;
    // The null checks come first, since the later tests and the drawing below use car, driven and
    // gear unchecked.
    if (!driven || !car->activeInHierarchy() || !gear || game::Crash::FAIL || game::Complete::COMPLETE) return hideAll();
    const int g = static_cast<int>(gear->value());
    const bool ahead = g == 0 && game::readInt(game::keys::GuideLinesAhead) == 1;
    if (g != 1 && !ahead) return hideAll();
    showing_ = g == 1 ? -1 : 1;

    const GuideShape shape = guideShapeOf(*car);
    // The step is 4 / 16 = 0.25 m, which gives 17 points for 16 pieces, so piece i runs from point
    // i to i + 1.
    const GuideLinePoints path = guidePath(shape, driven->wheelSteerDegrees(), g == 1, guideReach / segmentsPerLine);
    const glm::mat4 world = car->transform().worldMatrix();
    // The road lies a ride height below the car's origin.
    const float roadY = -driven->tuning().rideHeight() + aboveRoad;
    auto draw = [&](const std::vector<engine::Ref<engine::SceneObject>>& pieces, const std::vector<glm::vec2>& pts) {
        for (std::size_t i = 0; i < pieces.size() && i + 1 < pts.size(); ++i)
            if (engine::SceneObject* o = pieces[i].tryGet()) {
                place(*o, world, roadY, pts[i], pts[i + 1], lineWidth);
                const float from = guideReach * static_cast<float>(i) / segmentsPerLine;
                // The colour follows the piece's near end. The small nudge keeps a piece that
                // starts on a mark in the farther band: i = 2 starts at 0.5 m and is yellow.
                if (auto* r = o->get<engine::MeshRenderer>()) r->material = band(bandAt(from + 1e-3f));
            }
    };
    draw(left, path.left);
    draw(right, path.right);
    for (std::size_t m = 0; m < 3 && 2 * m + 1 < marks.size(); ++m) {
        // Turns a mark's distance into a point index: 0.5, 1 and 2 m give 2, 4 and 8. This relies
        // on the step used for the path above.
        const std::size_t i = static_cast<std::size_t>(std::lround(guideMarks[m] / guideReach * segmentsPerLine));
        const glm::vec2 l = path.left[std::min(i, path.left.size() - 1)];
        const glm::vec2 r = path.right[std::min(i, path.right.size() - 1)];
        const glm::vec2 across = glm::normalize(r - l) * markLength;
        if (engine::SceneObject* o = marks[2 * m].tryGet()) place(*o, world, roadY, l, l + across, lineWidth);
        if (engine::SceneObject* o = marks[2 * m + 1].tryGet()) place(*o, world, roadY, r - across, r, lineWidth);
    }
    // Kept from the last frame drawn; hideAll leaves them as they are, so read them together with
    // showing().
    farLeft_ = path.left.back();
    farRight_ = path.right.back();
}

void buildGuideLines(engine::Scene& s) {
    auto& root = s.create("GuideLines");
    auto& lines = root.add<GuideLines>();
    auto piece = [&](const std::string& name, int colour) -> engine::Ref<engine::SceneObject> {
        auto& o = s.create(name, &root);
        auto& r = o.add<engine::MeshRenderer>(engine::MeshKind::Box, band(colour));
        r.castsShadow = false;
        o.setActive(false);
        return o;
    };
    for (int i = 0; i < GuideLines::segmentsPerLine; ++i) {
        // Line pieces start green, but lateUpdate sets their colour by distance before they are
        // seen. Marks keep the colour given here.
        lines.left.push_back(piece("Left" + std::to_string(i), 2));
        lines.right.push_back(piece("Right" + std::to_string(i), 2));
    }
    for (int m = 0; m < 3; ++m) {
        const int colour = m;
        // Left before right for each mark: lateUpdate finds them at 2 * m and 2 * m + 1.
        lines.marks.push_back(piece("MarkLeft" + std::to_string(m), colour));
        lines.marks.push_back(piece("MarkRight" + std::to_string(m), colour));
    }
}

} // namespace content::gameplay
