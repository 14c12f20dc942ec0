#include "app/Options.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {
bool toInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

const char* usage() {
    return "usage: baypark [options]\n"
           "  (no options)           play in a window (headless, without a display, the sample scenario runs)\n"
           "  --headless             run without a window\n"
           "  --scenario FILE        play a scenario script headless (see docs/scenarios.md)\n"
           "  --scene N              start in scene N (0 boot, 1 menu, 2 gameplay)\n"
           "  --level N              play level N at once (the menu comes back with \"main\");\n"
           "                         headless, the level runs (with --autopilot, to its end)\n"
           "  --car N                with --level: drive car N of the catalogue (0 first), bought or not\n"
           "  --save DIR             keep the save file in DIR (also BAYPARK_SAVE_DIR)\n"
           "  --demo                 show the rendering demo scene\n"
           "  --sample               show the one-button sample scene\n"
           "  --autopilot            every level drives itself along its driving line, touching the\n"
           "                         on-screen controls as a player does\n"
           "  --autopilot-direct     the same, setting the car's controls directly (for benchmarks)\n"
           "  --autopilot-novice SEED  the same with a new player's hands: late, slower, in short\n"
           "                         presses (the novice of that seed, as in docs/levels.md)\n"
           "  --offline              play as if no network were reachable (no ads, no links)\n"
           "  --screenshot N:FILE    save frame N as a PNG\n"
           "  --screenshot-key PREFIX  F12 saves the frame as PREFIX-1.png, PREFIX-2.png...\n"
           "  --list-ui              print the shown interface objects and their rectangles\n"
           "  --frames N             quit after N frames\n"
           "  --frame-log            print a JSON line per frame: what is shown, CPU time\n"
           "  --render-stats         the same with draw calls, triangles, fragments per pass\n"
           "  --renderer NAME        full (the game's) or reference (flat colours, benchmarks)\n"
           "  --redraw-all           draw every pixel every frame, changed or not\n"
           "  --graphics LEVEL       play at the Graphics setting low, medium or high (kept in the save,\n"
           "                         as if chosen in Settings; without it a first start measures the device)\n"
           "  --render-scale X       draw the 3D view at X (0.5 to 1) of the window's pixels each way,\n"
           "                         whatever the frames take (default: it follows the frame time)\n"
           "  --program-cache DIR    keep the linked GL programs in DIR between runs (default\n"
           "                         ~/.cache/baypark/programs); off builds them at every start\n"
           "  --window WxH           open the window this many pixels wide and high (default 1280x720)\n"
           "  --version              print the game's version and its save format's\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scenario") {
            if (!value(o.scenario)) return std::nullopt;
            o.headless = true;
        } else if (a == "--autopilot-novice") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, o.noviceSeed) || o.noviceSeed < 0) {
                error = "--autopilot-novice takes a seed, a whole number from 0, not \"" + v + "\"";
                return std::nullopt;
            }
            o.autopilot = true;
        } else if (a == "--scene" || a == "--frames" || a == "--level" || a == "--car") {
            if (!value(v)) return std::nullopt;
            int n = 0;
            if (!toInt(v, n) || n < 0) {
                error = a + " takes a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            if (a == "--level" && n < 1) {
                error = "--level takes a level number from 1";
                return std::nullopt;
            }
            (a == "--scene" ? o.scene : a == "--frames" ? o.frames : a == "--car" ? o.car : o.level) = n;
        } else if (a == "--save") {
            if (!value(o.saveDir)) return std::nullopt;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--sample") {
            o.sample = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--autopilot-direct") {
            o.autopilot = true;
            o.directAutopilot = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--frame-log") {
            o.frameLog = true;
        } else if (a == "--render-stats") {
            o.frameLog = o.renderStats = true;
        } else if (a == "--redraw-all") {
            o.redrawAll = true;
        } else if (a == "--graphics") {
            if (!value(v)) return std::nullopt;
            o.graphics = v == "low" ? 1 : v == "medium" ? 2 : v == "high" ? 3 : 0;
            if (o.graphics == 0) {
                error = "--graphics takes low, medium or high, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--render-scale") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const float x = v.empty() ? 0.0f : std::strtof(v.c_str(), &end);
            if (v.empty() || end != v.c_str() + v.size() || !(x >= 0.5f && x <= 1.0f)) {
                error = "--render-scale takes a fraction from 0.5 to 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.renderScale = x;
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            if (v != "full" && v != "reference") {
                error = "--renderer takes full or reference, not \"" + v + "\"";
                return std::nullopt;
            }
            o.reference = v == "reference";
        } else if (a == "--list-ui") {
            o.listUi = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            const auto colon = v.find(':');
            if (colon == std::string::npos || !toInt(v.substr(0, colon), o.screenshotFrame) || colon + 1 >= v.size()) {
                error = "--screenshot takes FRAME:FILE, not \"" + v + "\"";
                return std::nullopt;
            }
            o.screenshotPath = v.substr(colon + 1);
        } else if (a == "--program-cache") {
            if (!value(v)) return std::nullopt;
            o.programCache = v == "off" ? "" : v;
        } else if (a == "--screenshot-key") {
            if (!value(o.screenshotKeyPrefix)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 200 ||
                h < 200 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT in pixels from 200 to 8192, not \"" + v + "\"";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.car >= 0 && o.level < 0) {
        error = "--car goes with --level";
        return std::nullopt;
    }
    return o;
}

} // namespace app
