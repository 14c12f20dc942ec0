// Car selection: browse arrows, one stats card per car, select or
// buy with the price, and the not-enough-coins warning.

#include "game/cameras/RG1_camtouchscreen.h"
#include "content/menu/MenuBuild.h"
#include "content/ui/FitWidth.h"
#include "content/ui/PointerTrigger.h"
#include "content/menu/MenuButton.h"
#include "engine/anim/ValueAnimation.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/menu/MainManager.h"

#include <algorithm>

namespace content::menu {

using namespace content::ui;

namespace {

// Builds the car selection screen once, hidden, and hands its parts to the main manager, which the
// arrow and buy handlers call back into. One stats card is made for each car in the list, in list
// order, stacked in the same spot and inactive, so browsing is a matter of switching cards rather
// than rebuilding them. The cards are assembled from labelled bars. Select and buy likewise share
// one place.
void specBar(engine::Scene& s, engine::SceneObject& parent, const std::string& name, float y, int value,
             engine::Color colour) {
    auto& row = group(s, name, &parent, {{0.5f, 0}, {0, y}, {300, 44}});
    auto& l = label(s, "Label", &row, {{0, 0.5f}, {0, 0}, {110, 40}}, name, 20, palette::muted, true);
    l.align = engine::TextAlign::Left;
    auto& track = card(s, "Track", &row, {{1, 0.5f}, {0, 0}, {180, 16}}, {1, 1, 1, 0.12f}, 8);
    // The value is a percentage of the 180-wide track, held to 0-100 so that a fill can't run past
    // it: 50 gives 90, and 120 gives 180.
    const float w = 180.0f * static_cast<float>(std::clamp(value, 0, 100)) / 100.0f;
    // At least 16 wide, twice the corner radius, so the ends stay round. Values of 8 and below
    // therefore look alike: 5 would be 9 wide but is drawn at 16.
    card(s, "Fill", &track, {{0, 0.5f}, {0, 0}, {std::max(w, 16.0f), 16}}, colour, 8);
}

engine::SceneObject& specCard(MenuBuild& b, engine::SceneObject& parent, const CarInfo& car) {
    engine::Scene& s = b.scene;
    auto& c = card(s, "Stats" + std::to_string(car.index), &parent, {{0, 0.5f}, {40, 10}, {340, 300}}, palette::card,
                   24);
    c.get<engine::Image>()->outline = {car.body.r, car.body.g, car.body.b, 0.9f};
    label(s, "Name", &c, {{0.5f, 0}, {0, 42}, {320, 44}}, car.name, 32, palette::white, true);
    label(s, "Style", &c, {{0.5f, 0}, {0, 80}, {320, 28}}, bodyStyleName(car.style), 20, palette::muted);
    // The rows are 44 high and start 50 apart, so the last ends at 274 inside the 300-high card. A
    // fourth row would need a taller card.
    specBar(s, c, "SPEED", 130, car.specs.speed, palette::orange);
    specBar(s, c, "HANDLING", 180, car.specs.handling, palette::blue);
    specBar(s, c, "BRAKES", 230, car.specs.brakes, palette::green);
    popIn(c, 0.4f);
    c.setActive(false);
    return c;
}

} // namespace

void buildCarSelection(MenuBuild& b) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;
    auto& screen = fill(s, "CarSelection", &b.canvas);
    screen.setActive(false);
    m.CarSelectionObjs[0] = screen;

    // Behind every control: dragging here turns the orbit camera.
    auto& dragArea = fill(s, "OrbitDragArea", &screen);
    dragArea.add<engine::PointerArea>();
    auto& trigger = dragArea.add<PointerTrigger>();
    if (auto* orbit = m.Car_sel_cam ? m.Car_sel_cam->get<game::RG1_camtouchscreen>() : nullptr) {
        engine::Ref<game::RG1_camtouchscreen> cam = orbit;
        trigger.onEnter.push_back([cam] { cam->entertouch(); });
        trigger.onExit.push_back([cam] { cam->outtouch(); });
    }

    label(s, "Title", &screen, {{0.5f, 0}, {0, 52}, {600, 56}}, "CHOOSE YOUR CAR", 36, palette::white, true);
    asBack(roundButton(s, "Back", &screen, {{0, 0}, {24, 22}, {68, 68}}, palette::cardLight, "arrow-left",
                b.command("CSBACK")));

    auto& specs = group(s, "Specs", &screen, {{0, 0.5f}, {0, 0}, {420, 340}});
    // The car stands in the middle of the screen, about 380 units wide
    // whichever way the turntable turns it: the card shrinks (about its left
    // edge) where it would run under the car, as on a 4:3 screen.
    auto& fit = specs.add<FitWidth>();
    fit.width = 680;
    fit.reserve = 480;
    for (const CarInfo& car : b.cars.cars()) m.carSpecs.push_back(specCard(b, specs, car));

    // The arrows sit either side of the turntable, level with its deck under
    // the car: the previous one just right of the stats card (which ends 380
    // in), so on a narrow screen it is clear of the car's nose and tail, the
    // next one at the right edge, above the select button.
    m.previousBtn = roundButton(s, "Previous", &screen, {{0, 0.5f}, {404, 150}, {84, 84}}, palette::hud,
                                "arrow-left", [&m] { m.previosuCar(); });
    m.nextBtn = roundButton(s, "Next", &screen, {{1, 0.5f}, {-40, 150}, {84, 84}}, palette::hud, "arrow-right",
                            [&m] { m.nextCar(); });

    m.selectBtn = button(s, "Select", &screen, {{1, 1}, {-40, -40}, {300, 96}}, palette::green, "SELECT", "check",
                         b.command("SelectCar"), 48, 38);
    auto& buy = button(s, "Buy", &screen, {{1, 1}, {-40, -40}, {300, 96}}, palette::orange, "", "",
                       [&m] { m.buyCar(); }, 48);
    picture(s, "Coin", &buy, {{0, 0.5f}, {26, 0}, {56, 56}}, "coin", palette::gold);
    auto& price = label(s, "Price", &buy, {{0, 0.5f}, {92, 0}, {196, 80}}, "0 Coins", 32, palette::white, true);
    price.align = engine::TextAlign::Left;
    m.purchaseCarTxt = price;
    label(s, "Hint", &buy, {{0.5f, 0}, {0, -16}, {210, 24}}, "BUY", 18, palette::gold, true);
    buy.setActive(false);
    m.buyBtn = buy;

    auto& warning = card(s, "NoCoinsWarning", &screen, {{0.5f, 1}, {0, -160}, {660, 64}}, palette::red, 32);
    label(s, "Text", &warning, {{0.5f, 0.5f}, {0, 0}, {640, 56}}, "Not enough coins yet - finish levels to earn more!",
          22, palette::white, true);
    popIn(warning, 0.25f).autoPlay = true;
    warning.setActive(false);
    m.noCoinsWarning = warning;
    buildCarLookCard(b, screen);
}

} // namespace content::menu
