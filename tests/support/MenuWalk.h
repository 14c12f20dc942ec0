#pragma once
// The player's way from the main menu into a level, as scenario runner
// lines: PLAY, SELECT for the car on show, the mode's card, the level's
// button. Every tap goes through hit testing, so a covered or dead control
// on the way fails the script that uses it.

#include <string>
#include <string_view>

namespace testsupport {

// From the boot splash to the main menu, settled: the menu scene takes over
// within 4 s and its pop-ins take half a second.
inline std::string bootToMainMenu() { return "wait-until-scene 1 4\nwait 0.5\n"; }

// From the main menu to the level grid of `mode` ("Classic", "Modern",
// "ConeHurdles", "Challenge": the card's and the grid's names).
inline std::string menuWalkToMode(std::string_view mode) {
    return "tap MainMenu/Play\n"
           "tap CarSelection/Select\n"
           "tap ModePanel/Modes/" + std::string(mode) + "/Card\n";
}

// The level grid that a mode's card opens.
inline std::string levelGridOf(std::string_view mode) {
    return "LevelSelection/" + std::string(mode == "ConeHurdles" ? "Hurdles" : mode) + "Grid";
}

// From the main menu into level `level` of `mode`, whose button is on grid
// page `page`; the gameplay scene takes over some seconds later.
inline std::string menuWalkToLevel(int level, std::string_view mode = "Classic", int page = 1) {
    return menuWalkToMode(mode) + "tap " + levelGridOf(mode) + "/Page" + std::to_string(page) + "/Level" +
           std::to_string(level) + "/Button\n";
}

} // namespace testsupport
