/*
 * Forwards each ad call to one of two wrapped services and keeps a text log of the calls and of
 * what came back. Handlers the game sets are wrapped by logged(), and one copy goes to the service
 * while another is stored under the ad's name for notify() to run. A video show works through a
 * shared PendingResult that either the service or notify() settles. The log entries have a mutex
 * of their own, apart from mutex_, so code holding mutex_ never has to wait on the game.
 */
#include "sdk/ads/AdCallLog.h"

#include "sdk/ads/AdPlacementName.h"

#include <atomic>

namespace sdk {
namespace {

const char* resultName(platform::ShowResult r) {
    switch (r) {
    case platform::ShowResult::Finished: return "finished";
    case platform::ShowResult::Skipped: return "skipped";
    case platform::ShowResult::Failed: return "failed";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

} // namespace

// Owned jointly by pendingResults_ and the callback given to the service. It holds the entries
// rather than the log object, so a late result can still be written down after the log is gone.
struct AdCallLog::PendingResult {
    std::atomic<bool> delivered{false};
    std::function<void(platform::ShowResult)> game;
    std::string placement;
    std::shared_ptr<Entries> entries;

    void deliver(platform::ShowResult r) {
        // The exchange sets the flag and reads its old value in one step, so of two threads
        // delivering at once just one goes on. The loser neither logs nor calls the game.
        if (delivered.exchange(true)) return;
        // Logged before the game's callback runs, so calls the callback makes come after the
        // result in the log.
        entries->add(std::string(resultName(r)) + " " + placement);
        if (game) game(r);
    }
};

void AdCallLog::Entries::add(std::string entry) {
    std::lock_guard lock(mutex);
    list.push_back(std::move(entry));
}

std::vector<std::string> AdCallLog::calls() const {
    std::lock_guard lock(entries_->mutex);
    return entries_->list;
}

// An empty handler stays empty and is not stored, so the service sees it as unset and notify()
// reports it as missing.
platform::AdHandler AdCallLog::logged(const std::string& event, const std::string& name, platform::AdHandler game) {
    if (!game) return {};
    // Captures the shared entries instead of this, because the service may keep the handler longer
    // than the log lives.
    platform::AdHandler wrapped = [entries = entries_, entry = event + " " + name, game = std::move(game)] {
        entries->add(entry);
        game();
    };
    std::lock_guard lock(mutex_);
    handlers_[name].byEvent[event] = wrapped;
    return wrapped;
}

void AdCallLog::initialize(std::string_view appId) {
    record("initialise ads");
    ads_.initialize(appId);
}

void AdCallLog::initialize(std::string_view gameId, bool testMode) {
    record("initialise videos");
    videos_.initialize(gameId, testMode);
}

// The name can be stored only after the service has made the banner, since its handle id is the
// key. Counts never go down, so a second banner@top is "banner@top#2" even if the first was
// destroyed.
platform::BannerHandle AdCallLog::createBanner(std::string_view adUnitId, platform::AdSize size, platform::AdPosition position) {
    const platform::BannerHandle h = ads_.createBanner(adUnitId, size, position);
    std::string name = adPlacementName(size, position);
    const int n = ++counts_[name];
    if (n > 1) name += "#" + std::to_string(n);
    names_[h.id] = name;
    return h;
}

void AdCallLog::setBannerHandlers(platform::BannerHandle b, platform::BannerHandlers h) {
    const std::string name = nameOf(b);
    {
        // The lock must end with this block: logged() takes the same mutex, which is not
        // recursive. The whole entry is erased because logged() skips empty handlers and would
        // leave old ones in place.
        std::lock_guard lock(mutex_);
        handlers_.erase(name); // replaced handlers never run again, injected or not
    }
    h.loaded = logged("loaded", name, std::move(h.loaded));
    h.failedToLoad = logged("failed", name, std::move(h.failedToLoad));
    h.leftApplication = logged("left-application", name, std::move(h.leftApplication));
    ads_.setBannerHandlers(b, std::move(h));
}

// A handle not created through this log gets a placeholder name, so its calls are still logged and
// passed on.
std::string AdCallLog::nameOf(platform::BannerHandle banner) const {
    auto it = names_.find(banner.id);
    return it == names_.end() ? "banner?" : it->second;
}

void AdCallLog::showBanner(platform::BannerHandle banner) {
    record("show " + nameOf(banner));
    ads_.showBanner(banner);
}

void AdCallLog::hideBanner(platform::BannerHandle banner) {
    record("hide " + nameOf(banner));
    ads_.hideBanner(banner);
}

platform::InterstitialHandle AdCallLog::createInterstitial(std::string_view adUnitId) {
    const platform::InterstitialHandle h = ads_.createInterstitial(adUnitId);
    // Shares counts_ with the banners without a clash, as their names contain "@".
    const int n = ++counts_["interstitial"];
    interstitialNames_[h.id] = n > 1 ? "interstitial#" + std::to_string(n) : "interstitial";
    return h;
}

void AdCallLog::setInterstitialHandlers(platform::InterstitialHandle i, platform::InterstitialHandlers h) {
    auto it = interstitialNames_.find(i.id);
    const std::string name = it == interstitialNames_.end() ? "interstitial?" : it->second;
    {
        std::lock_guard lock(mutex_);
        handlers_.erase(name);
    }
    h.loaded = logged("loaded", name, std::move(h.loaded));
    h.failedToLoad = logged("failed", name, std::move(h.failedToLoad));
    h.closed = logged("closed", name, std::move(h.closed));
    h.leftApplication = logged("left-application", name, std::move(h.leftApplication));
    ads_.setInterstitialHandlers(i, std::move(h));
}

void AdCallLog::showInterstitial(platform::InterstitialHandle interstitial) {
    record("interstitial");
    ads_.showInterstitial(interstitial);
}

// Logs only a change from no to yes: the answers no, yes, yes, no, yes give two "ready" entries.
// answeredReady_ holds the placements whose last answer was yes.
bool AdCallLog::isReady(std::string_view placement) const {
    const std::string name(placement);
    bool injected = false;
    {
        std::lock_guard lock(mutex_);
        injected = injectedReady_.count(name) > 0;
    }
    // Asked with mutex_ released, so a service that calls back into this object does not deadlock.
    // An injected placement does not reach the service.
    const bool ready = injected || videos_.isReady(placement);
    bool turned = false;
    {
        std::lock_guard lock(mutex_);
        if (!ready) answeredReady_.erase(name);
        else turned = answeredReady_.insert(name).second;
    }
    if (turned) record("ready " + name);
    return ready;
}

// The pending result is registered before the service is called, so a service that answers at once
// finds everything in place.
void AdCallLog::show(std::string_view placement, platform::ShowOptions options) {
    const std::string name(placement);
    auto pending = std::make_shared<PendingResult>();
    pending->game = std::move(options.resultCallback);
    pending->placement = name;
    pending->entries = entries_;
    record("video " + name);
    bool injected = false;
    {
        std::lock_guard lock(mutex_);
        // A newer show takes the older one's place for notify(), but the older callback still owns
        // its result and can deliver it.
        pendingResults_[name] = pending;
        // An injected readiness is good for one show. Forgetting the last answer lets the next yes
        // be logged again.
        injected = injectedReady_.erase(name) > 0;
        answeredReady_.erase(name);
    }
    // A placement made ready by notify() is not ready at the service: its
    // result comes from notify() too.
    if (injected) return;
    videos_.show(placement, platform::ShowOptions{[pending](platform::ShowResult r) { pending->deliver(r); }});
}

// "failed" fits both kinds of ad: it is a video result if the name has had a show, else it goes to
// the stored handlers.
bool AdCallLog::notify(const std::string& event, const std::string& ad, std::string& error) {
    if (event == "ready") {
        std::lock_guard lock(mutex_);
        injectedReady_.insert(ad);
        return true;
    }
    if (event == "finished" || event == "skipped" || (event == "failed" && pendingResults_.count(ad))) {
        std::shared_ptr<PendingResult> pending;
        {
            std::lock_guard lock(mutex_);
            auto it = pendingResults_.find(ad);
            if (it != pendingResults_.end()) pending = it->second;
        }
        if (!pending || pending->delivered) {
            error = "no show of the video \"" + ad + "\" waits for a result";
            return false;
        }
        using R = platform::ShowResult;
        pending->deliver(event == "finished" ? R::Finished : event == "skipped" ? R::Skipped : R::Failed);
        return true;
    }
    // Copied under the lock and called after it, because the game's handler may set handlers or
    // start a show, which lock mutex_ again.
    platform::AdHandler handler;
    {
        std::lock_guard lock(mutex_);
        auto ad_ = handlers_.find(ad);
        if (ad_ == handlers_.end()) {
            std::string known;
            for (const auto& [name, h] : handlers_) known += (known.empty() ? "" : ", ") + name;
            error = "no ad \"" + ad + "\" has handlers from the game (" + (known.empty() ? std::string("none") : known) + ")";
            return false;
        }
        auto it = ad_->second.byEvent.find(event);
        if (it == ad_->second.byEvent.end()) {
            error = "the game set no \"" + event + "\" handler for \"" + ad + "\"";
            return false;
        }
        handler = it->second;
    }
    handler();
    return true;
}

} // namespace sdk
