#pragma once
// The four promoted titles as every promotion area shows them: name and
// pitch from the settings, a picture and colour of our own, and the rotator
// operation that opens the title's store page.

#include "engine/core/Color.h"

#include <array>
#include <string>

namespace sdk {
struct Settings;
}
namespace game {
class CustomAdsManager;
}

namespace content::ui {

struct PromotedTitle {
    std::string name;
    std::string line;
    const char* symbol;
    engine::Color colour;
    void (game::CustomAdsManager::*open)();
};

std::array<PromotedTitle, 4> promotedTitles(const sdk::Settings& settings);

} // namespace content::ui
