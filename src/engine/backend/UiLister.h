#pragma once
// Reports the shown interface elements with their screen rectangles in
// pixels, one JSON object a line, so a test or a user can find a button:
//   {"ui":"Canvas/Paint","name":"Paint","x":40,"y":600,"w":220,"h":80,
//    "kinds":["Image","Button"],"label":"Paint","interactable":true,"frame":12}
// ("focused":true marks the button the pad's or keys' focus is on), then
// {"uiFrame":12,"count":7} closes the set. A set is printed when it
// differs from the last one printed, at most four times a second. A note
// shown over everything (a saved screenshot's name) is a line of its own.

#include "engine/ui/Ui.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine::backend {

class UiLister {
public:
    // The element lines (without the closing line) for this frame.
    static std::vector<std::string> describe(const std::vector<UiElement>& elements, float pixelsPerUnit,
                                             std::uint64_t frame);
    // Prints the set when it changed and the last print is old enough.
    // True when it printed.
    // {"toast":"Saved baypark-....png"}: a note shown over the interface.
    static void toast(std::ostream& out, const std::string& text);
    bool update(std::ostream& out, const std::vector<UiElement>& elements, float pixelsPerUnit, std::uint64_t frame,
                double realSeconds);

private:
    std::string last_;
    double lastPrint_ = -1e9;
};

} // namespace engine::backend
