#pragma once
// Command-line flags of the baypark program.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scenario;  // --scenario FILE (implies --headless)
    int scene = -1;        // --scene N: start there instead of the boot scene
    std::string saveDir;   // --save DIR
    bool demo = false;     // --demo: the rendering demo scene
    bool sample = false;   // --sample: the one-button sample scene
    bool autopilot = false; // --autopilot: levels drive themselves, through the on-screen controls
    bool directAutopilot = false; // --autopilot-direct: ... setting the car's controls directly (benchmarks)
    int noviceSeed = -1;   // --autopilot-novice SEED: ... a new player's hands (docs/levels.md)
    bool offline = false;  // --offline: behave as if no network were reachable
    int level = -1;        // --level N: straight into level N
    int car = -1;          // --car N: ... driving car N, bought or not
    std::optional<int> clockDay; // --clock YYYY-MM-DD: the calendar day, instead of the device's
    int screenshotFrame = -1;
    std::string screenshotPath;
    std::string screenshotKeyPrefix; // --screenshot-key PREFIX
    bool listUi = false;
    int windowWidth = 1280, windowHeight = 720; // --window WxH
    bool windowGiven = false; // --window was given: a window, whatever the record says
    bool fullscreen = false;  // --fullscreen: start at desktop fullscreen
    int frames = -1;
    bool frameLog = false;    // --frame-log: a JSON line of CPU time per frame
    bool renderStats = false; // --render-stats: and per pass counts (implies --frame-log)
    bool reference = false;   // --renderer reference: the flat benchmark renderer
    bool redrawAll = false;   // --redraw-all: every pixel every frame
    // --program-cache DIR|off: where linked GL programs are kept between
    // runs; unset, the user's cache folder (defaultProgramCache()).
    std::optional<std::string> programCache;
    bool help = false;
    bool version = false;  // --version: the game's and the save format's versions
};

// Parses argv; on a bad flag returns nothing and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usage();

} // namespace app
