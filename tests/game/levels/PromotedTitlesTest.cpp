// The promoted titles come from the one copy of the settings the boot read:
// the pause panel and the menu show the same names for the same store pages,
// and building a level reads no settings file again (a broken one would
// bring its notice back after every level).

#include "content/boot/FrontEndSettings.h"
#include "content/levels/AssetDirectory.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuFixture.h"
#include "game/levels/GameplaySceneFixture.h"
#include "game/ads/CustomAdsManager.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

sdk::Settings renamed() {
    sdk::Settings s = frontendtest::testSettings();
    auto& p = s.promotion;
    p.bikeName = "Harbour Bikes";
    p.tankName = "Hill Tanks";
    p.cycleName = "Top Pedal";
    p.shootingName = "Clean Shot";
    p.bikeLine = p.tankLine = p.cycleLine = p.shootingLine = "Try it";
    return s;
}

std::vector<std::string> names(const engine::RefList<engine::SceneObject>& panels) {
    std::vector<std::string> out;
    for (int i = 0; i < panels.count(); ++i) out.push_back(panels[i]->find("Name")->get<engine::Text>()->text);
    return out;
}

const std::vector<std::string> kRenamed{"Harbour Bikes", "Hill Tanks", "Top Pedal", "Clean Shot"};

class PromotedTitlesInPlay : public testsupport::GameplaySceneFixture {
protected:
    void TearDown() override {
        content::setFrontEndSettings(frontendtest::testSettings());
        GameplaySceneFixture::TearDown();
    }
    testsupport::TempDir dir;
};

TEST_F(PromotedTitlesInPlay, ALevelUsesTheBootsSettingsAndReadsNoFileAgain) {
    const auto broken = dir.path() / "settings.toml";
    std::ofstream(broken) << "[promotion\nbike = ";
    testsupport::ScopedEnv env("BAYPARK_SETTINGS", broken.string());
    content::setFrontEndSettings(renamed());
    engine::Notices::clear(); // the boot's notice, dismissed by the player
    play(1);
    EXPECT_TRUE(engine::Notices::all().empty()) << engine::Notices::all().front();
    EXPECT_EQ(names(gm().customAds), kRenamed);
    EXPECT_EQ(names(gm().customAdsSetting), kRenamed);
    auto* ads = scene().find("CustomAds")->get<game::CustomAdsManager>();
    EXPECT_EQ(ads->bikeStoreUrl, "https://store.example/bike");
    EXPECT_EQ(ads->shootingStoreUrl, "https://store.example/shooting");
}

class PromotedTitlesInTheMenu : public frontendtest::MenuFixture {};

TEST_F(PromotedTitlesInTheMenu, TheMenuShowsTheSameNames) {
    content::setFrontEndSettings(renamed());
    openMenu();
    EXPECT_EQ(names(menu().mainAds), kRenamed);
    EXPECT_EQ(names(menu().quitAds), kRenamed);
}

TEST(PromotedTitlesShipped, TheShippedSettingsNameEveryTitle) {
    const sdk::Settings s = sdk::loadSettings(content::assetPath("settings.toml"), std::nullopt);
    for (const std::string* n : {&s.promotion.bikeName, &s.promotion.tankName, &s.promotion.cycleName,
                                 &s.promotion.shootingName, &s.promotion.bikeLine, &s.promotion.shootingLine})
        EXPECT_FALSE(n->empty());
}

} // namespace
