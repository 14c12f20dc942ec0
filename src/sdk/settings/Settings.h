#pragma once
// The game's settings: ad-service identifiers, outside addresses and the
// knobs of the local ad services. Defaults ship in assets/settings.toml; the
// player's copy (see loadSettings) overrides them key by key.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct Settings {
    struct Ads {
        std::string appId;
        std::string bannerUnitId;
        std::string interstitialUnitId;
        std::string testBannerUnitId;
        std::string testInterstitialUnitId;
        bool testMode = false;
        std::string rewardedGameId;
    } ads;

    // The four promoted titles of the cross-promotion panels: store pages,
    // and the name and one-line pitch every panel shows for them.
    struct Promotion {
        std::string bike;
        std::string tank;
        std::string cycle;
        std::string shooting;
        std::string bikeName, bikeLine;
        std::string tankName, tankLine;
        std::string cycleName, cycleLine;
        std::string shootingName, shootingLine;
    } promotion;

    struct Links {
        std::string storePage;     // this game's own store page (rating prompt)
        std::string developerPage; // the maker's page ("more games")
        std::string privacyPolicy;
    } links;

    // The stand-in ad services in sdk/ads.
    struct LocalAds {
        double loadDelaySeconds = 1.0;
        bool failLoads = false;
        bool failVideos = false;
        double interstitialCloseDelaySeconds = 3.0;
        double videoSeconds = 5.0;
    } localAds;

    // What a real ad network's dashboard caps, applied by the stand-in
    // services (sdk/ads/HouseAdCaps): no full-screen break in a run's first
    // levels or first minutes, breaks spaced apart, and in a level only
    // once the car has parked (so none after a failure, on pause or on
    // retry); banners filled only at the placements listed, named by size
    // and anchor ("banner@top", "rectangle@bottom-left").
    struct AdCaps {
        bool enabled = true;
        int firstLevelsWithoutBreaks = 3;
        double firstSecondsWithoutBreaks = 180.0;
        double secondsBetweenBreaks = 120.0;
        bool onlyAfterParks = true;
        std::vector<std::string> bannerPlacements{"banner@top", "rectangle@bottom-left"};
    } adCaps;
};

// The player's settings file: $BAYPARK_SETTINGS if set, else
// $XDG_CONFIG_HOME/baypark/settings.toml, else ~/.config/baypark/settings.toml.
std::filesystem::path userSettingsPath();

// The shipped defaults (assets/settings.toml), then the keys of the player's
// file when it exists. A file that cannot be read or parsed, or a value of
// the wrong kind, is reported with file, line and column (log error and a
// player notice); what it would have set stays at the value before it.
Settings loadSettings(const std::filesystem::path& defaultsFile,
                      const std::optional<std::filesystem::path>& userFile = userSettingsPath());

// Applies the keys present in a TOML text over `settings` and answers the
// problems found (empty when all is well). On a parse error nothing is
// applied; a bad value leaves only its own key unchanged.
std::vector<std::string> applySettingsText(Settings& settings, std::string_view text, const std::string& sourceName);

} // namespace sdk
