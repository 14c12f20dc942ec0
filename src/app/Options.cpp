/*
 * Turns the argument list into an Options value in one pass from left to right, stopping at the
 * first argument it can't accept with a message in the caller's string. Flags that take a value
 * pull the next argument through a shared helper that moves the loop index on. Since later flags
 * overwrite earlier ones, main can put a scenario header's flags in front of the user's and parse
 * the joined list again. Rules that involve two flags wait until the pass is over.
 */
#include "app/Options.h"

#include "game/record/DailyReward.h"

#include <charconv>

namespace app {
namespace {
// Succeeds only if the whole text is one number in range: "12" passes, while "12x", " 12", "+12"
// and an empty text fail. With "12x" the 12 has already been stored in v when this returns false,
// so callers must not use v after a failure.
bool toInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

// Under 80 columns, in four parts the manual page is made of at build time
// (tools/manpage.py): the usage line, the description, then the
// "Options:", "Controls:" and "Files:" lists (an item starts two spaces in,
// its text at column 25 or after two spaces; deeper lines go on with it).
const char* usage() {
    // Adjacent literals join into a single static string, so callers never free it and each piece
    // has to carry its own line break.
    return "usage: baypark [options]\n"
           "Baypark is a 3D car-parking game: drive a car through a short course of\n"
           "cones, barriers and gates and stop it in the marked bay. With no options it\n"
           "plays in a window; without a display, or headless, the sample scenario runs.\n"
           "\n"
           "Options:\n"
           "  --fullscreen           start at desktop fullscreen (F11 toggles it; the\n"
           "                         choice is kept for the next start)\n"
           "  --headless             run without a window\n"
           "  --scenario FILE        play a scenario script headless\n"
           "                         (docs/scenarios.md)\n"
           "  --scene N              start in scene N (0 boot, 1 menu, 2 gameplay)\n"
           "  --level N              play level N at once (the menu comes back with\n"
           "                         \"main\"); headless, the level runs (with\n"
           "                         --autopilot, to its end)\n"
           "  --car N                with --level: drive car N of the catalogue (0\n"
           "                         first), bought or not\n"
           "  --clock YYYY-MM-DD     take this as today's date (the daily reward),\n"
           "                         not the device's\n"
           "  --save DIR             keep the save file in DIR (also BAYPARK_SAVE_DIR)\n"
           "  --demo                 show the rendering demo scene\n"
           "  --sample               show the one-button sample scene\n"
           "  --autopilot            every level drives itself along its driving line,\n"
           "                         touching the on-screen controls as a player does\n"
           "  --autopilot-direct     the same, setting the car's controls directly\n"
           "                         (for benchmarks)\n"
           "  --autopilot-novice SEED  the same with a new player's hands: late,\n"
           "                         slower, in short presses (the novice of that\n"
           "                         seed, as in docs/levels.md)\n"
           "  --offline              play as if no network were reachable (no ads, no\n"
           "                         links)\n"
           "  --screenshot N:FILE    save frame N as a PNG\n"
           "  --screenshot-key PREFIX  F12 saves the frame as PREFIX-1.png,\n"
           "                         PREFIX-2.png... instead of the pictures folder\n"
           "  --list-ui              print the shown interface objects and their\n"
           "                         rectangles\n"
           "  --frames N             quit after N frames\n"
           "  --frame-log            print a JSON line per frame: what is shown, CPU\n"
           "                         time\n"
           "  --render-stats         the same with draw calls, triangles, fragments\n"
           "                         per pass\n"
           "  --renderer NAME        full (the game's) or reference (flat colours,\n"
           "                         benchmarks)\n"
           "  --redraw-all           draw every pixel every frame, changed or not\n"
           "  --program-cache DIR    keep the linked GL programs in DIR between runs;\n"
           "                         off builds them at every start\n"
           "  --window WxH           open the window this many pixels wide and high\n"
           "                         (default 1280x720; a window, not fullscreen)\n"
           "  --version              print the game's version and its save format's\n"
           "  --help                 print this help\n"
           "\n"
           "Controls:\n"
           "  touch or mouse         the buttons on screen; drag to turn the camera\n"
           "  Up, W / Down, S        drive forward / back; against the gear shown it\n"
           "                         brakes, and held at a standstill shifts D/R\n"
           "  Left, A / Right, D     steer\n"
           "  Space                  brake\n"
           "  arrows, Enter          move between the buttons of a screen, press one\n"
           "  Escape                 back, pause\n"
           "  F11, Alt+Enter         fullscreen or a window\n"
           "  F12                    save a screenshot\n"
           "  gamepad                triggers drive and brake, the stick or d-pad\n"
           "                         steers, X and the shoulders shift gear, Start\n"
           "                         pauses, Y changes the camera, A presses, B backs\n"
           "\n"
           "Files:\n"
           "  ~/.local/share/baypark/save.db  the player's record (coins, cars, levels,\n"
           "                         settings); $XDG_DATA_HOME/baypark when set, or\n"
           "                         --save DIR; analytics.jsonl beside it\n"
           "  ~/.config/baypark/settings.toml  the player's own settings, key by key\n"
           "                         over the game's ($XDG_CONFIG_HOME when set)\n"
           "  ~/.cache/baypark/programs  the linked GL programs ($XDG_CACHE_HOME)\n"
           "  ~/Pictures/Baypark     the screenshots F12 saves (the pictures folder of\n"
           "                         ~/.config/user-dirs.dirs when it names one)\n"
           "  /usr/share/baypark     the game's levels, cars, settings and sounds\n";
}

// On failure the partly filled options are dropped and only `error` is passed on. On success
// `error` is left as it was. The plain switches can only be turned on, so a later argument can't
// undo one set earlier.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures the index by reference and advances it, so the loop doesn't read the value as a
        // flag of its own. The next argument is taken whatever it looks like: in "--save --demo"
        // the folder is named "--demo".
        auto value = [&](std::string& out) {
            // The flag was the last argument, so there is nothing to take.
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
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--scenario") {
            if (!value(o.scenario)) return std::nullopt;
            // Set here so that a script runs without a window even when a display is present.
            o.headless = true;
        } else if (a == "--autopilot-novice") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into the option, where -1 means that no novice was asked for; that
            // is why negative seeds are refused.
            if (!toInt(v, o.noviceSeed) || o.noviceSeed < 0) {
                error = "--autopilot-novice takes a seed, a whole number from 0, not \"" + v + "\"";
                return std::nullopt;
            }
            // The seed alone is enough for main to choose the novice scene, and it does so even if
            // --autopilot-direct was given too.
            o.autopilot = true;
        } else if (a == "--scene" || a == "--frames" || a == "--level" || a == "--car") {
            if (!value(v)) return std::nullopt;
            // Four flags share this parse, and the assignment at the end picks the field by name.
            // Negative numbers are refused because -1 in those fields stands for "not given".
            int n = 0;
            if (!toInt(v, n) || n < 0) {
                error = a + " takes a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            // Zero is a valid scene, car or frame count, but levels count from 1, and main tests
            // for a level above 0 to tell whether one was asked for.
            if (a == "--level" && n < 1) {
                error = "--level takes a level number from 1";
                return std::nullopt;
            }
            (a == "--scene" ? o.scene : a == "--frames" ? o.frames : a == "--car" ? o.car : o.level) = n;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            // The result is an empty optional when the text is not a date, so that is tested
            // before the day number is read. Day 1 is 1970-01-02, which makes 1970-01-01 day 0 and
            // refused.
            o.clockDay = game::parseDay(v);
            if (!o.clockDay || *o.clockDay < 1) {
                error = "--clock takes a date as YYYY-MM-DD from 1970-01-02, not \"" + v + "\"";
                return std::nullopt;
            }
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
            // Only chooses between kinds of autopilot: main looks at it after finding `autopilot`
            // set, so both are needed.
            o.directAutopilot = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--frame-log") {
            o.frameLog = true;
        } else if (a == "--render-stats") {
            // Both are set, but main checks renderStats first and installs one callback, so a
            // frame still gives a single line.
            o.frameLog = o.renderStats = true;
        } else if (a == "--redraw-all") {
            o.redrawAll = true;
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            if (v != "full" && v != "reference") {
                error = "--renderer takes full or reference, not \"" + v + "\"";
                return std::nullopt;
            }
            // Assigned from the comparison rather than just set, so a later "--renderer full"
            // takes back an earlier "reference".
            o.reference = v == "reference";
        } else if (a == "--list-ui") {
            o.listUi = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            // The first colon splits the value, so the file name may hold more of them:
            // "30:shots/a:b.png" gives frame 30 and "shots/a:b.png".
            const auto colon = v.find(':');
            // The missing colon is tested first because the other two conditions use its position.
            // The last one refuses "30:", which names no file, and ":a.png" fails since there is
            // no number before the colon.
            if (colon == std::string::npos || !toInt(v.substr(0, colon), o.screenshotFrame) || colon + 1 >= v.size()) {
                error = "--screenshot takes FRAME:FILE, not \"" + v + "\"";
                return std::nullopt;
            }
            o.screenshotPath = v.substr(colon + 1);
        } else if (a == "--program-cache") {
            if (!value(v)) return std::nullopt;
            // "off" still leaves the optional set, which is how main tells it from the flag not
            // being given; only an unset value falls back to the user's cache folder.
            o.programCache = v == "off" ? "" : v;
        } else if (a == "--screenshot-key") {
            if (!value(o.screenshotKeyPrefix)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            // Parsed into locals so that the default size stays in place until both numbers have
            // passed.
            int w = 0, h = 0;
            // For "1280x720" the x is at position 4, giving 1280 and 720. Both bounds are
            // inclusive, so 200x200 and 8192x8192 pass. A capital X or a second x is refused.
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 200 ||
                h < 200 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT in pixels from 200 to 8192, not \"" + v + "\"";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
            // The size alone can't show that the flag was used, since it may equal the default.
            // With this set main ignores the stored fullscreen choice, though --fullscreen still
            // wins.
            o.windowGiven = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            // Arguments without dashes end up here too, as the program takes no positional ones.
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the two flags may come in either order: "--car 2 --level 5"
    // passes, "--car 2" alone does not.
    if (o.car >= 0 && o.level < 0) {
        error = "--car goes with --level";
        return std::nullopt;
    }
    return o;
}

} // namespace app
