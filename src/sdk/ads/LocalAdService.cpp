/*
 * Serves house banners and interstitials on timers instead of a network. A load call only marks an
 * entry as loading and sets a due time. The pump on the banner root calls tick, which settles due
 * loads, refreshes banners, reveals the close button and queues notices. A worker thread, or tick
 * itself when there is no worker, then looks up each notice's handler and runs it. One mutex
 * guards the shared state. A second lock, held while a handler runs, is taken before that mutex
 * wherever both are needed.
 */
#include "sdk/ads/LocalAdService.h"

#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/HouseAdCaps.h"
#include "sdk/ads/HouseAdPump.h"
#include "sdk/ads/HouseAdViews.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace sdk {

using platform::AdPosition;
using platform::AdSize;
using platform::BannerHandle;
using platform::InterstitialHandle;

namespace {

enum class Kind { BannerLoaded, BannerFailed, InterstitialLoaded, InterstitialFailed, InterstitialClosed };

// Carries the id and not the handler, so the handler is looked up at delivery time and a replaced
// or cleared one is not run from an old notice.
struct Notice {
    std::uint64_t id;
    Kind kind;
};

// Fractions of the screen with y growing downwards: Top is y 0 and Bottom is y 1, so BottomLeft
// gives {0, 1}.
glm::vec2 anchorOf(AdPosition p) {
    switch (p) {
    case AdPosition::Top: return {0.5f, 0.0f};
    case AdPosition::Bottom: return {0.5f, 1.0f};
    case AdPosition::TopLeft: return {0.0f, 0.0f};
    case AdPosition::TopRight: return {1.0f, 0.0f};
    case AdPosition::BottomLeft: return {0.0f, 1.0f};
    case AdPosition::BottomRight: return {1.0f, 1.0f};
    case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumerators, which is then treated as the centre.
    return {0.5f, 0.5f};
}

// Every size other than Banner gets the 300 by 250 box.
glm::vec2 sizeOf(AdSize s) { return s == AdSize::Banner ? glm::vec2{320, 50} : glm::vec2{300, 250}; }

std::int64_t realNow() { return engine::Engine::current().clock().realNs(); }

} // namespace

// Held by shared_ptr so that the pump and the close button can keep weak pointers to it: a tick or
// click that arrives after the service is gone finds nothing to lock and does nothing.
struct LocalAdService::State {
    struct Banner {
        AdSize size;
        AdPosition position;
        platform::BannerHandlers handlers;
        // A banner is visible only while shown and loaded are both true and destroyed is false;
        // loading means that a result is still due at dueNs.
        bool destroyed = false, shown = false, loaded = false, loading = false;
        std::int64_t dueNs = 0, refreshNs = 0;
        std::size_t promotion = 0;
        engine::Ref<engine::SceneObject> view;
    };
    struct Interstitial {
        platform::InterstitialHandlers handlers;
        bool loaded = false, loading = false;
        std::int64_t dueNs = 0;
    };

    State(platform::Device& d, Settings::LocalAds o, bool own, HouseAdCaps* c)
        : device(d), options(o), ownThread(own), caps(c) {}

    platform::Device& device;
    const Settings::LocalAds options;
    const bool ownThread;
    HouseAdCaps* const caps; // main thread only

    // Without caps every placement fills.
    bool fills(const Banner& b) const { return !caps || caps->fillsBanner(b.size, b.position); }
    bool breakAllowed() const {
        if (!caps) return true;
        // An empty reason means that the break may run; any other text is logged and holds it
        // back.
        if (auto why = caps->whyNoBreak(); !why.empty()) {
            engine::Log::info("House ads: the break is held back (" + why + ")");
            return false;
        }
        return true;
    }

    mutable std::mutex mutex; // everything below
    // Recursive because a handler may itself set handlers or destroy a banner, which locks this
    // again on the same thread. Where both locks are needed, take this one before `mutex`; the
    // opposite order could deadlock with a delivery in progress.
    std::recursive_mutex delivery; // held while a handler runs
    std::condition_variable changed;
    std::deque<Notice> queue;
    // True from the moment the worker takes a notice off the queue until its handler has returned.
    // An empty queue alone does not mean that all is delivered.
    bool delivering = false;
    bool stopping = false;
    std::thread worker;

    bool initialized = false;
    std::string appId;
    // Banners and interstitials draw from this one counter, so an id is found in at most one of
    // the two maps. It starts at 1, which leaves 0 free to mean "none" in `showing`.
    std::uint64_t nextId = 1;
    std::size_t nextPromotion = 0;
    std::map<std::uint64_t, Banner> banners;
    std::map<std::uint64_t, Interstitial> interstitials;

    // Interface objects; touched on the main thread only.
    engine::Ref<engine::SceneObject> bannerRoot;
    engine::Ref<engine::SceneObject> interstitialRoot;
    engine::Ref<engine::SceneObject> interstitialPanel;
    // Id of the interstitial on screen, or 0 when there is none. All interstitials share one
    // panel, so a second show is refused while this is set.
    std::uint64_t showing = 0;
    std::int64_t closeAtNs = 0;

    // A device query that throws counts as offline, so the load fails and the exception does not
    // escape from tick.
    bool online() const {
        try {
            return device.internetReachable();
        } catch (...) {
            return false;
        }
    }
    bool loadSucceeds() const { return !options.failLoads && online(); }
    std::int64_t delayNs() const { return engine::Clock::toNs(options.loadDelaySeconds); }

    void post(std::uint64_t id, Kind kind) { // mutex held
        queue.push_back({id, kind});
        changed.notify_all();
    }

    // Runs one notice's handler without holding `mutex`, so the handler may
    // call back into the service.
    void deliver(const Notice& n) {
        std::lock_guard hold(delivery);
        // A copy of the handler is run, so `mutex` can be released first and the handler may
        // change the maps freely. A destroyed banner or an unknown id leaves it empty, and the
        // notice is dropped.
        platform::AdHandler handler;
        {
            std::lock_guard lock(mutex);
            if (auto b = banners.find(n.id); b != banners.end() && !b->second.destroyed) {
                handler = n.kind == Kind::BannerLoaded ? b->second.handlers.loaded : b->second.handlers.failedToLoad;
            } else if (auto i = interstitials.find(n.id); i != interstitials.end()) {
                const auto& h = i->second.handlers;
                handler = n.kind == Kind::InterstitialLoaded   ? h.loaded
                          : n.kind == Kind::InterstitialFailed ? h.failedToLoad
                                                               : h.closed;
            }
        }
        if (!handler) return;
        try {
            handler();
        } catch (...) {
            // A handler's failure is its own; the service goes on.
        }
    }

    // The lock is held except during deliver, which locks `mutex` itself. Stopping is checked
    // before the queue, so notices still waiting at shutdown are not delivered.
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            const Notice n = queue.front();
            queue.pop_front();
            delivering = true;
            lock.unlock();
            deliver(n);
            lock.lock();
            delivering = false;
            // Wakes waitForNotifications, which sleeps on the same condition variable as this
            // loop.
            changed.notify_all();
        }
    }

    // Safe to repeat: a root that exists is kept. Only the banner root gets a pump, and its tick
    // also drives the interstitials, so both roots are made together even if no banner is ever
    // created.
    void ensureRoots(const std::shared_ptr<State>& self) { // main thread
        if (!bannerRoot) {
            auto& root = houseads::overlayRoot("HouseAdBanners", houseads::kBannerLayer);
            std::weak_ptr<State> weak = self;
            root.add<HouseAdPump>().onTick = [weak](std::int64_t now) {
                if (auto s = weak.lock()) s->tick(now);
            };
            bannerRoot = &root;
        }
        if (!interstitialRoot) interstitialRoot = &houseads::overlayRoot("HouseAdInterstitial", houseads::kInterstitialLayer);
    }

    // Call with `mutex` held. A banner shown before its load completes stays hidden here, and
    // appears when tick sets loaded and calls this again.
    void refreshView(Banner& b) {
        if (auto* v = b.view.tryGet()) {
            houseads::showPromotion(*v, houseads::promotion(b.promotion));
            v->setActive(b.shown && b.loaded && !b.destroyed);
        }
    }

    void tick(std::int64_t now) { // main thread
        // Collects the notices to run on this thread once the lock is released; deliver locks
        // `mutex` again, which is not recursive.
        std::vector<Notice> direct;
        {
            std::lock_guard lock(mutex);
            const std::int64_t refresh = engine::Clock::toNs(kRefreshSeconds);
            for (auto& [id, b] : banners) {
                if (b.destroyed) continue;
                if (b.loading && now >= b.dueNs) {
                    b.loading = false;
                    // A failed load leaves `loaded` as it was, so a banner that had loaded earlier
                    // keeps its promotion on screen when a reload fails.
                    if (loadSucceeds() && fills(b)) {
                        b.loaded = true;
                        b.refreshNs = now + refresh;
                        post(id, Kind::BannerLoaded);
                    } else {
                        post(id, Kind::BannerFailed);
                    }
                    refreshView(b);
                } else if (b.loaded && now >= b.refreshNs) {
                    // The next refresh is set before the online check, so an offline banner keeps
                    // its old promotion, sends no notice and tries again a full period later. With
                    // 30 seconds, a banner loaded at 10 s refreshes at about 40 s, and if offline
                    // then, at about 70 s.
                    b.refreshNs = now + refresh;
                    if (online()) {
                        b.promotion = nextPromotion++;
                        refreshView(b);
                        // A refresh reports itself through the same loaded handler as a first
                        // load, so that handler can run many times for one load call.
                        post(id, Kind::BannerLoaded);
                    }
                }
            }
            for (auto& [id, i] : interstitials) {
                if (!i.loading || now < i.dueNs) continue;
                i.loading = false;
                i.loaded = loadSucceeds();
                post(id, i.loaded ? Kind::InterstitialLoaded : Kind::InterstitialFailed);
            }
            // The close button is hidden at each show and turned on here once the delay has
            // passed.
            if (showing && now >= closeAtNs)
                if (auto* panel = interstitialPanel.tryGet())
                    if (auto* close = panel->find("Close")) close->setActive(true);
            // Without a worker the queue is emptied here, so handlers run on the main thread at
            // the end of the tick.
            if (!ownThread) direct.assign(queue.begin(), queue.end()), queue.clear();
        }
        for (const Notice& n : direct) deliver(n);
    }

    // Only queues the closed notice; the handler runs later, from the worker or the next tick. A
    // click with nothing showing does nothing, so one show gives at most one closed notice.
    void closeInterstitial() { // main thread, from the close button
        std::lock_guard lock(mutex);
        if (!showing) return;
        if (auto* panel = interstitialPanel.tryGet()) panel->setActive(false);
        post(showing, Kind::InterstitialClosed);
        showing = 0;
    }
};

LocalAdService::LocalAdService(platform::Device& device, Settings::LocalAds options, bool notifyOnOwnThread,
                               HouseAdCaps* caps)
    : state_(std::make_shared<State>(device, options, notifyOnOwnThread, caps)) {
    // The raw pointer is enough because the destructor joins the worker before it lets go of
    // state_.
    if (notifyOnOwnThread) state_->worker = std::thread([s = state_.get()] { s->run(); });
}

LocalAdService::~LocalAdService() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->changed.notify_all();
    }
    // Joined outside the lock, since the worker must take `mutex` again to see the stop flag. A
    // handler in progress is waited for.
    if (state_->worker.joinable()) state_->worker.join();
    for (auto* root : {state_->bannerRoot.tryGet(), state_->interstitialRoot.tryGet()})
        if (root) engine::destroy(*root);
}

void LocalAdService::initialize(std::string_view appId) {
    std::lock_guard lock(state_->mutex);
    state_->initialized = true;
    state_->appId = appId;
    engine::Log::info("House ads: initialised (nothing is fetched; ads promote Baypark itself)");
}

BannerHandle LocalAdService::createBanner(std::string_view, AdSize size, AdPosition position) {
    state_->ensureRoots(state_);
    std::lock_guard lock(state_->mutex);
    const std::uint64_t id = state_->nextId++;
    State::Banner b;
    b.size = size;
    b.position = position;
    // Banners, refreshes and interstitials advance one shared counter, so successive ads move on
    // through the promotions.
    b.promotion = state_->nextPromotion++;
    b.view = &houseads::banner(*state_->bannerRoot, "Banner" + std::to_string(id), sizeOf(size), anchorOf(position));
    state_->refreshView(b);
    state_->banners.emplace(id, std::move(b));
    return BannerHandle{id};
}

void LocalAdService::setBannerHandlers(BannerHandle banner, platform::BannerHandlers handlers) {
    // Waits for a running handler to return, unless the call comes from that handler itself.
    std::lock_guard hold(state_->delivery);
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->banners.find(banner.id); it != state_->banners.end())
        it->second.handlers = std::move(handlers);
}

void LocalAdService::loadBanner(BannerHandle banner, const platform::AdRequest&) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->banners.find(banner.id);
    if (it == state_->banners.end() || it->second.destroyed) return;
    // Loading again before the result is due only moves the due time, so two quick calls give one
    // notice.
    it->second.loading = true;
    it->second.dueNs = realNow() + state_->delayNs();
}

void LocalAdService::showBanner(BannerHandle banner) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->banners.find(banner.id);
    if (it == state_->banners.end() || it->second.destroyed) return;
    it->second.shown = true;
    state_->refreshView(it->second);
}

void LocalAdService::hideBanner(BannerHandle banner) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->banners.find(banner.id);
    if (it == state_->banners.end() || it->second.destroyed) return;
    it->second.shown = false;
    state_->refreshView(it->second);
}

void LocalAdService::destroyBanner(BannerHandle banner) {
    std::lock_guard hold(state_->delivery);
    std::lock_guard lock(state_->mutex);
    auto it = state_->banners.find(banner.id);
    if (it == state_->banners.end() || it->second.destroyed) return;
    auto& b = it->second;
    // The entry stays in the map, marked destroyed, so later calls with this handle find it and
    // return early. Notices still queued for it find no handler to run.
    b.destroyed = true;
    b.loading = false;
    b.handlers = {};
    if (auto* v = b.view.tryGet()) engine::destroy(*v);
    b.view.reset();
}

InterstitialHandle LocalAdService::createInterstitial(std::string_view) {
    state_->ensureRoots(state_);
    std::lock_guard lock(state_->mutex);
    const std::uint64_t id = state_->nextId++;
    state_->interstitials.emplace(id, State::Interstitial{});
    return InterstitialHandle{id};
}

void LocalAdService::setInterstitialHandlers(InterstitialHandle interstitial, platform::InterstitialHandlers handlers) {
    std::lock_guard hold(state_->delivery);
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->interstitials.find(interstitial.id); it != state_->interstitials.end())
        it->second.handlers = std::move(handlers);
}

void LocalAdService::loadInterstitial(InterstitialHandle interstitial, const platform::AdRequest&) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->interstitials.find(interstitial.id);
    if (it == state_->interstitials.end()) return;
    it->second.loading = true;
    // Unlike a banner, an interstitial is not loaded during a reload, so it cannot be shown until
    // the new load succeeds.
    it->second.loaded = false;
    it->second.dueNs = realNow() + state_->delayNs();
}

bool LocalAdService::interstitialLoaded(InterstitialHandle interstitial) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->interstitials.find(interstitial.id);
    // The caps are asked last, so a held-back break is logged only when an ad is otherwise loaded.
    return it != state_->interstitials.end() && it->second.loaded && state_->breakAllowed();
}

void LocalAdService::showInterstitial(InterstitialHandle interstitial) {
    state_->ensureRoots(state_);
    std::lock_guard lock(state_->mutex);
    auto it = state_->interstitials.find(interstitial.id);
    // A refused show leaves `loaded` untouched and sends no notice, so a break held back by the
    // caps can be tried again without a new load.
    if (it == state_->interstitials.end() || !it->second.loaded || state_->showing || !state_->breakAllowed()) return;
    it->second.loaded = false; // an interstitial shows once
    if (state_->caps) state_->caps->breakShown();
    // Built once at the first show and reused. The names given to the pieces here are the ones
    // that the find calls below and in tick look up.
    if (!state_->interstitialPanel) {
        auto& panel = houseads::fullScreenPanel(*state_->interstitialRoot, "Interstitial", "BAYPARK");
        houseads::label(panel, "Headline", "", 0, 36);
        houseads::label(panel, "Detail", "", 60, 24);
        auto& close = houseads::button(panel, "Close", "", "close", {1, 0}, {-60, 60});
        std::weak_ptr<State> weak = state_;
        close.get<engine::Button>()->onClick.push_back([weak] {
            if (auto s = weak.lock()) s->closeInterstitial();
        });
        state_->interstitialPanel = &panel;
    }
    auto& panel = *state_->interstitialPanel;
    const auto& p = houseads::promotion(state_->nextPromotion++);
    panel.find("Headline")->get<engine::Text>()->text = p.headline;
    panel.find("Detail")->get<engine::Text>()->text = p.detail;
    panel.find("Close")->setActive(false);
    panel.setActive(true);
    state_->showing = interstitial.id;
    // The close delay counts from this show; with a delay of 5 seconds, a show at 20 s can be
    // closed from 25 s on.
    state_->closeAtNs = realNow() + engine::Clock::toNs(state_->options.interstitialCloseDelaySeconds);
}

bool LocalAdService::initialized() const {
    std::lock_guard lock(state_->mutex);
    return state_->initialized;
}

std::string LocalAdService::appId() const {
    std::lock_guard lock(state_->mutex);
    return state_->appId;
}

engine::SceneObject* LocalAdService::bannerView(BannerHandle banner) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->banners.find(banner.id);
    return it == state_->banners.end() ? nullptr : it->second.view.tryGet();
}

bool LocalAdService::bannerShown(BannerHandle banner) const {
    auto* v = bannerView(banner);
    // Takes no lock here because bannerView has already taken and released it. The result also
    // depends on the parents being active.
    return v && v->activeInHierarchy();
}

engine::SceneObject* LocalAdService::interstitialView() const {
    std::lock_guard lock(state_->mutex);
    return state_->interstitialPanel.tryGet();
}

void LocalAdService::waitForNotifications() {
    std::unique_lock lock(state_->mutex);
    // Without a worker nothing would empty the queue during the wait, so return at once. Do not
    // call this from a handler on the worker: it would wait for itself.
    if (!state_->ownThread) return;
    state_->changed.wait(lock, [&] { return state_->queue.empty() && !state_->delivering; });
}

} // namespace sdk
