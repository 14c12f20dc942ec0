// What the game's own screens cost to draw, next to the same screens drawn
// by the minimal reference renderer (flat colours, no light, shadows, fog or
// sky) and next to the GL floor (an empty SDL window that only clears and
// swaps), all in one run, at 1280x720 on whatever GL the machine has
// (llvmpipe on the build machines), paced to 60 Hz as a player runs it.
//
//   CPU per frame, all threads: the difference of two runs of the real
//     program of different length, so start-up drops out: the menu (frames
//     120 to 420), level 1 driven by the autopilot (frames 150 to 350) and
//     its completion panel (frames 750 to 900). Runs alternate between the
//     renderers, twice, and the table gives the lower figure of each.
//   peak RSS of each run, of the floor window with and without a GLSL
//     program drawing, and of glxgears when mesa-utils is installed.
//   per pass (shadow, sky, opaque, transparent, particles, interface): draw
//     calls, triangles, fragment-shader invocations (a desktop GL context
//     with pipeline statistics) and GPU time, from `baypark --render-stats`.
//
// Without DISPLAY it starts Xvfb on the first free display from :93
// (BAYPARK_BENCH_DISPLAY picks one). BAYPARK_BENCH_BASELINE=/path/to/baypark
// adds the CPU and memory rows of another build (an older one) to the same
// alternation. The game runs with glibc's own malloc settings, as players
// run it (render_bench's GLIBC_TUNABLES would keep freed memory resident and
// raise its peak by a megabyte or more).
//
// The game runs as a player's first start ("game": the Graphics setting
// measured, the 3D view's scale following the frame time) and at each
// Graphics setting, its scale held at the most the setting allows.
//
//   frame_cost_bench             the tables
//   frame_cost_bench --floor N [shaded]   the empty GL window for N frames
//                                         (with a shaded triangle), used by the table

#include <SDL.h>
#include <GLES3/gl3.h>

#include "support/XvfbDisplay.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kGame = BAYPARK_EXE;

struct Run {
    double cpuSeconds = -1; // user + system, all threads
    long peakRssKb = 0;
    std::string output;
    bool ok = false;
    int status = 0;
    std::string errors; // the end of its stderr
};

// Runs a program to its end (or until `killAfter` seconds, with SIGINT),
// collecting its stdout and what wait4 says it used.
Run runProgram(const std::vector<std::string>& args, double killAfter = 0) {
    Run r;
    int out[2];
    if (pipe(out) != 0) return r;
    char errPath[] = "/tmp/baypark-frame-cost-stderr-XXXXXX";
    const int errFd = mkstemp(errPath);
    const pid_t pid = fork();
    if (pid == 0) {
        // A bench started in the background (nohup, `&` in a script)
        // ignores SIGINT, and the child would inherit that and outlive its
        // kill: glxgears ran on and the bench waited for it.
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        if (errFd >= 0) dup2(errFd, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::thread killer;
    if (killAfter > 0)
        killer = std::thread([pid, killAfter] {
            std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
            kill(pid, SIGINT);
        });
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (killer.joinable()) killer.join();
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    r.peakRssKb = usage.ru_maxrss;
    r.ok = killAfter > 0 ? WIFEXITED(status) || WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.status = status;
    if (errFd >= 0) {
        const off_t size = lseek(errFd, 0, SEEK_END);
        const off_t from = std::max<off_t>(0, size - 600);
        lseek(errFd, from, SEEK_SET);
        for (ssize_t n; (n = read(errFd, buf, sizeof buf)) > 0;) r.errors.append(buf, static_cast<std::size_t>(n));
        close(errFd);
        unlink(errPath);
    }
    if (!r.ok)
        std::fprintf(stderr, "frame_cost_bench: %s ended with status %d%s%s\n", args[0].c_str(), status,
                     r.errors.empty() ? "" : ":\n", r.errors.c_str());
    return r;
}

std::string saveDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("baypark-frame-cost-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// One screen of the game: how it is reached and which frames count.
struct Screen {
    const char* name;
    std::vector<std::string> args;
    int from, to; // frames
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> s{
        {"menu", {"--scene", "1"}, 120, 420},
        {"level 1, driving", {"--level", "1", "--autopilot"}, 150, 350},
        {"completion panel", {"--level", "1", "--autopilot"}, 750, 900},
    };
    return s;
}

// A number after "key": in a JSON line (0 when it is not there).
double number(const std::string& line, const std::string& key, std::size_t from = 0) {
    const auto at = line.find("\"" + key + "\":", from);
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + key.size() + 3);
}

struct Cost {
    bool ok = false;
    double cpuMs = 0;
    long peakRssKb = 0;
};

// CPU per frame over a screen's frames, summed from the program's own frame
// log (CPU on all threads, frame by frame) in one run. The difference of two
// runs of different lengths was tried first; on a screen that costs a few
// milliseconds the run-to-run noise swamped it and even came out below zero.
// In a renderer's arguments: a new empty folder for each run.
const std::string kEmptyFolder = "<an empty folder>";

Cost frameCost(const std::string& exe, const Screen& screen, const std::vector<std::string>& renderer) {
    std::vector<std::string> args{exe,      "--offline", "--save", saveDir(), "--frames", std::to_string(screen.to),
                                  "--frame-log"};
    args.insert(args.end(), screen.args.begin(), screen.args.end());
    args.insert(args.end(), renderer.begin(), renderer.end());
    for (std::string& a : args)
        if (a == kEmptyFolder) {
            const std::filesystem::path empty = std::filesystem::path(saveDir()) / "empty";
            std::filesystem::remove_all(empty);
            a = empty.string();
        }
    const Run r = runProgram(args);
    Cost c;
    if (!r.ok) return c;
    double sum = 0;
    int frames = 0;
    std::size_t start = 0;
    while (start < r.output.size()) {
        std::size_t end = r.output.find('\n', start);
        if (end == std::string::npos) end = r.output.size();
        const std::string line = r.output.substr(start, end - start);
        start = end + 1;
        if (line.find("\"cpu_ms\"") == std::string::npos) continue;
        const int frame = static_cast<int>(number(line, "frame"));
        if (frame <= screen.from || frame > screen.to) continue;
        sum += number(line, "cpu_ms");
        ++frames;
    }
    if (frames == 0) return c;
    c.ok = true;
    c.cpuMs = sum / frames;
    c.peakRssKb = r.peakRssKb;
    return c;
}

// A GLSL ES 3.00 program drawing one triangle over the window: what any
// window that draws with shaders pays on top of a cleared one (on Mesa, the
// compiler's built-in functions and more of LLVM's code).
GLuint floorProgram() {
    static const char* vertex = "#version 300 es\n"
                                "void main() {\n"
                                "    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 4.0 - 1.0;\n"
                                "    gl_Position = vec4(p, 0.0, 1.0);\n"
                                "}\n";
    static const char* fragment = "#version 300 es\n"
                                  "precision mediump float;\n"
                                  "uniform vec3 uColor;\n"
                                  "out vec4 colour;\n"
                                  "void main() { colour = vec4(uColor * (0.5 + 0.5 * gl_FragCoord.y / 720.0), 1.0); }\n";
    auto stage = [](GLenum kind, const char* source) {
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint program = glCreateProgram(), vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

// The GL floor: an empty window of the same kind, cleared and swapped at 60
// Hz; with `shaded`, a triangle drawn over it by a GLSL program each frame.
int floorWindow(int frames, bool shaded) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_SetSwapInterval(1);
    GLuint program = 0, vao = 0;
    if (shaded) {
        program = floorProgram();
        if (!program) return 1;
        glGenVertexArrays(1, &vao);
    }
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (program) {
            glUseProgram(program);
            glUniform3f(glGetUniformLocation(program, "uColor"), 0.3f, 0.5f, 0.7f);
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
        due += std::chrono::nanoseconds(16'666'667);
        std::this_thread::sleep_until(due);
    }
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Per pass averages over a screen's frames, from --render-stats lines.
struct PassAverages {
    int frames = 0;
    double pixels = 0;
    std::map<std::string, std::array<double, 4>> passes; // calls, triangles, fragments, gpu ms
};

PassAverages passAverages(const std::string& exe, const Screen& screen, const std::string& phase, bool redrawAll) {
    std::vector<std::string> args{exe,      "--offline", "--save", saveDir(), "--render-stats", "--frames", std::to_string(screen.to),
                                  "--program-cache", saveDir() + "/programs"};
    args.insert(args.end(), screen.args.begin(), screen.args.end());
    if (redrawAll) args.push_back("--redraw-all");
    const Run r = runProgram(args);
    PassAverages a;
    std::size_t start = 0;
    static const char* names[] = {"shadow", "sky", "opaque", "transparent", "particles", "interface"};
    while (start < r.output.size()) {
        std::size_t end = r.output.find('\n', start);
        if (end == std::string::npos) end = r.output.size();
        const std::string line = r.output.substr(start, end - start);
        start = end + 1;
        const int frame = static_cast<int>(number(line, "frame"));
        if (frame < screen.from || frame > screen.to || line.find("\"phase\":\"" + phase + "\"") == std::string::npos)
            continue;
        ++a.frames;
        a.pixels += number(line, "pixels");
        for (const char* n : names) {
            const auto at = line.find(std::string("\"") + n + "\":{");
            auto& p = a.passes[n];
            p[0] += number(line, "calls", at);
            p[1] += number(line, "triangles", at);
            p[2] += number(line, "fragments", at);
            p[3] += number(line, "gpu_ms", at);
        }
    }
    if (a.frames > 0) {
        a.pixels /= a.frames;
        for (auto& [n, p] : a.passes)
            for (double& v : p) v /= a.frames;
    }
    return a;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    for (std::size_t start = 0; start <= p.size();) {
        const std::size_t end = std::min(p.find(':', start), p.size());
        if (access((p.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--floor") == 0)
        return floorWindow(std::atoi(argv[2]), argc == 4 && std::strcmp(argv[3], "shaded") == 0);

    // Xvfb for the windows when there is no display; it goes at the end.
    std::unique_ptr<testsupport::XvfbDisplay> xvfb;
    if (!std::getenv("DISPLAY")) {
        const char* named = std::getenv("BAYPARK_BENCH_DISPLAY");
        xvfb = std::make_unique<testsupport::XvfbDisplay>(93, named ? named : "");
        if (!xvfb->running()) {
            std::fprintf(stderr, "frame_cost_bench: no display, and Xvfb could not start on %s\n", named ? named : "any of :93 to :99");
            return 1;
        }
        setenv("DISPLAY", xvfb->name().c_str(), 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0); // a null sound card, as measured for the peers
    if (std::getenv("GLIBC_TUNABLES"))
        std::fprintf(stderr, "frame_cost_bench: GLIBC_TUNABLES is set; the figures are not the game's as players run it\n");

    bool ok = true;
    // The floor.
    const Run floorShort = runProgram({argv[0], "--floor", "120"}), floorLong = runProgram({argv[0], "--floor", "420"});
    ok = ok && floorShort.ok && floorLong.ok;
    const double floorCpu = (floorLong.cpuSeconds - floorShort.cpuSeconds) * 1000.0 / 300.0;
    const long floorRss = std::max(floorShort.peakRssKb, floorLong.peakRssKb);
    std::printf("GL floor, empty 1280x720 SDL window (clear and swap): %.2f ms CPU a frame, peak RSS %.1f MB\n", floorCpu,
                floorRss / 1024.0);
    const Run shaded = runProgram({argv[0], "--floor", "420", "shaded"});
    ok = ok && shaded.ok;
    std::printf("GL floor, the same window drawing one triangle with a GLSL ES 3.00 program: peak RSS %.1f MB\n",
                shaded.peakRssKb / 1024.0);
    long gearsRss = 0;
    if (onPath("glxgears")) {
        const Run gears = runProgram({"glxgears", "-geometry", "1280x720"}, 4.0);
        gearsRss = gears.peakRssKb;
        std::printf("GL floor, glxgears 1280x720: peak RSS %.1f MB\n", gears.peakRssKb / 1024.0);
    }

    // CPU per frame and memory, alternating between the renderers.
    struct Renderer {
        std::string name, exe;
        std::vector<std::string> args;
    };
    // The linked programs the first run stores serve the later ones, as at
    // every start of the game but the first; "first start" finds an empty
    // program folder each time, as on a player's first start.
    const std::string programs = saveDir() + "/programs";
    // "game" is a player's first start: the Graphics setting measured for
    // the device, the 3D view's scale following the frame time. Low, Medium
    // and High hold the scale at the most the setting allows: what it costs
    // on a device with the room for it.
    std::vector<Renderer> renderers{{"game", kGame, {"--program-cache", programs}},
                                    {"Low", kGame, {"--graphics", "low", "--render-scale", "0.5", "--program-cache", programs}},
                                    {"Medium", kGame, {"--graphics", "medium", "--render-scale", "1", "--program-cache", programs}},
                                    {"High", kGame, {"--graphics", "high", "--render-scale", "1", "--program-cache", programs}},
                                    {"first start", kGame, {"--program-cache", kEmptyFolder}},
                                    {"reference", kGame, {"--renderer", "reference", "--program-cache", programs}}};
    if (const char* base = std::getenv("BAYPARK_BENCH_BASELINE")) renderers.push_back({"baseline", base, {}});
    // Runs of every screen with each renderer store the programs first (the
    // particles' and the flat one are built when first drawn), so that every
    // "game" and "reference" run below is a later start.
    for (const Renderer& r : {renderers[0], renderers[5]}) {
        std::vector<std::string> warm{kGame, "--offline", "--save", saveDir(), "--frames",
                                      std::to_string(screens()[2].to), "--level", "1", "--autopilot"};
        warm.insert(warm.end(), r.args.begin(), r.args.end());
        ok = runProgram(warm).ok && ok;
    }
    std::map<std::string, std::map<std::string, Cost>> best; // screen -> renderer -> lowest
    for (int round = 0; round < 2; ++round)
        for (const Screen& s : screens())
            for (const Renderer& r : renderers) {
                const Cost c = frameCost(r.exe, s, r.args);
                if (!c.ok) {
                    std::fprintf(stderr, "frame_cost_bench: %s with the %s renderer failed\n", s.name, r.name.c_str());
                    ok = false;
                    continue;
                }
                Cost& b = best[s.name][r.name];
                if (!b.ok || c.cpuMs < b.cpuMs) b.cpuMs = c.cpuMs;
                b.ok = true;
                b.peakRssKb = std::max(b.peakRssKb, c.peakRssKb);
            }
    // Memory over the floors: glxgears (any GL window on the machine's GL)
    // when installed, else the empty window, and the shaded window.
    const long floorForRss = gearsRss > 0 ? gearsRss : floorRss;
    // With a baseline, each row against it too (today's build: the Graphics
    // levels' yardstick).
    const bool withBaseline = std::getenv("BAYPARK_BENCH_BASELINE") != nullptr;
    std::printf("\n%-20s %-11s %12s %14s %12s %16s %16s%s\n", "screen", "renderer", "CPU ms/frame", "x reference", "peak RSS MB",
                gearsRss > 0 ? "over glxgears MB" : "over floor MB", "over shaded MB", withBaseline ? "   x baseline" : "");
    for (const Screen& s : screens())
        for (const Renderer& r : renderers) {
            const Cost& c = best[s.name][r.name];
            const Cost& reference = best[s.name]["reference"];
            const Cost& baseline = best[s.name]["baseline"];
            if (!c.ok) {
                std::printf("%-20s %-11s %12s\n", s.name, r.name.c_str(), "failed");
                continue;
            }
            std::printf("%-20s %-11s %12.2f %14.2f %12.1f %16.1f %16.1f", s.name, r.name.c_str(), c.cpuMs,
                        reference.ok && reference.cpuMs > 0 ? c.cpuMs / reference.cpuMs : 0, c.peakRssKb / 1024.0,
                        (c.peakRssKb - floorForRss) / 1024.0, (c.peakRssKb - shaded.peakRssKb) / 1024.0);
            if (withBaseline) std::printf(" %13.2f", baseline.ok && baseline.cpuMs > 0 ? c.cpuMs / baseline.cpuMs : 0);
            std::printf("\n");
        }

    // Per pass, averaged over the same frames.
    struct Counted {
        const char* name;
        const Screen& screen;
        const char* phase;
        bool redrawAll;
    };
    const std::vector<Counted> counted{
        {"menu", screens()[0], "menu", false},
        {"menu, every pixel", screens()[0], "menu", true},
        {"level 1, driving", screens()[1], "play", false},
        {"completion panel", screens()[2], "complete", false},
    };
    std::printf("\nper frame and pass (--render-stats; fragments are fragment-shader invocations, -1: not counted here)\n");
    std::printf("%-20s %10s %-12s %6s %10s %12s %9s\n", "screen", "pixels", "pass", "calls", "triangles", "fragments", "GPU ms");
    for (const Counted& c : counted) {
        const PassAverages a = passAverages(kGame, c.screen, c.phase, c.redrawAll);
        if (a.frames == 0) {
            std::fprintf(stderr, "frame_cost_bench: no %s frames counted\n", c.name);
            ok = false;
            continue;
        }
        bool first = true;
        for (const char* n : {"shadow", "sky", "opaque", "transparent", "particles", "interface"}) {
            const auto& p = a.passes.at(n);
            std::printf("%-20s %10s %-12s %6.1f %10.0f %12.0f %9.2f\n", first ? c.name : "",
                        first ? std::to_string(static_cast<long>(a.pixels)).c_str() : "", n, p[0], p[1], p[2], p[3]);
            first = false;
        }
    }
    std::fflush(stdout);
    std::error_code ec;
    std::filesystem::remove_all(saveDir(), ec);
    xvfb.reset();
    return ok ? 0 : 1;
}
