/*
 * Builds a placement's name from its size and anchor. Checking and listing go through the same
 * builder over every pair in two arrays, so the spelling is kept in one place.
 */
#include "sdk/ads/AdPlacementName.h"

#include <array>

namespace sdk {
namespace {

using platform::AdPosition;
using platform::AdSize;

// A new size or anchor must be added here too, or isAdPlacementName() rejects a name that
// adPlacementName() can build.
constexpr std::array kSizes{AdSize::Banner, AdSize::MediumRectangle};
constexpr std::array kPositions{AdPosition::Top,        AdPosition::Bottom,     AdPosition::TopLeft,
                                AdPosition::TopRight,   AdPosition::BottomLeft, AdPosition::BottomRight,
                                AdPosition::Center};

const char* positionName(AdPosition p) {
    switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "centre";
    }
    return "?";
}

} // namespace

std::string adPlacementName(AdSize size, AdPosition position) {
    // Any size other than Banner reads as "rectangle".
    return std::string(size == AdSize::Banner ? "banner" : "rectangle") + "@" + positionName(position);
}

bool isAdPlacementName(std::string_view name) {
    for (AdSize s : kSizes)
        for (AdPosition p : kPositions)
            if (adPlacementName(s, p) == name) return true;
    return false;
}

std::string adPlacementNames() {
    std::string all;
    // Sizes are the outer loop, so the seven banner names come before the seven rectangles.
    for (AdSize s : kSizes)
        for (AdPosition p : kPositions) all += (all.empty() ? "" : ", ") + adPlacementName(s, p);
    return all;
}

} // namespace sdk
