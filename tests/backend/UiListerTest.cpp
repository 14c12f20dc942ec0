// The interface listing: rectangles in pixels of the actual window, what
// each element is, a button's label from its child text, and a new set
// printed only when something changed.

#include "engine/backend/UiLister.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using engine::Ui;
using engine::backend::UiLister;
using nlohmann::json;

// Builds a small interface in a scene and checks the JSON lines the lister makes of it. SetUp
// nests a labelled button and a slider under one stretched canvas, four elements in all. One test
// hands them to describe and reads single lines back through find; the other drives update with
// invented times, so the wait between sets is tested without a real clock.
class UiListerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        load([this](engine::Scene& s) {
            auto& canvas = s.create("Canvas");
            canvas.add<engine::UiRect>().stretch();
            auto& play = s.create("Play", &canvas);
            auto& r = play.add<engine::UiRect>();
            r.anchor({0, 0});
            r.position = {100, 200};
            r.size = {300, 80};
            play.add<engine::Image>().symbol = "play";
            button = &play.add<engine::Button>();
            auto& label = s.create("Label", &play);
            label.add<engine::UiRect>().stretch();
            text = &label.add<engine::Text>();
            text->text = "PLAY";
            auto& gear = s.create("Gear", &canvas);
            gear.add<engine::UiRect>();
            gear.add<engine::Slider>().maxValue = 2;
        });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Ui::reset();
    }
    json find(const std::vector<std::string>& lines, const std::string& path) {
        for (const auto& l : lines) {
            // A line that is not a whole JSON document makes parse throw. The copy is not const,
            // so "ui" looked up in an object without it gives null, which equals no path.
            json j = json::parse(l);
            if (j["ui"] == path) return j;
        }
        return json();
    }
    engine::Button* button = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(UiListerTest, RectanglesAreInWindowPixels) {
    Ui::setScreenPixels(1920, 1080); // 1.5 pixels a unit
    const auto lines = UiLister::describe(Ui::shownElements(), Ui::pixelsPerUnit(), 7);
    const json play = find(lines, "Canvas/Play");
    // play is const, and reading a key from a const null value throws, so a missing element has to
    // stop the test here.
    ASSERT_FALSE(play.is_null());
    // At 1.5 pixels a unit, 100,200 becomes 150,300 and 300 by 80 becomes 450 by 120.
    EXPECT_EQ(play["x"], 150);
    EXPECT_EQ(play["y"], 300);
    EXPECT_EQ(play["w"], 450);
    EXPECT_EQ(play["h"], 120);
    EXPECT_EQ(play["frame"], 7);
    EXPECT_EQ(play["kinds"], json({"Image", "Button"}));
    EXPECT_EQ(play["symbol"], "play");
    EXPECT_EQ(play["label"], "PLAY");
    EXPECT_EQ(play["interactable"], true);
    EXPECT_EQ(find(lines, "Canvas/Play/Label")["text"], "PLAY");
    EXPECT_EQ(find(lines, "Canvas/Gear")["value"], 0.0);
    EXPECT_EQ(find(lines, "Canvas")["w"], 1920);
}

TEST_F(UiListerTest, ASetIsPrintedWhenItChangesAtMostFourTimesASecond) {
    UiLister lister;
    std::ostringstream out;
    auto print = [&](double t) {
        out.str("");
        return lister.update(out, Ui::shownElements(), Ui::pixelsPerUnit(), 1, t);
    };
    ASSERT_TRUE(print(0.0));
    const std::string first = out.str();
    EXPECT_NE(first.find("{\"count\":4,\"uiFrame\":1}"), std::string::npos) << first;
    EXPECT_FALSE(print(1.0)) << "nothing changed";
    text->text = "GO";
    // Only 0.1 s after the last call but 1.1 s after the last printed set: the wait runs from
    // printing, not from asking.
    EXPECT_TRUE(print(1.1));
    EXPECT_NE(out.str().find("\"label\":\"GO\""), std::string::npos);
    button->interactable = false;
    EXPECT_FALSE(print(1.2)) << "too soon after the last set";
    // Nothing changed since 1.2: the change held back then is still pending, and 0.3 s have passed
    // since the set at 1.1.
    EXPECT_TRUE(print(1.4)) << "the change is printed once the quarter second is up";
    EXPECT_NE(out.str().find("\"interactable\":false"), std::string::npos);
}

} // namespace
