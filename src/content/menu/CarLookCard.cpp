// Car selection's look card, in the stats card's place: eight paints in two
// rows and three rim styles, each a button showing its price until bought
// and a tick when chosen; the turntable model wears the chosen ones.

#include "content/cars/CarLooks.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/MenuButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainManager.h"
#include "game/record/CarLook.h"

#include <vector>

namespace content::menu {

using namespace content::ui;

namespace {

// Builds the paint and wheel picker once for all cars, then redraws it for whichever car is asked
// for. The buttons pass their index to the manager, which handles picking, opening and closing.
// The showCarLook callback reads the car's stored look, puts it on the turntable model and updates
// the swatch colours, price tags and ticks. It finds the tags and ticks by their object names, so
// the helpers that create them and the callback must agree on those names.
constexpr float kSwatch = 90;      // at least a finger's 48 dp on the smallest phone
constexpr float kPitch = 94;
// Four 90-unit swatches with 4-unit gaps take 372; the remaining 24 is a 12-unit margin on each
// side, making 396.
constexpr float kCardWidth = 4 * kPitch - 4 + 24;

// Buttons in index order, so a position here is also the paint or wheel style number.
struct LookButtons {
    std::vector<engine::Ref<engine::SceneObject>> paints, wheels;
};

// The width is that of the button it sits on; the tag and its text are cut down from it, so a
// 90-unit swatch gets a 78-unit tag with 46 left for the number.
engine::SceneObject& priceTag(engine::Scene& s, engine::SceneObject& on, std::int32_t price, float width) {
    auto& tag = card(s, "Price", &on, {{0.5f, 1}, {0, -4}, {width - 12, 28}}, {0, 0, 0, 0.6f}, 12);
    picture(s, "Coin", &tag, {{0, 0.5f}, {6, 0}, {20, 20}}, "coin", palette::gold);
    auto& l = label(s, "Text", &tag, {{0, 0.5f}, {28, 0}, {width - 44, 26}}, std::to_string(price), 18, palette::white, true);
    l.align = engine::TextAlign::Left;
    return tag;
}

void tick(engine::Scene& s, engine::SceneObject& on) {
    auto& mark = card(s, "Chosen", &on, {{1, 0}, {-4, 4}, {30, 30}}, palette::green, 15);
    picture(s, "Tick", &mark, {{0.5f, 0.5f}, {0, 0}, {22, 22}}, "check", palette::white);
}

} // namespace

void buildCarLookCard(MenuBuild& b, engine::SceneObject& screen) {
    engine::Scene& s = b.scene;
    game::MainManager& m = b.manager;

    auto& look = card(s, "Look", &screen, {{0, 0.5f}, {40, -30}, {kCardWidth, 420}}, palette::card, 24);
    look.setActive(false);
    m.carLookPanel = look;
    label(s, "PaintTitle", &look, {{0.5f, 0}, {0, 28}, {kCardWidth - 24, 32}}, "PAINT", 22, palette::muted, true);
    auto buttons = std::make_shared<LookButtons>();
    for (int i = 0; i < game::paintCount; ++i) {
        // Four to a row: paint 5 lands in the second row, second column, at x = 106 and y = 150.
        const float x = 12 + kPitch * static_cast<float>(i % 4);
        const float y = 56 + kPitch * static_cast<float>(i / 4);
        auto& sw = buttonFrame(s, "Paint" + std::to_string(i), &look, {{0, 0}, {x, y}, {kSwatch, kSwatch}},
                               palette::white, 18, 0.5f, [&m, i] { m.pickPaint(i); });
        // Index 0 gets no price tag, so the refresh has to cope with a button that lacks one.
        if (i > 0) priceTag(s, sw, game::paintPrice(i), kSwatch);
        tick(s, sw);
        buttons->paints.push_back(sw);
    }
    label(s, "WheelsTitle", &look, {{0.5f, 0}, {0, 260}, {kCardWidth - 24, 32}}, "WHEELS", 22, palette::muted, true);
    // Three buttons share the inner width with two 6-unit gaps: (396 - 24 - 12) / 3 = 120 each.
    const float wheelWidth = (kCardWidth - 24 - 12) / 3;
    for (int i = 0; i < game::wheelStyleCount; ++i) {
        const float x = 12 + (wheelWidth + 6) * static_cast<float>(i);
        auto& w = buttonFrame(s, "Wheels" + std::to_string(i), &look, {{0, 0}, {x, 300}, {wheelWidth, 100}},
                              palette::cardLight, 18, 0.4f, [&m, i] { m.pickWheels(i); });
        label(s, "Name", &w, {{0.5f, 0}, {0, 30}, {wheelWidth - 8, 48}}, wheelStyleName(i), 18, palette::white, true);
        if (i > 0) priceTag(s, w, game::wheelStylePrice(i), wheelWidth);
        tick(s, w);
        buttons->wheels.push_back(w);
    }

    m.carLookOpenBtn = button(s, "LookOpen", &screen, {{0, 1}, {40, -40}, {300, 96}}, palette::purple, "PAINT", "",
                              [&m] { m.openCarLook(); }, 48, 30);
    m.carLookOpenBtn->setActive(false);
    // Takes exactly the same place as the open button, so only one of the two should be visible at
    // a time. Both start hidden.
    m.carLookDoneBtn = button(s, "LookDone", &screen, {{0, 1}, {40, -40}, {300, 96}}, palette::green, "DONE", "check",
                              [&m] { m.closeCarLook(); }, 48, 30);
    m.carLookDoneBtn->setActive(false);

    const CarCatalog* cars = &b.cars;
    // Holds the catalogue by pointer and the manager by reference, so both must outlive the
    // callback; the button list is kept alive by its shared pointer.
    m.showCarLook = [&m, cars, buttons](int car) {
        if (car < 0 || car >= cars->count()) return;
        const CarInfo& info = cars->at(car);
        const game::CarLook chosen = game::readCarLook(car);
        // The model may be absent; the card is still updated then.
        if (auto* model = m.playerCars[car].tryGet()) applyCarLook(*model, info, chosen);
        for (int i = 0; i < game::paintCount; ++i) {
            engine::SceneObject& sw = *buttons->paints[static_cast<std::size_t>(i)];
            // Swatches are recoloured on each call because the paint colours depend on the car.
            sw.get<engine::Image>()->color = carPaint(info, i);
            if (engine::SceneObject* tag = sw.find("Price")) tag->setActive(!game::paintOwned(car, i));
            // Not checked for null, unlike the price tag, because every button is given a tick
            // when built.
            sw.find("Chosen")->setActive(chosen.paint == i);
        }
        for (int i = 0; i < game::wheelStyleCount; ++i) {
            engine::SceneObject& w = *buttons->wheels[static_cast<std::size_t>(i)];
            if (engine::SceneObject* tag = w.find("Price")) tag->setActive(!game::wheelStyleOwned(car, i));
            w.find("Chosen")->setActive(chosen.wheels == i);
        }
    };
}

} // namespace content::menu
