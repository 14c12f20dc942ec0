// Frames redraw only what changed (see FrameTarget, DamageTracker): the
// picture must be exactly the one a full redraw gives, whatever moved, and
// a frame where nothing changed must draw nothing. Through the real window
// loop on SDL's offscreen driver, checked through its screenshots.

#include "backend/PngImage.h"

#include "engine/assets/Assets.h"
#include "engine/backend/WindowApp.h"
#include "engine/backend/render/Damage.h"
#include "engine/backend/render/DamageTracker.h"
#include "engine/loop/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace engine;
using backend::Damage;
using backend::DamageMark;
using backend::DamageTracker;
using backend::PixelBox;
using backendtest::PngImage;

// ---- the boxes and the tracker, without GL ----

TEST(Damage, NearBoxesJoinFarOnesStayApartAndFullSwallowsAll) {
    struct Case {
        std::vector<PixelBox> added;
        std::vector<PixelBox> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{{0, 0, 0, 5}}, {}}, // empty boxes add nothing
        {{{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},          // overlapping
        {{{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 20, 10}}},         // side by side: little waste
        {{{0, 0, 10, 10}, {500, 500, 510, 510}}, {{0, 0, 10, 10}, {500, 500, 510, 510}}}, // far apart
    };
    for (const Case& c : cases) {
        Damage d;
        for (const PixelBox& b : c.added) d.add(b);
        EXPECT_EQ(d.regions(1000, 1000), c.expected) << c.added.size() << " boxes";
        EXPECT_EQ(d.none(), c.expected.empty());
    }
    // Never more than four boxes, and together they still cover everything added.
    Damage many;
    std::vector<PixelBox> added;
    for (int i = 0; i < 9; ++i) {
        added.push_back({i * 100, (i % 3) * 300, i * 100 + 10, (i % 3) * 300 + 10});
        many.add(added.back());
    }
    const auto regions = many.regions(1000, 1000);
    EXPECT_LE(regions.size(), Damage::kMaxBoxes);
    for (const PixelBox& b : added) {
        bool covered = false;
        for (const PixelBox& r : regions) covered = covered || (r.x0 <= b.x0 && r.y0 <= b.y0 && r.x1 >= b.x1 && r.y1 >= b.y1);
        EXPECT_TRUE(covered) << b.x0 << "," << b.y0;
    }
    many.add(Damage::everything());
    EXPECT_EQ(many.regions(64, 32), (std::vector<PixelBox>{{0, 0, 64, 32}}));
    // Boxes past the window's edge are cut to it.
    Damage edge;
    edge.add(PixelBox{-5, -5, 10, 10});
    EXPECT_EQ(edge.regions(8, 8), (std::vector<PixelBox>{{0, 0, 8, 8}}));
}

TEST(DamageTracker, AChangedMarkDamagesWhereItWasAndWhereItIs) {
    DamageTracker t;
    auto marks = [](std::vector<DamageMark> m) { return m; };
    auto first = marks({{1, {0, 0, 10, 10}}, {2, {50, 50, 60, 60}}});
    EXPECT_TRUE(t.update(first, false).full()) << "nothing to compare with";
    auto same = marks({{1, {0, 0, 10, 10}}, {2, {50, 50, 60, 60}}});
    EXPECT_TRUE(t.update(same, false).none());
    // The second thing moved (its hash changed with it): old and new boxes.
    auto moved = marks({{1, {0, 0, 10, 10}}, {3, {70, 50, 80, 60}}});
    EXPECT_EQ(t.update(moved, false).regions(100, 100), (std::vector<PixelBox>{{50, 50, 60, 60}, {70, 50, 80, 60}}));
    // Moved a little: the two boxes overlap and make one.
    auto nudged = marks({{1, {0, 0, 10, 10}}, {5, {72, 50, 82, 60}}});
    EXPECT_EQ(t.update(nudged, false).regions(100, 100), (std::vector<PixelBox>{{70, 50, 82, 60}}));
    // Something came: the marks no longer pair up.
    auto more = marks({{1, {0, 0, 10, 10}}, {3, {70, 50, 80, 60}}, {4, {0, 90, 5, 95}}});
    EXPECT_TRUE(t.update(more, false).full());
    auto again = marks({{1, {0, 0, 10, 10}}, {3, {70, 50, 80, 60}}, {4, {0, 90, 5, 95}}});
    EXPECT_TRUE(t.update(again, true).full()) << "a moved camera damages everything";
    t.reset();
    auto afterReset = marks({{1, {0, 0, 10, 10}}, {3, {70, 50, 80, 60}}, {4, {0, 90, 5, 95}}});
    EXPECT_TRUE(t.update(afterReset, false).full());
}

// ---- the real loop ----

class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::clear();
        Ui::reset();
        Input::reset();
    }
    void TearDown() override {
        engine_.reset();
        Assets::clear();
        Ui::reset();
    }
    // A lot with a still box, a box that the test moves, a panel whose
    // colour it changes and a label.
    void build() {
        engine_.reset();
        Assets::clear();
        Ui::reset();
        engine_ = std::make_unique<Engine>();
        engine_->scenes().registerScene(5, "lot", [](Scene& s) {
            auto mesh = [&](const char* name, MeshKind kind, Color c, glm::vec3 at, glm::vec3 size) -> SceneObject& {
                SceneObject& o = s.create(name);
                o.transform().localPosition = at;
                o.add<MeshRenderer>(kind, Assets::material(std::string("test.") + name, c)).size = size;
                return o;
            };
            mesh("Ground", MeshKind::Plane, {0.4f, 0.6f, 0.35f, 1}, {0, 0, 0}, {80, 1, 80});
            mesh("Still", MeshKind::Box, {0.9f, 0.9f, 0.9f, 1}, {-3, 0.75f, 6}, {1.5f, 1.5f, 1.5f});
            mesh("Mover", MeshKind::Box, {0.9f, 0.3f, 0.1f, 1}, {0, 0.6f, 4}, {1.2f, 1.2f, 2.4f});
            SceneObject& cam = s.create("Camera");
            const glm::vec3 eye{0, 6, -8}, target{0, 0, 6};
            cam.transform().localPosition = eye;
            cam.transform().localRotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
            cam.add<Camera>();
            SceneObject& canvas = s.create("Canvas");
            canvas.add<UiRect>().stretch();
            SceneObject& panel = s.create("Panel", &canvas);
            auto& r = panel.add<UiRect>();
            r.anchor({0, 1});
            r.position = {150, -80};
            r.size = {220, 90};
            auto& img = panel.add<Image>();
            img.color = {0.1f, 0.5f, 0.9f, 1};
            img.cornerRadius = 16;
            SceneObject& label = s.create("Label", &panel);
            label.add<UiRect>().stretch();
            label.add<Text>().text = "Partial";
        });
        engine_->scenes().loadNow(5);
    }
    SceneObject& find(const char* name) { return *engine_->activeScene().find(name); }

    testsupport::ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    testsupport::TempDir dir_{"partial"};
    std::unique_ptr<Engine> engine_;

    // The same frames, redrawn in part or in full: the box drives across
    // the view (its shadow with it), the panel changes colour once and the
    // box stops, so the last frames redraw only small boxes. `scale` fixes
    // the 3D view's (0: the window's pixels); `smoothing` its anti-aliasing.
    void playMoving(bool redrawAll, const std::string& shot, float scale = 0,
                    std::optional<backend::AntiAliasing> smoothing = std::nullopt) {
        build();
        backend::WindowOptions o;
        o.vsync = false;
        o.redrawAll = redrawAll;
        o.maxFrames = 48;
        o.screenshotFrame = 48;
        o.screenshotPath = shot;
        o.renderScale = scale;
        if (smoothing) {
            o.graphics = [] { return 2; };
            o.antiAliasing = smoothing;
        }
        o.onFramePresented = [&](int frame) {
            if (frame >= 34 && frame < 44) find("Mover").transform().localPosition.x += 0.35f;
            if (frame == 40) find("Canvas/Panel").get<Image>()->color = {0.9f, 0.2f, 0.5f, 1};
        };
        ASSERT_EQ(backend::runWindow(*engine_, o), 0);
    }
    static long differingPixels(const PngImage& a, const PngImage& b) {
        long differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const auto p = a.at(x, y), q = b.at(x, y);
                if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differing;
            }
        return differing;
    }
};

TEST_F(PartialRedrawTest, WhatChangedIsRedrawnAsAFullFrameWouldShowIt) {
    struct Case {
        const char* what;
        float scale;
        std::optional<backend::AntiAliasing> smoothing;
    };
    // The window's pixels as they were; the 3D view at half of them, scaled
    // up and smoothed in the upscale; at 0.75, multisampled and resolved.
    const Case cases[] = {{"whole", 0, std::nullopt},
                          {"half, smoothed in the upscale", 0.5f, backend::AntiAliasing::PostProcess},
                          {"three quarters, multisampled", 0.75f, backend::AntiAliasing::Multisample}};
    for (const Case& c : cases) {
        const std::string partial = (dir_ / "partial.png").string(), full = (dir_ / "full.png").string();
        playMoving(false, partial, c.scale, c.smoothing);
        playMoving(true, full, c.scale, c.smoothing);
        const PngImage a(partial), b(full);
        ASSERT_EQ(a.width(), 1280) << "no screenshot at " << partial;
        ASSERT_EQ(b.width(), 1280) << "no screenshot at " << full;
        EXPECT_EQ(differingPixels(a, b), 0) << c.what << ": pixels where the partly redrawn frame differs from the full one";
        // And the frame shows what it should: the panel (anchored bottom left,
        // 150 to 370 across, 550 to 640 down) in its new colour, beside the label.
        const auto panel = a.meanAround(170, 620, 3);
        EXPECT_GT(panel.r, panel.b) << c.what << ": the panel's new colour";
    }
}

TEST_F(PartialRedrawTest, TheInterfaceStaysSharpOverAScaledView) {
    // The same frame with the 3D view at the window's pixels and at half:
    // the label and its panel are the very same pixels, the scene is not.
    const std::string whole = (dir_ / "whole.png").string(), half = (dir_ / "half.png").string();
    playMoving(true, whole, 1.0f);
    playMoving(true, half, 0.5f);
    const PngImage a(whole), b(half);
    ASSERT_EQ(a.width(), 1280) << "no screenshot at " << whole;
    ASSERT_EQ(b.width(), 1280) << "no screenshot at " << half;
    // Inside the panel's rounded corners (16 px).
    long panelDiffers = 0, sceneDiffers = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            const bool same = p.r == q.r && p.g == q.g && p.b == q.b;
            const bool inPanel = x >= 166 && x < 354 && y >= 556 && y < 624;
            const bool nearPanel = x >= 140 && x < 380 && y >= 540 && y < 650;
            if (inPanel && !same) ++panelDiffers;
            if (!nearPanel && !same) ++sceneDiffers;
        }
    EXPECT_EQ(panelDiffers, 0) << "the label's pixels moved with the 3D view's scale";
    EXPECT_GT(sceneDiffers, 1000) << "the 3D view looks the same at half its pixels: was it scaled?";
    // The label's letters are there at all: white on the panel.
    EXPECT_GT(a.share(166, 556, 354, 624, [](backendtest::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.02);
}

TEST_F(PartialRedrawTest, BothKindsOfSmoothingSoftenTheEdges) {
    // The same frame at the window's pixels, plain and smoothed: a smoothed
    // edge has shades between its two sides where a plain one steps.
    auto shades = [&](const char* name, std::optional<backend::AntiAliasing> smoothing) {
        const std::string shot = (dir_ / name).string();
        playMoving(true, shot, 1.0f, smoothing);
        const PngImage image(shot);
        EXPECT_EQ(image.width(), 1280) << "no screenshot at " << shot;
        return image.distinctColours();
    };
    const std::size_t plain = shades("plain.png", backend::AntiAliasing::None);
    EXPECT_GT(shades("upscale.png", backend::AntiAliasing::PostProcess), plain + plain / 10) << "smoothed in the upscale";
    EXPECT_GT(shades("samples.png", backend::AntiAliasing::Multisample), plain + plain / 10) << "multisampled";
}

TEST_F(PartialRedrawTest, AnUnchangedFrameDrawsNothingAndASmallChangeLittle) {
    build();
    std::vector<backend::FrameReport> reports;
    backend::WindowOptions o;
    o.vsync = false;
    o.maxFrames = 50;
    o.onFrameReport = [&](const backend::FrameReport& r) {
        reports.push_back(r);
        if (r.frame == 45) find("Canvas/Panel").get<Image>()->color = {0.2f, 0.8f, 0.3f, 1};
    };
    ASSERT_EQ(backend::runWindow(*engine_, o), 0);
    ASSERT_EQ(reports.size(), 50u);
    EXPECT_TRUE(reports[0].drawn);
    EXPECT_EQ(reports[0].drawnPixels, 1280 * 720);
    // Once the still box has settled into the cached shadow map (30 frames),
    // nothing changes: nothing is drawn.
    for (int f = 36; f <= 45; ++f) EXPECT_FALSE(reports[f - 1].drawn) << "frame " << f;
    // The panel changed after frame 45: frame 46 redraws about its box.
    EXPECT_TRUE(reports[45].drawn);
    EXPECT_GT(reports[45].drawnPixels, 220 * 90);
    EXPECT_LT(reports[45].drawnPixels, 300 * 170);
    EXPECT_GT(reports[45].passes[static_cast<std::size_t>(backend::Pass::Interface)].drawCalls, 0);
    EXPECT_FALSE(reports[47].drawn);
}

} // namespace
