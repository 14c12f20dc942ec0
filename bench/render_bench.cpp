// The window's costs at 1280x720: frames per second and main-thread CPU
// per frame with 35, 100, 1,000 and 5,000 props (and the ratio of 5,000 to 35), cold start to the first presented
// frame, and peak resident memory. Aims: >= 60 fps and < 4 ms main-thread
// CPU per frame with 1,000 props, cold start < 0.5 s, peak RSS < 150 MB.
//
// Each case runs in a fresh copy of this program, so start-up and memory
// are its own. Every frame is drawn whole (the game would skip a still
// lot's frames; frame_cost_bench measures that). Without DISPLAY it starts Xvfb on the first free display
// from :93 (BAYPARK_BENCH_DISPLAY picks one). Frames are unpaced (no vsync) to show the headroom. Set
// GLIBC_TUNABLES as scripts/bench.sh does: llvmpipe page-faults every frame
// with glibc's default malloc thresholds.
//
//   render_bench                 all cases, a table
//   render_bench --props N       one case in this process (used by the table)

#include "engine/assets/Assets.h"
#include "engine/backend/DemoScene.h"
#include "engine/backend/WindowApp.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/XvfbDisplay.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 600;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A parking lot as the game shows one: ground, asphalt, N props in a grid
// of cones, barriers, boxes and bollards, a camera over them and a few
// interface elements.
void buildLot(Scene& scene, int props) {
    const auto grass = Assets::material("bench.grass", Color{0.47f, 0.66f, 0.38f, 1});
    const auto asphalt = Assets::material("bench.asphalt", Color{0.36f, 0.37f, 0.40f, 1});
    const std::shared_ptr<Material> mats[] = {
        Assets::material("bench.cone", Color{1.0f, 0.42f, 0.08f, 1}),
        Assets::material("bench.barrier", Color{0.95f, 0.95f, 0.95f, 1}),
        Assets::material("bench.box", Color{0.20f, 0.45f, 0.75f, 1}),
        Assets::material("bench.bollard", Color{0.98f, 0.80f, 0.15f, 1}),
    };
    const MeshKind kinds[] = {MeshKind::Cone, MeshKind::Box, MeshKind::Box, MeshKind::Cylinder};
    const glm::vec3 sizes[] = {{0.5f, 0.8f, 0.5f}, {2.0f, 0.8f, 0.3f}, {1.2f, 1.2f, 1.2f}, {0.4f, 1.0f, 0.4f}};
    auto add = [&](const char* name, MeshKind kind, const std::shared_ptr<Material>& m, glm::vec3 at, glm::vec3 size) {
        SceneObject& o = scene.create(name);
        o.transform().localPosition = at;
        o.add<MeshRenderer>(kind, m).size = size;
    };
    add("Ground", MeshKind::Plane, grass, {0, 0, 0}, {400, 1, 400});
    add("Lot", MeshKind::Plane, asphalt, {0, 0.01f, 20}, {70, 1, 70});
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(props))));
    const float spacing = 60.0f / static_cast<float>(side);
    for (int i = 0; i < props; ++i) {
        const int k = i % 4;
        const glm::vec3 at{-30.0f + spacing * static_cast<float>(i % side), sizes[k].y * 0.5f,
                           -8.0f + spacing * static_cast<float>(i / side)};
        add("Prop", kinds[k], mats[k], at, sizes[k]);
    }
    SceneObject& cam = scene.create("Camera");
    const glm::vec3 eye{0, 14, -22}, target{0, 0, 14};
    cam.transform().localPosition = eye;
    cam.transform().localRotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    cam.add<Camera>();

    SceneObject& canvas = scene.create("Canvas");
    canvas.add<UiRect>().stretch();
    for (int i = 0; i < 4; ++i) {
        SceneObject& b = scene.create("Button", &canvas);
        auto& r = b.add<UiRect>();
        r.anchor({0, 1});
        r.position = {30.0f + 170.0f * static_cast<float>(i), -30};
        r.size = {150, 80};
        auto& img = b.add<Image>();
        img.color = {0.15f, 0.6f, 0.3f, 1};
        img.cornerRadius = 18;
        b.add<Button>();
        SceneObject& t = scene.create("Label", &b);
        t.add<UiRect>().stretch();
        t.add<Text>().text = "Button";
    }
}

struct Result {
    double fps = 0, mainCpuMs = 0, allCpuMs = 0, coldStartS = 0;
    long peakRssKb = 0;
};

// One case in this process; prints one machine-readable line.
int runCase(int props, int coldFd, double launchWall) {
    Engine engine;
    engine.scenes().registerScene(1, "bench", [props](Scene& s) {
        if (props < 0) {
            backend::buildDemoScene(s);
        } else {
            buildLot(s, props);
        }
    });
    engine.scenes().loadNow(1);
    backend::WindowOptions options;
    options.vsync = false;
    // The lot stands still, so the window would draw nothing after the
    // first frames: this measures drawing every pixel of every frame.
    options.redrawAll = true;
    options.maxFrames = props < 0 ? 2 : kWarmupFrames + kMeasuredFrames;
    double wall0 = 0, main0 = 0, all0 = 0;
    Result r;
    options.onFramePresented = [&](int frame) {
        if (frame == 1) {
            r.coldStartS = wallSeconds() - launchWall;
            if (coldFd >= 0) {
                const char byte = 1;
                if (write(coldFd, &byte, 1) != 1) std::perror("render_bench: cold-start pipe");
            }
        }
        if (frame == kWarmupFrames) {
            wall0 = wallSeconds();
            main0 = threadCpuSeconds();
            all0 = processCpuSeconds();
        }
        if (frame == kWarmupFrames + kMeasuredFrames) {
            const double wall = wallSeconds() - wall0;
            r.fps = kMeasuredFrames / wall;
            r.mainCpuMs = (threadCpuSeconds() - main0) * 1000.0 / kMeasuredFrames;
            r.allCpuMs = (processCpuSeconds() - all0) * 1000.0 / kMeasuredFrames;
        }
    };
    const int code = backend::runWindow(engine, options);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    r.peakRssKb = usage.ru_maxrss;
    std::printf("RESULT props=%d fps=%.1f main_cpu_ms=%.3f all_cpu_ms=%.2f peak_rss_kb=%ld cold_start_s=%.3f\n", props,
                r.fps, r.mainCpuMs, r.allCpuMs, r.peakRssKb, r.coldStartS);
    std::fflush(stdout);
    return code;
}

// Runs one case in a fresh process; cold start is measured from before
// the launch to the child's first presented frame.
bool runChild(const char* self, int props, Result& out) {
    int result[2], cold[2];
    if (pipe(result) != 0 || pipe(cold) != 0) return false;
    const double launched = wallSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(result[1], STDOUT_FILENO);
        close(result[0]);
        close(cold[0]);
        const std::string fd = std::to_string(cold[1]);
        const std::string n = std::to_string(props);
        execl(self, self, "--props", n.c_str(), "--cold-fd", fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(result[1]);
    close(cold[1]);
    char byte = 0;
    double firstFrame = -1;
    if (read(cold[0], &byte, 1) == 1) firstFrame = wallSeconds() - launched;
    close(cold[0]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(result[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(result[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto at = text.find("RESULT ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "render_bench: the case with %d props failed:\n%s\n", props, text.c_str());
        return false;
    }
    int p = 0;
    std::sscanf(text.c_str() + at, "RESULT props=%d fps=%lf main_cpu_ms=%lf all_cpu_ms=%lf peak_rss_kb=%ld", &p, &out.fps,
                &out.mainCpuMs, &out.allCpuMs, &out.peakRssKb);
    out.coldStartS = firstFrame;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int props = -2, coldFd = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--props") == 0) props = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cold-fd") == 0) coldFd = std::atoi(argv[++i]);
    }
    if (props != -2) return runCase(props, coldFd, wallSeconds());

    // Xvfb for the windows when there is no display; it goes at the end.
    std::unique_ptr<testsupport::XvfbDisplay> xvfb;
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        const char* named = std::getenv("BAYPARK_BENCH_DISPLAY");
        xvfb = std::make_unique<testsupport::XvfbDisplay>(93, named ? named : "");
        if (!xvfb->running()) {
            std::fprintf(stderr, "render_bench: no display, and Xvfb could not start on %s\n", named ? named : "any of :93 to :99");
            return 1;
        }
        setenv("DISPLAY", xvfb->name().c_str(), 1);
    }
    if (!std::getenv("GLIBC_TUNABLES"))
        std::fprintf(stderr, "render_bench: GLIBC_TUNABLES is not set; llvmpipe figures will be worse (see scripts/bench.sh)\n");

    std::printf("%-22s %8s %14s %16s %12s %12s\n", "case", "fps", "main CPU ms", "all threads ms", "peak RSS MB", "cold start s");
    bool ok = true;
    Result demo;
    if (runChild(argv[0], -1, demo)) {
        std::printf("%-22s %8s %14s %16s %12.1f %12.3f\n", "demo scene, start-up", "-", "-", "-", demo.peakRssKb / 1024.0,
                    demo.coldStartS);
    } else {
        ok = false;
    }
    // From a small level's props (35) to a crowded lot's (5,000): the main
    // thread should grow with what is seen, not with all there is.
    double mainAt35 = 0, mainAt5000 = 0;
    for (int n : {35, 100, 1000, 5000}) {
        Result r;
        if (!runChild(argv[0], n, r)) {
            ok = false;
            continue;
        }
        const std::string name = std::to_string(n) + " props";
        std::printf("%-22s %8.1f %14.3f %16.2f %12.1f %12.3f\n", name.c_str(), r.fps, r.mainCpuMs, r.allCpuMs,
                    r.peakRssKb / 1024.0, r.coldStartS);
        if (n == 35) mainAt35 = r.mainCpuMs;
        if (n == 5000) mainAt5000 = r.mainCpuMs;
    }
    if (mainAt35 > 0 && mainAt5000 > 0)
        std::printf("main thread at 5,000 props: %.2f x its time at 35 (aim: 1.5 or less)\n", mainAt5000 / mainAt35);
    std::fflush(stdout);
    xvfb.reset();
    return ok ? 0 : 1;
}
