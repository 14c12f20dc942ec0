#include "engine/backend/WindowApp.h"

#include "engine/backend/EventRouter.h"
#include "engine/backend/FramePacer.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlWindow.h"
#include "engine/backend/UiLister.h"
#include "engine/backend/render/FrameTarget.h"
#include "engine/backend/render/PassStats.h"
#include "engine/backend/render/SceneRenderer.h"
#include "engine/backend/render/UiOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/ui/Ui.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace engine::backend {
namespace {

std::atomic<bool> quitRequested{false};

// A GL error left behind must not be blamed on the next frame's first
// call (the screenshot checks for one); the first is logged for debugging.
void drainGlErrors() {
    static bool reported = false;
    for (int i = 0; i < 32; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        if (!reported) {
            reported = true;
            Log::debug("window: GL error " + std::to_string(e) + " during a frame");
        }
    }
}

} // namespace

void requestQuit() {
    quitRequested = true;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
}

int runWindow(Engine& engine, const WindowOptions& options, std::function<void()> onQuit) {
    std::string error;
    SdlWindow window;
    const bool counting = static_cast<bool>(options.onFrameReport);
    // No depth buffer in the window: frames are drawn into a FrameTarget
    // (which OpenGL ES 3 always offers), 3.7 MB saved at 1280x720.
    if (!window.open(options.title, options.width, options.height, options.vsync, error, counting, 0)) {
        Log::error(error);
        return 1;
    }
    Log::debug(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    EventRouter router(engine);
    // Phones and tablets: fingers are the only pointer.
    const std::string platform = SDL_GetPlatform();
    Input::setTouchDevice(platform == "Android" || platform == "iOS");
    const glm::ivec2 startPixels = window.drawableSize();
    router.setPixels(startPixels.x, startPixels.y);

    SceneRenderer scene;
    scene.settings().reference = options.referenceRenderer;
    if (!scene.init(error)) {
        Log::error("renderer: " + error);
        return 1;
    }
    UiOverlay overlay;
    std::string warning;
    if (!overlay.init(options.fontDirectory, error, warning)) {
        Log::error("interface: " + error);
        return 1;
    }
    if (!warning.empty()) Log::error("interface: " + warning + "; using the built-in font");
    PassStats stats;
    if (counting) {
        stats.init();
        scene.setStats(&stats);
        overlay.setStats(&stats);
    }
    FrameTarget target;
    bool direct = false; // no frame target: every frame straight to the window
    drainGlErrors();

    // Pace to the display when vsync is wanted: a swap that does not wait
    // (a virtual display) would otherwise spin a core on an idle menu.
    const auto refresh = std::chrono::nanoseconds(1'000'000'000LL / std::max(1, window.refreshRate()));
    FramePacer pacer(options.vsync ? refresh : std::chrono::nanoseconds(0));
    // A frame whose view stood still (the menu) comes at most 60 times a
    // second, however fast the display: nobody can tell, the battery can.
    const auto stillPeriod = std::max<std::chrono::nanoseconds>(refresh, std::chrono::nanoseconds(16'666'667));
    bool mustPresent = true; // the window was shown, uncovered or resized
    UiLister lister;

    using Steady = std::chrono::steady_clock;
    Steady::time_point last = Steady::now();
    int frame = 0;
    bool screenshotTaken = false;
    bool keyShotWanted = false;
    int keyShots = 0;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) mustPresent = true;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && !event.key.repeat &&
                !options.screenshotKeyPrefix.empty())
                keyShotWanted = true;
            if (router.handle(event) == EventRouter::Result::Quit) running = false;
        }
        if (quitRequested.exchange(false)) running = false;
        if (!running) break;

        const glm::ivec2 pixels = window.drawableSize();
        if (pixels != router.pixels()) router.setPixels(pixels.x, pixels.y);

        const Steady::time_point now = Steady::now();
        // A long stall (a debugger, a dragged window) counts as one slow frame.
        const auto realDelta = std::min<std::chrono::nanoseconds>(now - last, std::chrono::milliseconds(250));
        last = now;
        engine.frameNs(frame == 0 ? 16'666'667 : realDelta.count());
        ++frame;

        if (router.minimized()) {
            // Nothing to draw into: keep the game ticking, slowly.
            Input::endFrame();
            if (options.maxFrames > 0 && frame >= options.maxFrames) running = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }

        if (counting) stats.beginFrame();
        const double deltaSeconds = static_cast<double>(realDelta.count()) * 1e-9;
        Damage damage = scene.prepare(engine, pixels.x, pixels.y);
        const bool viewMoved = damage.full();
        damage.add(overlay.prepare(pixels.x, pixels.y, deltaSeconds));
        if (!direct) {
            bool remade = false;
            if (!target.fit(pixels.x, pixels.y, remade, error)) {
                Log::error("window: " + error + "; drawing every frame whole");
                direct = true;
            } else if (remade) {
                damage = Damage::everything();
            }
        }
        if (direct || options.redrawAll || options.referenceRenderer) damage = Damage::everything();
        const std::vector<PixelBox> regions = damage.regions(pixels.x, pixels.y);
        const bool shotNow = options.screenshotFrame >= 0 && !screenshotTaken &&
                             frame == std::max(1, options.screenshotFrame);
        std::int64_t drawnPixels = 0;
        if (!regions.empty() && !direct) target.bind();
        for (const PixelBox& region : regions) {
            scene.draw(region, !direct && FrameTarget::kUpsideDown);
            overlay.draw(region, !direct && FrameTarget::kUpsideDown);
            drawnPixels += region.area();
        }
        const bool presentNow = !regions.empty() || mustPresent || shotNow || keyShotWanted;
        if (presentNow) {
            if (!direct) target.present();
            drainGlErrors();
            if (shotNow) {
                screenshotTaken = true;
                if (Screenshot::save(options.screenshotPath, pixels.x, pixels.y, error)) {
                    Log::info("screenshot saved: " + options.screenshotPath);
                } else {
                    Log::error(error);
                }
            }
            if (keyShotWanted) {
                keyShotWanted = false;
                const std::string path = options.screenshotKeyPrefix + "-" + std::to_string(++keyShots) + ".png";
                if (Screenshot::save(path, pixels.x, pixels.y, error)) Log::info("screenshot saved: " + path);
                else Log::error(error);
            }
            window.swap();
            mustPresent = false;
        }
        if (counting) {
            stats.endFrame();
            FrameReport report;
            report.frame = frame;
            report.drawn = !regions.empty();
            report.drawnPixels = drawnPixels;
            report.passes = stats.frame();
            guard("frame report", [&] { options.onFrameReport(report); });
        }
        if (options.vsync) pacer.setPeriod(viewMoved ? refresh : stillPeriod);
        Input::endFrame();

        if (options.listUi)
            lister.update(std::cout, Ui::shownElements(), Ui::pixelsPerUnit(), static_cast<std::uint64_t>(frame),
                          Clock::toSeconds(engine.clock().realNs()));
        if (options.onFramePresented) guard("frame presented", [&] { options.onFramePresented(frame); });
        if (options.maxFrames > 0 && frame >= options.maxFrames) running = false;
        pacer.wait();
    }
    if (options.screenshotFrame >= 0 && !screenshotTaken)
        Log::error("screenshot " + options.screenshotPath + ": frame " + std::to_string(options.screenshotFrame) +
                   " was never drawn (the window closed after frame " + std::to_string(frame) + ")");
    router.releaseAll();
    if (onQuit) guard("quit", onQuit);
    return 0;
}

} // namespace engine::backend
