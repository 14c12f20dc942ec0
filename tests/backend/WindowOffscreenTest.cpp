// The real window loop and renderer, drawing the demo scene with SDL's
// offscreen driver (no display needed), checked through its screenshots:
// sky above, ground below, the two boxes that share a material in that
// material's colour, the interface on top; and the loop's own promises
// (frame count, quit request, clear errors for bad files).

#include "backend/PngImage.h"

#include "engine/assets/Assets.h"
#include "engine/backend/DemoScene.h"
#include "engine/backend/WindowApp.h"
#include "engine/backend/WindowLoop.h"
#include "engine/backend/render/CameraView.h"
#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using backendtest::PngImage;
using backendtest::Rgb;
using engine::backend::WindowOptions;

class WindowOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Assets::clear();
        engine::Ui::reset();
        engine::Input::reset();
        engine::Log::setSink([this](engine::LogLevel level, std::string_view m) {
            if (level >= engine::LogLevel::Warning) errors.emplace_back(m);
        });
        restart();
    }
    // A fresh engine with the demo loaded and fresh materials.
    void restart() {
        engine_.reset();
        engine::Assets::clear();
        engine_ = std::make_unique<engine::Engine>();
        engine_->scenes().registerScene(99, "demo", engine::backend::buildDemoScene);
        engine_->scenes().loadNow(99);
    }
    void TearDown() override {
        engine_.reset();
        engine::Log::setSink({});
        engine::Assets::clear();
        engine::Ui::reset();
    }
    WindowOptions screenshotAt(int frame, const std::string& path) {
        WindowOptions o;
        o.maxFrames = frame;
        o.screenshotFrame = frame;
        o.screenshotPath = path;
        o.vsync = false;
        return o;
    }
    // Where a world point shows in the screenshot, in pixels from the top left.
    glm::ivec2 onScreen(glm::vec3 world, int width, int height) {
        using engine::backend::CameraView;
        const CameraView v = CameraView::of(CameraView::pick(*engine_), static_cast<float>(width) / height);
        const glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width), static_cast<int>((0.5f - ndc.y * 0.5f) * height)};
    }
    glm::vec3 positionOf(const char* name) { return engine_->activeScene().find(name)->transform().position(); }

    testsupport::ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    testsupport::TempDir dir_{"window"};
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors;
};

bool skyLike(Rgb c) { return c.b > c.r + 25 && c.b > 150; }

TEST_F(WindowOffscreenTest, TheDemoShowsSkyGroundBoxesAndInterface) {
    const std::string shot = (dir_ / "demo.png").string();
    ASSERT_EQ(engine::backend::runWindow(*engine_, screenshotAt(5, shot)), 0);
    const PngImage image(shot);
    ASSERT_EQ(image.width(), 1280) << "no screenshot at " << shot;
    ASSERT_EQ(image.height(), 720);
    EXPECT_GT(image.distinctColours(), 400u) << "a flat or blank frame";
    EXPECT_GT(image.share(0, 0, 600, 12, skyLike), 0.9) << "sky along the top";
    // The grass far left, the asphalt lot under the car, both unlike the sky.
    const Rgb grass = image.meanAround(60, 330, 4);
    EXPECT_GT(grass.g, grass.r + 20);
    EXPECT_GT(grass.g, grass.b + 20);
    const glm::ivec2 lot = onScreen({0, 0.01f, 0}, 1280, 720);
    const Rgb asphalt = image.meanAround(lot.x, lot.y, 3);
    EXPECT_LT(std::abs(asphalt.r - asphalt.b), 30);
    EXPECT_LT(asphalt.r, 160);
    // The paint button (green, bottom left) is drawn over the 3D view.
    const Rgb button = image.meanAround(60, 635, 3);
    EXPECT_GT(button.g, button.r + 40);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WindowOffscreenTest, BothBoxesShowTheSharedMaterialsColour) {
    // Before any click the paint is orange; a click makes it blue, a second pink.
    struct Case {
        int clicks;
        bool (*looks)(Rgb);
        const char* colour;
    };
    const Case cases[] = {
        {0, [](Rgb c) { return c.r > c.g + 30 && c.g > c.b + 20; }, "orange"},
        {1, [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 10; }, "blue"},
        {2, [](Rgb c) { return c.r > c.g + 60 && c.b > c.g + 10; }, "pink"},
    };
    for (const Case& c : cases) {
        restart();
        auto* paint = engine_->activeScene().find("Canvas/Paint")->get<engine::Button>();
        const std::string shot = (dir_ / ("paint" + std::to_string(c.clicks) + ".png")).string();
        WindowOptions o = screenshotAt(4, shot);
        // Clicked after two frames drawn in orange: the change must show
        // through whatever the renderer kept from those frames.
        o.onFramePresented = [&](int frame) {
            if (frame != 2) return;
            for (int i = 0; i < c.clicks; ++i) EXPECT_TRUE(paint->click());
        };
        ASSERT_EQ(engine::backend::runWindow(*engine_, o), 0);
        const PngImage image(shot);
        ASSERT_EQ(image.width(), 1280);
        for (const char* box : {"PaintedBoxA", "PaintedBoxB"}) {
            // A point on each box's top face, toward the camera.
            const glm::ivec2 p = onScreen(positionOf(box) + glm::vec3(0, 0.7f, -0.3f), 1280, 720);
            const Rgb seen = image.meanAround(p.x, p.y, 2);
            EXPECT_TRUE(c.looks(seen)) << box << " after " << c.clicks << " clicks should look " << c.colour << ", is "
                                       << seen.r << "," << seen.g << "," << seen.b << " at " << p.x << "," << p.y;
        }
    }
}

// The loop driven from outside, one frame per call, as the browser drives
// it: it ends at maxFrames, draws nothing after that, and quits once,
// whether stopped by hand or by going out of scope.
TEST_F(WindowOffscreenTest, AnOutsideDriverRunsTheLoopFrameByFrame) {
    int presented = 0, quits = 0;
    WindowOptions o;
    o.vsync = false;
    o.maxFrames = 3;
    o.onFramePresented = [&](int frame) { presented = frame; };
    {
        engine::backend::WindowLoop loop(*engine_, o, [&] { ++quits; });
        ASSERT_TRUE(loop.start());
        EXPECT_TRUE(loop.frame());
        EXPECT_TRUE(loop.frame());
        EXPECT_FALSE(loop.frame()); // the third is the last
        EXPECT_FALSE(loop.frame());
        EXPECT_EQ(presented, 3);
        EXPECT_EQ(loop.framesRun(), 3);
        EXPECT_EQ(quits, 0);
        loop.stop();
        loop.stop();
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(loop.frame());
    }
    EXPECT_EQ(quits, 1);
    {
        o.maxFrames = -1;
        engine::backend::WindowLoop loop(*engine_, o, [&] { ++quits; });
        ASSERT_TRUE(loop.start());
        EXPECT_TRUE(loop.frame());
        engine::backend::requestQuit();
        EXPECT_FALSE(loop.frame());
    } // not stopped by hand: the loop stops itself
    EXPECT_EQ(quits, 2);
    {
        // The browser's start, a step an animation frame: no frame runs
        // before the last step, and the steps end there.
        using Starting = engine::backend::WindowLoop::Starting;
        o.maxFrames = 2;
        engine::backend::WindowLoop loop(*engine_, o, [&] { ++quits; });
        std::vector<Starting> steps;
        while (steps.size() < 8 && (steps.empty() || steps.back() == Starting::More)) {
            EXPECT_FALSE(loop.frame()) << "a frame ran after " << steps.size() << " steps of the start";
            steps.push_back(loop.startStep());
        }
        EXPECT_EQ(steps, (std::vector<Starting>{Starting::More, Starting::More, Starting::More, Starting::Done}));
        EXPECT_EQ(loop.startStep(), Starting::Done);
        EXPECT_TRUE(loop.frame());
        EXPECT_FALSE(loop.frame());
        EXPECT_EQ(presented, 2);
        loop.stop();
        EXPECT_EQ(loop.startStep(), Starting::Failed) << "a stopped loop started again";
    }
    EXPECT_EQ(quits, 3);
}

TEST_F(WindowOffscreenTest, TheLoopCountsFramesAndHonoursAQuitRequest) {
    struct Case {
        int maxFrames, quitAt, expected;
    };
    for (const Case c : {Case{4, -1, 4}, Case{100, 3, 3}, Case{1, -1, 1}}) {
        int presented = 0, quits = 0;
        WindowOptions o;
        o.vsync = false;
        o.maxFrames = c.maxFrames;
        o.onFramePresented = [&](int frame) {
            EXPECT_EQ(frame, presented + 1);
            presented = frame;
            if (frame == c.quitAt) engine::backend::requestQuit();
        };
        EXPECT_EQ(engine::backend::runWindow(*engine_, o, [&] { ++quits; }), 0);
        EXPECT_EQ(presented, c.expected) << "max " << c.maxFrames << ", quit at " << c.quitAt;
        EXPECT_EQ(quits, 1);
    }
}

TEST_F(WindowOffscreenTest, BadFilesAreReportedByNameAndTheGameGoesOn) {
    // A screenshot into a folder that does not exist.
    const std::string badShot = (dir_ / "missing" / "shot.png").string();
    EXPECT_EQ(engine::backend::runWindow(*engine_, screenshotAt(2, badShot)), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(badShot), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("cannot be written"), std::string::npos) << errors[0];

    // Fonts missing: named, and the interface still draws with the built-in font.
    errors.clear();
    const std::string shot = (dir_ / "nofont.png").string();
    WindowOptions o = screenshotAt(2, shot);
    o.fontDirectory = (dir_ / "nofonts").string();
    EXPECT_EQ(engine::backend::runWindow(*engine_, o), 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find((dir_ / "nofonts" / "DejaVuSans.ttf").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos) << errors[0];
    const PngImage image(shot);
    ASSERT_EQ(image.width(), 1280);
    // White label text on the green button.
    EXPECT_GT(image.share(40, 590, 280, 680, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }), 0.02);

    // Font files that are not fonts, or broken ones: named, and the game goes on.
    struct Broken {
        std::string bytes;
        const char* fault;
    };
    for (const Broken& b : {Broken{"<html>not a font</html>", "not a TrueType font"},
                            Broken{std::string("\0\1\0\0", 4) + std::string(64, '\x7f'), "a damaged TrueType font"}}) {
        errors.clear();
        const auto fonts = dir_ / "broken";
        std::filesystem::create_directories(fonts);
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) std::ofstream(fonts / name) << b.bytes;
        WindowOptions broken = screenshotAt(1, (dir_ / "broken.png").string());
        broken.fontDirectory = fonts.string();
        EXPECT_EQ(engine::backend::runWindow(*engine_, broken), 0);
        ASSERT_FALSE(errors.empty()) << b.fault;
        EXPECT_NE(errors[0].find((fonts / "DejaVuSans.ttf").string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(b.fault), std::string::npos) << errors[0];
    }

    // A screenshot frame the run never reaches.
    errors.clear();
    WindowOptions late = screenshotAt(10, (dir_ / "late.png").string());
    late.maxFrames = 2;
    EXPECT_EQ(engine::backend::runWindow(*engine_, late), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("was never drawn"), std::string::npos) << errors[0];
}

} // namespace
