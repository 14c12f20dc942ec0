/*
 * Prepares the ad manager tests: it plugs fakes into the global service registry, builds a scene
 * with the manager and collects what it logs. The fakes have to be plugged in before boot(),
 * because the manager starts during the single frame run there. Some of the state is static and
 * outlives a test, so it is cleared on both sides of each one. The placement table lets tests loop
 * over the banner methods instead of naming them one by one.
 */
#pragma once
// An engine with the ad manager on a scene object of scene 0, a fake device,
// recording ad services and a memory store plugged in.

#include "support/EngineFixture.h"

#include "game/ads/FakeAdServices.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/menu/MainManager.h"
#include "platform/Services.h"
#include "sdk/device/FakeDevice.h"
#include "sdk/store/MemoryStore.h"
#include "game/ads/Ads_Manager.h"

#include <functional>
#include <string>
#include <vector>

namespace adtest {

class AdsManagerFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Instance and store_video are static, so a value left by an earlier test would otherwise
        // decide which manager answers or which reward is paid.
        game::Ads_Manager::Instance.reset();
        game::MainManager::store_video = false;
        platform::Services::setDevice(&device);
        platform::Services::setAds(&ads);
        platform::Services::setRewardedVideo(&video);
        platform::Services::setStore(&store);
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            // Lines below Info are dropped, so tests that expect an empty log are not disturbed by
            // detail output. The view is copied into a string because it need not outlive the
            // call.
            if (level >= engine::LogLevel::Info) log.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it goes first. The services stay plugged in until the
        // engine is down, since scene objects may still reach them while they are destroyed.
        engine::Log::setSink({});
        EngineFixture::TearDown();
        platform::Services::reset();
        game::Ads_Manager::Instance.reset();
        game::MainManager::store_video = false;
    }

    static void configure(game::Ads_Manager& m) {
        m.appID = "app";
        // The banner slots share one id, so tests tell banners apart by handle and not by unit id.
        m.SmallBannerTopMid = m.SmallBannerBottomRight = m.SmallBannerTopRightt = m.SmallBannerTopLeft =
            m.LargeBannerBottomRight = m.LargeBannerBottomLeft = m.LargeBannerTopLeft = "banner";
        m.interstitialID = "inter";
        m.testBannerID = "test-banner";
        m.testInterstitialID = "test-inter";
        m.vantroAdID = "videos";
    }

    // Scene 0: the manager (enabled or not, as the boot scene builds it) and
    // whatever `more` adds; one frame runs so that it starts.
    game::Ads_Manager& boot(bool enabled = true, std::function<void(game::Ads_Manager&)> tweak = {},
                            std::function<void(engine::Scene&)> more = {}) {
        // The builder runs again whenever a test loads scene 0 again.
        load([this, enabled, tweak, more](engine::Scene& s) {
            auto& m = s.create("Ads").add<game::Ads_Manager>();
            configure(m);
            // Runs after configure() so a test can override or clear an id, and before the first
            // frame so the manager starts with the changed values.
            if (tweak) tweak(m);
            m.setEnabled(enabled);
            if (more) more(s);
            // Names the newest manager built, which after a reload of scene 0 need not be the one
            // that Instance refers to.
            lastBuilt = &m;
        });
        clock->frames(1);
        return *lastBuilt;
    }

    // The eight placements, in request order (banner handle ids 1..8).
    struct Placement {
        const char* name;
        void (game::Ads_Manager::*show)();
        void (game::Ads_Manager::*hide)();
    };
    // Built once on first use. The rows have to stay in request order, because a row's position
    // gives its banner's handle id.
    static const std::vector<Placement>& placements() {
        using M = game::Ads_Manager;
        static const std::vector<Placement> all{
            {"smallbannerView", &M::ShowSmallPlexaBanner, &M::HideSmallPlexaBanner},
            {"smallbannerViewLevels", &M::ShowSmallPlexaBannerLevels, &M::HideSmallPlexaBannerLevels},
            {"SmallBannerViewTopRight", &M::ShowLargeBannerTopRight, &M::HideLargeBannerTopRight},
            {"SmallBannerViewTopLeft", &M::ShowSmallBannerTopLeft, &M::HideSmallBannerTopLeft},
            {"largebannerView", &M::ShowLargePlexaBanner, &M::HideLargePlexaBanner},
            {"largebannerViewPanels", &M::ShowLargePlexaBannerPanels, &M::HideLargePlexaBannerPanels},
            {"largebannerViewLoading", &M::ShowLargePlexaBannerLoading, &M::HideLargePlexaBannerLoading},
            {"largebannerViewBL", &M::ShowLargePlexaBannerBL, &M::HideLargePlexaBannerBL},
        };
        return all;
    }
    static void showAll(game::Ads_Manager& m) {
        for (const auto& p : placements()) (m.*p.show)();
    }
    static void hideAll(game::Ads_Manager& m) {
        for (const auto& p : placements()) (m.*p.hide)();
    }
    // Can be switched in the middle of a test, after boot(), to take the network away from a
    // running manager.
    void offline() { device.reachable = platform::Device::Reachability::NotReachable; }
    void online() { device.reachable = platform::Device::Reachability::ViaCarrierData; }

    sdk::FakeDevice device;
    RecordingAdService ads;
    FakeRewardedVideo video;
    sdk::MemoryStore store;
    std::vector<std::string> log;
    game::Ads_Manager* lastBuilt = nullptr;
};

} // namespace adtest
