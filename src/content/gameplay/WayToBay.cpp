/*
 * Builds the arrow, its disc and its distance plate under the HUD root, then hands the parts to a
 * BayPointer that works them during play.
 */
#include "content/gameplay/WayToBay.h"

#include "content/ui/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/BayPointer.h"
#include "game/gameplay/GameManager.h"

namespace content::gameplay {

using namespace content::ui;

void buildWayToBay(engine::Scene& s, engine::SceneObject& hudRoot, game::GameManager& gm) {
    auto& arrow = group(s, "BayArrow", &hudRoot, {{0, 0}, {0, 0}, {96, 112}});
    // Centred, so that the group is placed by its middle and not by a corner.
    arrow.get<engine::UiRect>()->pivot = {0.5f, 0.5f};
    auto& disc = card(s, "Disc", &arrow, {{0.5f, 0}, {0, 0}, {72, 72}}, palette::hud, 36);
    auto& image = picture(s, "Arrow", &disc, {{0.5f, 0.5f}, {0, 0}, {52, 52}}, "arrow-up", palette::gold);
    // On a dark plate of its own: it may lie over a white roof.
    auto& plate = card(s, "Plate", &arrow, {{0.5f, 1}, {0, 0}, {96, 36}}, palette::hud, 18);
    auto& distance = label(s, "Distance", &plate, {{0.5f, 0.5f}, {0, 0}, {92, 34}}, "", 26, palette::white, true);
    // Hidden from the start; the pointer is added to hudRoot, so it does not sit on the object
    // being switched off.
    arrow.setActive(false);
    auto& pointer = hudRoot.add<game::BayPointer>();
    pointer.arrow = arrow;
    pointer.arrowImage = image;
    pointer.distanceText = distance;
    pointer.marking = gm.parkingMat;
    // With no default colour set, the pointer keeps its own calm value.
    if (gm.parkingDefaultColor) pointer.calm = gm.parkingDefaultColor->color;
    pointer.bright = {1.0f, 1.0f, 0.85f, 1.0f};
}

} // namespace content::gameplay
