#include "engine/backend/WindowLoop.h"

#include "engine/backend/EventRouter.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlWindow.h"
#include "engine/backend/UiLister.h"
#include "engine/backend/render/FrameTarget.h"
#include "engine/backend/render/GraphicsProbe.h"
#include "engine/backend/render/ImGuiGlRenderer.h"
#include "engine/backend/render/ProgramCache.h"
#include "engine/backend/render/PassStats.h"
#include "engine/backend/render/RenderQuality.h"
#include "engine/backend/render/RenderScale.h"
#include "engine/backend/render/SceneRenderer.h"
#include "engine/backend/render/SceneTarget.h"
#include "engine/backend/render/UpscalePass.h"
#include "engine/backend/render/UiOverlay.h"
#include "engine/loop/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/ui/Ui.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <iostream>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

namespace engine::backend {

bool takeQuitRequest(); // WindowApp.cpp

namespace {

// Each glGetError is a round trip to the GPU process in a browser, so the
// web's release build leaves the errors where they are.
#if defined(__EMSCRIPTEN__) && defined(NDEBUG)
constexpr bool kDrainGlErrors = false;
#else
constexpr bool kDrainGlErrors = true;
#endif

// A GL error left behind must not be blamed on the next frame's first
// call (the screenshot checks for one); the first is logged for debugging.
void drainGlErrors() {
    if (!kDrainGlErrors) return;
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

// A minimized desktop window ticks slowly; in a browser a hidden page gets
// no animation frames at all, and a sleep there would block the page.
#ifdef __EMSCRIPTEN__
constexpr bool kSleepWhileMinimized = false;
#else
constexpr bool kSleepWhileMinimized = true;
#endif

// Phones and tablets: fingers are the only pointer. In a browser, a touch
// screen says so through navigator.maxTouchPoints.
#ifdef __EMSCRIPTEN__
bool fingersOnly() { return EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0; }
#else
bool fingersOnly() {
    const std::string platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}
#endif

// Whether multisampling is cheap on this GPU. A browser names its GPU only
// through WEBGL_debug_renderer_info (its GL_RENDERER is "WebKit WebGL");
// without that, WebGL 2 is taken to be a phone's or a desktop's GPU.
#ifdef __EMSCRIPTEN__
bool multisampleCheapHere() {
    const int software = EM_ASM_INT({
        try {
            var gl = typeof GLctx !== 'undefined' ? GLctx : null;
            var ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
            if (!ext) return -1;
            return /SwiftShader|llvmpipe|softpipe|Software/i.test(String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL))) ? 1 : 0;
        } catch (e) {
            return -1;
        }
    });
    return software != 1;
}
#else
bool multisampleCheapHere() { return multisampleIsCheap(reinterpret_cast<const char*>(glGetString(GL_RENDERER))); }
#endif

using Steady = std::chrono::steady_clock;

// F11 and Alt+Enter, the desktop's fullscreen keys. In a browser the page
// keeps its own (the browser's F11, the page's button), so none is taken here.
bool isFullscreenKey(const SDL_Event& event) {
#ifdef __EMSCRIPTEN__
    (void)event;
    return false;
#else
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keysym& key = event.key.keysym;
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
#endif
}

// The file's own name, for the note on screen.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pages the allocator holds free go back to the system.
void giveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// A box of framebuffer pixels as a target drawn upside down stores it.
PixelBox stored(const PixelBox& b, int height, bool upsideDown) {
    return upsideDown ? PixelBox{b.x0, height - b.y1, b.x1, height - b.y0} : b;
}

} // namespace

struct WindowLoop::State {
    SdlWindow window;
    std::optional<EventRouter> router;
    ProgramCache programs;
    SceneRenderer scene;
    UiOverlay overlay;
    UiLister lister;
    PassStats stats;
    FrameTarget target;
    // The 3D view at a fraction of the window's pixels, scaled up under
    // the interface (see RenderQuality, RenderScale).
    SceneTarget sceneTarget;
    UpscalePass upscale;
    RenderScale scale;
    RenderQuality quality{1.0f, 1.0f, AntiAliasing::None};
    std::optional<GraphicsLevel> level;
    bool multisampleCheap = false;
    bool sceneTargetFailed = false;
    bool redrawWhole = false; // something else drew over the frame target
    bool counting = false;
    bool direct = false;      // no frame target: every frame straight to the window
    bool mustPresent = true;  // the window was shown, uncovered or resized
    std::chrono::nanoseconds refresh{0};
    std::chrono::nanoseconds period{0};
    Steady::time_point last = Steady::now();
    int frame = 0;
    bool screenshotTaken = false;
    int keyShots = 0;
    bool running = false;
};

WindowLoop::WindowLoop(Engine& engine, WindowOptions options, std::function<void()> onQuit)
    : engine_(engine), options_(std::move(options)), onQuit_(std::move(onQuit)) {}

WindowLoop::~WindowLoop() {
    if (started_) stop();
}

bool WindowLoop::start() {
    for (;;) {
        const Starting step = startStep();
        if (step != Starting::More) return step == Starting::Done;
    }
}

WindowLoop::Starting WindowLoop::startStep() {
    if (stopped_) return Starting::Failed;
    if (started_) return Starting::Done;
    bool ok = false;
    switch (startSteps_++) {
    case 0: ok = openWindow(); break;
    case 1: ok = preparePrograms(); break;
    case 2: ok = startDrawing(); break;
    case 3: ok = startInterface(); break;
    default: return Starting::Failed;
    }
    if (!ok) {
        startSteps_ = 99; // failed: no step runs again
        return Starting::Failed;
    }
    return started_ ? Starting::Done : Starting::More;
}

bool WindowLoop::openWindow() {
    std::string error;
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.counting = static_cast<bool>(options_.onFrameReport);
    // No depth buffer in the window: frames are drawn into a FrameTarget
    // (which OpenGL ES 3 always offers), 3.7 MB saved at 1280x720.
    SdlWindow::setWindowClass(options_.windowClass);
    if (!s.window.open(options_.title, options_.width, options_.height, options_.vsync, error, s.counting, 0,
                       options_.fullscreen)) {
        Log::error(error);
        return false;
    }
    Log::debug(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    s.router.emplace(engine_);
    Input::setTouchDevice(fingersOnly());
    const glm::ivec2 startPixels = s.window.drawableSize();
    s.router->setPixels(startPixels.x, startPixels.y);
    return true;
}

bool WindowLoop::preparePrograms() {
    std::string error;
    State& s = *state_;
    s.programs = ProgramCache(options_.programCache);
    // A first start compiles its programs, and Mesa keeps what its GLSL
    // compiler built for the first compile (the built-in functions, some
    // 6 MB) for as long as the context lives. So whatever the cache lacks is
    // compiled and stored first, and the renderers start in a fresh context
    // that takes every program from the cache; that memory goes with the old.
    std::vector<ProgramSource> sources = SceneRenderer::programs();
    sources.push_back(ImGuiGlRenderer::program());
    for (const ProgramSource& p : UpscalePass::programs()) sources.push_back(p);
    if (s.programs.compileMissing(sources) > 0 && s.programs.allStored()) {
        if (!s.window.renewContext(error)) {
            Log::error(error);
            return false;
        }
        giveBackFreedMemory();
        Log::debug("renderer: programs compiled and stored; drawing with a fresh context");
    }
    return true;
}

bool WindowLoop::startDrawing() {
    std::string error;
    State& s = *state_;
    s.scene.settings().reference = options_.referenceRenderer;
    s.scene.setProgramCache(&s.programs);
    if (!s.scene.init(error)) {
        Log::error("renderer: " + error);
        return false;
    }
    if (!s.upscale.init(error, &s.programs)) {
        Log::error("renderer: " + error);
        return false;
    }
    s.multisampleCheap = multisampleCheapHere();
    s.scale.fix(options_.renderScale);
    return true;
}

bool WindowLoop::startInterface() {
    std::string error;
    State& s = *state_;
    s.overlay.setProgramCache(&s.programs);
    std::string warning;
    if (!s.overlay.init(options_.fontDirectory, error, warning)) {
        Log::error("interface: " + error);
        return false;
    }
    if (!warning.empty()) Log::error("interface: " + warning + "; using the built-in font");
    if (s.counting) {
        s.stats.init();
        s.scene.setStats(&s.stats);
        s.overlay.setStats(&s.stats);
    }
    drainGlErrors();

    // Pace to the display when vsync is wanted: a swap that does not wait
    // (a virtual display) would otherwise spin a core on an idle menu.
    s.refresh = std::chrono::nanoseconds(1'000'000'000LL / std::max(1, s.window.refreshRate()));
    if (options_.vsync) s.period = s.refresh;
    s.last = Steady::now();
    s.running = true;
    started_ = true;
    return true;
}

bool WindowLoop::frame() {
    if (!state_ || !state_->running || stopped_) return false;
    State& s = *state_;
    EventRouter& router = *s.router;
    bool keep = true;
    bool keyShotWanted = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) s.mustPresent = true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && !event.key.repeat &&
            (!options_.screenshotKeyPrefix.empty() || !options_.screenshotFolder.empty()))
            keyShotWanted = true;
        // The fullscreen keys are the window's alone: Alt+Enter must not
        // also press the button the keys' focus is on.
        if (isFullscreenKey(event)) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) toggleFullscreen();
            continue;
        }
        if (router.handle(event) == EventRouter::Result::Quit) keep = false;
    }
    if (takeQuitRequest()) keep = false;
    if (!keep) return s.running = false;

    const glm::ivec2 pixels = s.window.drawableSize();
    if (pixels != router.pixels()) router.setPixels(pixels.x, pixels.y);

    const Steady::time_point now = Steady::now();
    // A long stall (a debugger, a dragged window) counts as one slow frame.
    const auto realDelta = std::min<std::chrono::nanoseconds>(now - s.last, std::chrono::milliseconds(250));
    s.last = now;
    engine_.frameNs(s.frame == 0 ? 16'666'667 : realDelta.count());
    ++s.frame;
    const bool last = options_.maxFrames > 0 && s.frame >= options_.maxFrames;

    if (router.minimized()) {
        // Nothing to draw into: keep the game ticking, slowly.
        Input::endFrame();
        if (kSleepWhileMinimized) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return s.running = !last;
    }

    if (s.counting) s.stats.beginFrame();
    // A picture of the game, not of the note about the last one.
    if (keyShotWanted) s.overlay.hideToast();
    followGraphics(pixels.x, pixels.y);
    const double deltaSeconds = static_cast<double>(realDelta.count()) * 1e-9;
    Damage damage = s.scene.prepare(engine_, pixels.x, pixels.y);
    const bool viewMoved = damage.full();
    damage.add(s.overlay.prepare(pixels.x, pixels.y, deltaSeconds));
    std::string error;
    if (!s.direct) {
        bool remade = false;
        if (!s.target.fit(pixels.x, pixels.y, remade, error)) {
            Log::error("window: " + error + "; drawing every frame whole");
            s.direct = true;
        } else if (remade) {
            damage = Damage::everything();
        }
    }
    // The 3D view in its own target when it is scaled or smoothed.
    const float scale = s.scale.scale();
    bool scaled = !s.sceneTargetFailed && !options_.referenceRenderer &&
                  (scale < 1.0f || s.quality.antiAliasing != AntiAliasing::None);
    glm::ivec2 scenePixels = pixels;
    if (scaled) {
        scenePixels = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(pixels) * scale)));
        const int samples = s.quality.antiAliasing == AntiAliasing::Multisample ? s.quality.samples : 0;
        bool remade = false;
        bool fits = s.sceneTarget.fit(scenePixels.x, scenePixels.y, samples, remade, error);
        if (samples > 0 && (!fits || s.sceneTarget.samples() == 0)) {
            // No multisampling here after all: smoothed in the upscale.
            Log::info("window: " + (fits ? std::string("no multisampling") : error) + "; smoothing edges in the upscale");
            s.quality.antiAliasing = AntiAliasing::PostProcess;
            fits = fits || s.sceneTarget.fit(scenePixels.x, scenePixels.y, 0, remade, error);
        }
        if (!fits) {
            Log::error("window: " + error + "; drawing the 3D view at the window's pixels");
            s.sceneTargetFailed = true;
            scaled = false;
            scenePixels = pixels;
            damage = Damage::everything();
        } else if (remade) {
            damage = Damage::everything();
        }
    }
    if (s.direct || options_.redrawAll || options_.referenceRenderer || s.redrawWhole) damage = Damage::everything();
    s.redrawWhole = false;
    const std::vector<PixelBox> regions = damage.regions(pixels.x, pixels.y);
    const bool shotNow = options_.screenshotFrame >= 0 && !s.screenshotTaken &&
                         s.frame == std::max(1, options_.screenshotFrame);
    std::int64_t drawnPixels = 0;
    const bool upsideDown = !s.direct && FrameTarget::kUpsideDown;
    auto bindFrame = [&] {
        if (s.direct) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        else s.target.bind();
    };
    if (!regions.empty()) bindFrame();
    const glm::vec2 toScene = glm::vec2(scenePixels) / glm::vec2(pixels);
    for (const PixelBox& region : regions) {
        if (scaled) {
            // The region's pixels in the target, with the filter's reach round them.
            const PixelBox inScene = PixelBox{static_cast<int>(std::floor(static_cast<float>(region.x0) * toScene.x)),
                                              static_cast<int>(std::floor(static_cast<float>(region.y0) * toScene.y)),
                                              static_cast<int>(std::ceil(static_cast<float>(region.x1) * toScene.x)),
                                              static_cast<int>(std::ceil(static_cast<float>(region.y1) * toScene.y))}
                                         .grown(UpscalePass::kReach)
                                         .clipped(scenePixels.x, scenePixels.y);
            s.sceneTarget.bind();
            s.scene.draw(inScene, upsideDown, scenePixels);
            s.sceneTarget.resolve(stored(inScene, scenePixels.y, upsideDown));
            bindFrame();
            s.upscale.draw(s.sceneTarget, pixels.x, pixels.y, stored(region, pixels.y, upsideDown),
                           s.quality.antiAliasing == AntiAliasing::PostProcess);
        } else {
            s.scene.draw(region, upsideDown);
        }
        s.overlay.draw(region, upsideDown);
        drawnPixels += region.area();
    }
    // What the frames take moves the scale for the next ones.
    if (!regions.empty()) s.scale.frame(realDelta.count());
    const bool presentNow = !regions.empty() || s.mustPresent || shotNow || keyShotWanted;
    if (presentNow) {
        if (!s.direct) s.target.present();
        drainGlErrors();
        if (shotNow) {
            s.screenshotTaken = true;
            if (Screenshot::save(options_.screenshotPath, pixels.x, pixels.y, error)) {
                Log::info("screenshot saved: " + options_.screenshotPath);
            } else {
                Log::error(error);
            }
        }
        if (keyShotWanted) saveKeyShot(pixels);
        s.window.swap();
        s.mustPresent = false;
    }
    if (s.counting) {
        s.stats.endFrame();
        FrameReport report;
        report.frame = s.frame;
        report.drawn = !regions.empty();
        report.drawnPixels = drawnPixels;
        report.passes = s.stats.frame();
        report.sceneScale = scaled ? toScene.x : 1.0f;
        guard("frame report", [&] { options_.onFrameReport(report); });
    }
    // A frame whose view stood still (the menu) comes at most 60 times a
    // second, however fast the display: nobody can tell, the battery can.
    if (options_.vsync)
        s.period = viewMoved ? s.refresh : std::max<std::chrono::nanoseconds>(s.refresh, std::chrono::nanoseconds(16'666'667));
    Input::endFrame();

    if (options_.listUi)
        s.lister.update(std::cout, Ui::shownElements(), Ui::pixelsPerUnit(), static_cast<std::uint64_t>(s.frame),
                        Clock::toSeconds(engine_.clock().realNs()));
    const int number = s.frame;
    if (options_.onFramePresented) guard("frame presented", [&] { options_.onFramePresented(number); });
    return s.running = !last;
}

void WindowLoop::toggleFullscreen() {
    State& s = *state_;
    const bool on = !s.window.fullscreen();
    std::string error;
    if (!s.window.setFullscreen(on, error)) {
        Log::error(error);
        return;
    }
    s.mustPresent = true;
    Log::info(std::string("window: ") + (on ? "fullscreen" : "windowed"));
    if (options_.onFullscreenChanged) guard("fullscreen changed", [&] { options_.onFullscreenChanged(on); });
}

// The frame is in the back buffer now, before the note goes over it.
void WindowLoop::saveKeyShot(glm::ivec2 pixels) {
    State& s = *state_;
    std::string error, path;
    if (!options_.screenshotKeyPrefix.empty()) {
        path = options_.screenshotKeyPrefix + "-" + std::to_string(++s.keyShots) + ".png";
        if (!Screenshot::save(path, pixels.x, pixels.y, error)) path.clear();
    } else {
        path = Screenshot::saveInFolder(options_.screenshotFolder, pixels.x, pixels.y, error);
    }
    if (path.empty()) {
        Log::error(error);
        // The fault without the log's own prefix: the player reads it here.
        std::string said = error;
        for (const std::string prefix : {"screenshot: ", "screenshot "})
            if (said.rfind(prefix, 0) == 0) {
                said.erase(0, prefix.size());
                break;
            }
        s.overlay.showToast("No screenshot: " + said, 6.0);
    } else {
        Log::info("screenshot saved: " + path);
        s.overlay.showToast("Saved " + baseName(path));
    }
    if (options_.listUi) UiLister::toast(std::cout, s.overlay.toastText());
}
void WindowLoop::followGraphics(int width, int height) {
    State& s = *state_;
    if (!options_.graphics) return;
    int stored = 0;
    guard("graphics setting", [&] { stored = options_.graphics(); });
    GraphicsLevel level = GraphicsLevel::Medium;
    if (!graphicsLevelOf(stored, level)) {
        if (s.level) {
            level = *s.level; // measured once; the keeper may not keep it
        } else {
            // A first start: what the device makes of a few frames.
            bool remade = false;
            std::string error;
            if (!s.direct && s.target.fit(width, height, remade, error)) s.target.bind();
            else glBindFramebuffer(GL_FRAMEBUFFER, 0);
            double passMs = 0;
            level = GraphicsProbe::run(s.upscale, width, height, passMs);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            s.redrawWhole = true;
            Log::info(std::string("graphics: ") + graphicsLevelName(level) + " for this device (a test pass of " +
                      std::to_string(passMs) + " ms at " + std::to_string(width) + "x" + std::to_string(height) + "; " +
                      (s.multisampleCheap ? "multisampling" : "no multisampling: a software rasteriser") + ")");
            if (options_.onGraphicsChosen) guard("graphics chosen", [&] { options_.onGraphicsChosen(static_cast<int>(level)); });
        }
    }
    if (s.level == level) return;
    s.level = level;
    s.quality = RenderQuality::of(level, s.multisampleCheap);
    if (options_.antiAliasing) s.quality.antiAliasing = *options_.antiAliasing;
    s.scale.setBounds(s.quality.minScale, s.quality.maxScale);
    std::string error;
    s.scene.settings().shadows = s.quality.shadowTaps > 0;
    if (!s.scene.setShadowResolutions(s.quality.shadowResolution, s.quality.movingShadowResolution, error))
        Log::error("renderer: " + error);
    s.scene.settings().lowDetailPixels = s.quality.lowDetailPixels;
    s.scene.settings().textures = s.quality.textures;
    s.scene.settings().anisotropy = s.quality.anisotropy;
    s.scene.settings().shadowTaps = s.quality.shadowTaps;
    Log::debug(std::string("graphics: ") + graphicsLevelName(level));
}

RenderQuality WindowLoop::quality() const { return state_ ? state_->quality : RenderQuality{}; }

float WindowLoop::sceneScale() const { return state_ ? state_->scale.scale() : 1.0f; }

void WindowLoop::stop() {
    if (stopped_ || !started_) return;
    stopped_ = true;
    State& s = *state_;
    if (options_.screenshotFrame >= 0 && !s.screenshotTaken)
        Log::error("screenshot " + options_.screenshotPath + ": frame " + std::to_string(options_.screenshotFrame) +
                   " was never drawn (the window closed after frame " + std::to_string(s.frame) + ")");
    if (s.router) s.router->releaseAll();
    s.running = false;
    if (onQuit_) guard("quit", onQuit_);
    state_.reset();
}

std::chrono::nanoseconds WindowLoop::framePeriod() const { return state_ ? state_->period : std::chrono::nanoseconds(0); }

int WindowLoop::framesRun() const { return state_ ? state_->frame : 0; }

} // namespace engine::backend
