#pragma once
// Messages meant for the player (a save that had to be set aside, a broken
// settings file). The engine collects them; the menu shows them.

#include <string>
#include <vector>

namespace engine {

class Notices {
public:
    // Records the notice and echoes it to the log as a warning.
    static void post(std::string text);
    // Takes back a notice that no longer holds (a save that works again);
    // one not posted, or already read and cleared, is no matter.
    static void withdraw(const std::string& text);
    static const std::vector<std::string>& all();
    static void clear();
};

} // namespace engine
