// Painting the interface into ImGui draw lists: every named symbol draws
// inside its square, a pressed button sinks and darkens, one that cannot
// be pressed is greyed, and text sits where its alignment puts it.

#include "engine/backend/render/FontSet.h"
#include "engine/backend/render/SymbolPainter.h"
#include "engine/backend/render/UiPainter.h"
#include "drive/SteeringWheel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using engine::Ui;
using namespace engine::backend;

// Paints interface elements and symbols into an ImGui draw list and judges them by the vertices
// that come out, with no window or GPU. The fixture opens an ImGui frame in SetUp and keeps it
// open until TearDown, so every paint of a test adds to the same list. paintAll and boundsSince
// measure only what was added after a remembered index, which lets a test change one property,
// paint again and compare the two boxes.
struct Box {
    // The bounds start inside out, so the first visible vertex replaces all four; with no visible
    // vertex they stay that way.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    int vertices = 0;
    ImU32 firstColour = 0;
};

// The bounds of the vertices added since `from`, ignoring the transparent
// fringe ImGui adds for smooth edges.
Box boundsSince(const ImDrawList& list, int from) {
    Box b;
    for (int i = from; i < list.VtxBuffer.Size; ++i) {
        const ImDrawVert& v = list.VtxBuffer[i];
        if (((v.col >> IM_COL32_A_SHIFT) & 0xFF) == 0) continue;
        // The count is still 0 at the first visible vertex, so the colour is taken from that one
        // alone.
        if (b.vertices++ == 0) b.firstColour = v.col;
        b.x0 = std::min(b.x0, v.pos.x);
        b.y0 = std::min(b.y0, v.pos.y);
        b.x1 = std::max(b.x1, v.pos.x);
        b.y1 = std::max(b.y1, v.pos.y);
    }
    return b;
}

class UiPainterTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its settings file, so no saved state
        // reaches the tests.
        io.IniFilename = nullptr;
        io.DisplaySize = {1280, 720};
        std::string error;
        ASSERT_TRUE(fonts.load("/usr/share/fonts/truetype/dejavu", error)) << error;
        ASSERT_TRUE(fonts.build(*io.Fonts, 1.0f, error)) << error;
        unsigned char* pixels;
        int w, h;
        // Asking for the texture makes ImGui build the atlas if it is not built yet, which has to
        // happen before NewFrame. The pixels themselves are not used.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        ImGui::NewFrame();
        // The list belongs to the context and is emptied by NewFrame, so it is fetched after that
        // call and used within this one frame.
        list = ImGui::GetBackgroundDrawList();
    }
    void TearDown() override {
        ImGui::EndFrame();
        // This frees the draw list too, so list must not be used from here on.
        ImGui::DestroyContext(context);
        EngineFixture::TearDown();
    }
    // A 200x100 element at 100,100 holding an image and optionally a button.
    engine::SceneObject& element(engine::Scene& s, const char* name) {
        auto& o = s.create(name);
        auto& r = o.add<engine::UiRect>();
        // With the anchor at 0,0 the position is the top left corner: the element covers 100..300
        // by 100..200, its centre at 200,150. The tests compare with these numbers directly, which
        // needs a scale of one pixel a unit.
        r.anchor({0, 0});
        r.position = {100, 100};
        r.size = {200, 100};
        return o;
    }
    Box paintAll() {
        const int from = list->VtxBuffer.Size;
        painter.paint(*list, Ui::shownElements(), Ui::pixelsPerUnit());
        return boundsSince(*list, from);
    }

    ImGuiContext* context = nullptr;
    FontSet fonts;
    // Members are constructed in the order they are declared, so fonts must stay above. The
    // painter is given the set while it is still empty; SetUp loads it afterwards.
    UiPainter painter{fonts};
    ImDrawList* list = nullptr;
};

TEST_F(UiPainterTest, EverySymbolDrawsInsideItsSquare) {
    const char* names[] = {"hand",  "lock",  "star",  "star-empty", "arrow-left", "arrow-right", "arrow-up",
                           "arrow-down", "pause", "gear", "camera", "check", "coin", "music",
                           "sfx",   "wheel", "pedal", "close", "play", "sfx-off", "music-off"};
    for (const char* name : names) {
        ASSERT_TRUE(SymbolPainter::known(name)) << name;
        const int from = list->VtxBuffer.Size;
        // A wide rectangle: the symbol keeps its shape in the centred square 150..250.
        ASSERT_TRUE(SymbolPainter::paint(*list, name, 100, 100, 200, 100, {1, 1, 1, 1}, {0, 0, 0, 0}));
        const Box b = boundsSince(*list, from);
        // An empty box would pass the checks below: 1e9 is a fine x0, -1e9 a fine x1, and two
        // negative sides multiply to a large area. The vertex count is what catches a symbol that
        // draws nothing.
        EXPECT_GE(b.vertices, 3) << name;
        EXPECT_GE(b.x0, 149.0f) << name;
        EXPECT_LE(b.x1, 251.0f) << name;
        EXPECT_GE(b.y0, 99.0f) << name;
        EXPECT_LE(b.y1, 201.0f) << name;
        // A fifth of the 100 by 100 square.
        EXPECT_GT((b.x1 - b.x0) * (b.y1 - b.y0), 2000.0f) << name << " is too small to read";
    }
    const int before = list->VtxBuffer.Size;
    EXPECT_FALSE(SymbolPainter::known("unicorn"));
    EXPECT_FALSE(SymbolPainter::paint(*list, "unicorn", 0, 0, 10, 10, {1, 1, 1, 1}, {}));
    EXPECT_EQ(list->VtxBuffer.Size, before);
}

TEST_F(UiPainterTest, APressedButtonSinksAndDarkensAndALockedOneIsGrey) {
    engine::Button* button = nullptr;
    load([&](engine::Scene& s) {
        auto& o = element(s, "Button");
        o.add<engine::Image>().color = {0.2f, 0.8f, 0.3f, 1};
        button = &o.add<engine::Button>();
    });
    const Box up = paintAll();
    EXPECT_NEAR(up.x0, 100, 1);
    EXPECT_NEAR(up.x1, 300, 1);
    button->setPressed(true);
    const Box down = paintAll();
    EXPECT_GT(down.x0, up.x0 + 2);
    EXPECT_LT(down.x1, up.x1 - 2);
    EXPECT_NEAR((down.x0 + down.x1) * 0.5f, 200, 1) << "it shrinks about its centre";
    const ImVec4 upColour = ImGui::ColorConvertU32ToFloat4(up.firstColour);
    const ImVec4 downColour = ImGui::ColorConvertU32ToFloat4(down.firstColour);
    // Green is compared because it is the strongest channel of the image's colour, 0.8, where
    // darkening shows most.
    EXPECT_LT(downColour.y, upColour.y);
    // Released first, so that the grey comes from interactable alone.
    button->setPressed(false);
    button->interactable = false;
    const ImVec4 grey = ImGui::ColorConvertU32ToFloat4(paintAll().firstColour);
    EXPECT_NEAR(grey.x, grey.y, 0.01f);
    EXPECT_NEAR(grey.y, grey.z, 0.01f);
    EXPECT_LT(grey.w, 1.0f);
}

TEST_F(UiPainterTest, TextFollowsItsAlignmentAndScalesWithTheScreen) {
    engine::Text* text = nullptr;
    load([&](engine::Scene& s) {
        auto& o = element(s, "Label");
        text = &o.add<engine::Text>();
        text->text = "Hello";
        text->fontSize = 30;
    });
    text->align = engine::TextAlign::Left;
    const Box left = paintAll();
    text->align = engine::TextAlign::Centre;
    const Box centre = paintAll();
    text->align = engine::TextAlign::Right;
    const Box right = paintAll();
    EXPECT_NEAR(left.x0, 100, 4);
    EXPECT_NEAR((centre.x0 + centre.x1) * 0.5f, 200, 4);
    EXPECT_NEAR(right.x1, 300, 4);
    EXPECT_NEAR((centre.y0 + centre.y1) * 0.5f, 150, 6) << "vertically centred";
    EXPECT_GT(centre.y1 - centre.y0, 15);
    // One line of 30 unit type stays under 32 pixels from top to bottom, which the wrapped text
    // below is measured against.
    EXPECT_LT(centre.y1 - centre.y0, 32);
    // Too long for one line: it wraps inside the rectangle's width.
    text->text = "A label far too long to fit on one line of this box";
    text->align = engine::TextAlign::Left;
    const Box wrapped = paintAll();
    EXPECT_LE(wrapped.x1, 301);
    // Over 60 pixels is more than one line can reach, so the text really was broken and not just
    // cut off at the edge.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 60);
}

} // namespace

namespace {

TEST_F(UiPainterTest, ASteeringWheelTurnedByAFingerIsDrawnTurned) {
    engine::SceneObject* wheel = nullptr;
    load([&](engine::Scene& s) {
        wheel = &element(s, "Wheel"); // 200 x 100 at 100,100: centre 200,150
        wheel->add<engine::Image>().color = {1, 1, 1, 1};
        wheel->add<drive::SteeringWheel>();
    });
    clock->frames(1);
    const Box upright = paintAll();
    EXPECT_NEAR(upright.x1 - upright.x0, 200, 1);
    EXPECT_NEAR(upright.y1 - upright.y0, 100, 1);
    // A quarter turn to the right: from above the hub round to its right.
    Ui::pointerDown(0, {200, 105});
    // Seen from the hub at 200,150 the finger starts straight above; this point is 40 right and 35
    // up, about 49 degrees round, and the next is level with the hub, at 90. The distance grows
    // from 45 to 90 pixels on the way without changing the turn.
    Ui::pointerMove(0, {240, 115});
    Ui::pointerMove(0, {290, 150});
    // No frame runs between the moves and this paint, so the pointer events alone must be enough
    // to turn the picture.
    const Box turned = paintAll();
    // A quarter turn swaps the sides: 200 by 100 becomes 100 by 200 about the same centre.
    EXPECT_NEAR(turned.x1 - turned.x0, 100, 1);
    EXPECT_NEAR(turned.y1 - turned.y0, 200, 1);
    EXPECT_NEAR((turned.x0 + turned.x1) * 0.5f, 200, 1) << "it turns about its centre";
    // The wheel is the scene's one element, so front is the wheel; a turn to the right counts as
    // positive degrees.
    EXPECT_NEAR(Ui::shownElements().front().rotation, 90, 0.5f);
    Ui::pointerUp(0, {290, 150});
}

} // namespace
