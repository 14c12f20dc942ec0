#include "content/gameplay/GameplayScene.h"

#include "content/ui/TurnPhoneCard.h"
#include "content/ui/AchievementToastCard.h"
#include "content/gameplay/PlayMeter.h"
#include "content/gameplay/GameplayParts.h"
#include "content/gameplay/GuideLines.h"
#include "content/gameplay/LevelMaterials.h"
#include "content/ui/BackKey.h"
#include "content/ui/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/DrivenLine.h"
#include "game/gameplay/GameManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/car/CarControls.h"

namespace content {

void buildGameplayScene(engine::Scene& s) {
    using namespace gameplay;

    // The controller: the gear selector first, so its start runs before the
    // level start-up, which uses it.
    Controller c;
    c.object = &s.create("GameController");
    c.controls = &c.object->add<game::CarControls>();
    c.manager = &c.object->add<game::GameManager>();
    // After GameManager, whose start places the car it follows.
    c.object->add<game::DrivenLine>();
    game::GameManager& gm = *c.manager;
    s.create("Analytics").add<game::AnalyticsManager>();

    gm.parkingMat = looks::parking();
    gm.parkingGreenColor = looks::parkingGreen();
    gm.parkingDefaultColor = looks::parkingDefault();
    fillLevels(gm);

    buildWorld(s, gm);
    buildCameras(s, gm);

    auto& canvas = ui::fill(s, "Canvas", nullptr);
    canvas.add<ui::BackKey>();
    buildHud(s, canvas, c);
    // The hint the first parking zone shows for 3 s.
    auto& findParking = ui::card(s, "FindParkingPanel", &canvas, {{0.5f, 0}, {0, 110}, {520, 76}}, ui::palette::green, 38);
    ui::label(s, "Text", &findParking, {{0.5f, 0.5f}, {0, 0}, {500, 60}}, "Nice stop! Now find your bay", 30, ui::palette::white, true);
    findParking.setActive(false);
    buildPanels(s, canvas, c);
    ui::buildAchievementToast(s, canvas);
    s.create("PlayMeter").add<PlayMeter>();

    buildCars(s, gm, findParking);
    buildGuideLines(s);
    ui::buildTurnPhoneCard(s);
}

} // namespace content
