// The Back key presses the front-most back button a finger could reach.

#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace {

// Each button writes its name to clicked when pressed, so the list shows which button the Back key
// chose and in what order.
class BackButtonTest : public testsupport::EngineFixture {
protected:
    engine::Button& button(engine::Scene& s, const std::string& name, glm::vec2 at, bool back) {
        auto& o = s.create(name);
        auto& r = o.add<engine::UiRect>();
        r.anchor({0, 0});
        r.position = at;
        r.size = {100, 100};
        auto& b = o.add<engine::Button>();
        b.back = back;
        // The name is captured by copy, because the parameter is a reference that may be gone by
        // the time the button is clicked.
        b.onClick.push_back([this, name] { clicked.push_back(name); });
        return b;
    }
    std::vector<std::string> clicked;
};

TEST_F(BackButtonTest, TheFrontMostReachableBackButtonIsPressed) {
    engine::Button *under = nullptr, *top = nullptr;
    engine::SceneObject* cover = nullptr;
    load([&](engine::Scene& s) {
        button(s, "Plain", {400, 0}, false);
        under = &button(s, "Under", {0, 0}, true);
        top = &button(s, "Top", {200, 0}, true);
        // Created last, it lies in front of Top and spans it but not Under. It starts inactive, so
        // the first press reaches Top.
        cover = &s.create("Cover");
        auto& r = cover->add<engine::UiRect>();
        r.anchor({0, 0});
        r.position = {150, 0};
        r.size = {200, 200};
        cover->add<engine::Image>().raycastTarget = true;
        cover->setActive(false);
    });
    EXPECT_TRUE(engine::Ui::pressBack());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Top"}));
    // Covered, switched off or invisible: the next one back is pressed.
    cover->setActive(true);
    EXPECT_TRUE(engine::Ui::pressBack());
    // Each obstacle is lifted before the next is set, so every press tests one reason alone for
    // passing over Top.
    cover->setActive(false);
    top->interactable = false;
    EXPECT_TRUE(engine::Ui::pressBack());
    top->interactable = true;
    top->object().get<engine::UiRect>()->alpha = 0;
    EXPECT_TRUE(engine::Ui::pressBack());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Top", "Under", "Under", "Under"}));
    // None left: nothing happens.
    under->object().setActive(false);
    // Top is still at alpha 0 and Under is now inactive. Plain could be clicked but is no back
    // button, so pressBack reports false and the count stays at four.
    EXPECT_FALSE(engine::Ui::pressBack());
    EXPECT_EQ(clicked.size(), 4u);
}

} // namespace
