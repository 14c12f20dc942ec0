/*
 * Keeps one pointer per outside service in a single shared struct. Setters replace a pointer, and
 * getters pass it through one check that throws on null. Nothing here deletes a service, so
 * whoever plugs one in must keep it alive until it is replaced or unplugged.
 */
#include "platform/Services.h"

#include <stdexcept>
#include <string>

namespace platform {
namespace {

struct Slots {
    KeyValueStore* store = nullptr;
    Device* device = nullptr;
    Analytics* analytics = nullptr;
    AdService* ads = nullptr;
    RewardedVideoService* rewardedVideo = nullptr;
};

// Built on first use, so it is ready even for a call made during static initialisation elsewhere.
Slots& slots() {
    static Slots s;
    return s;
}

template <typename T>
T& required(T* service, const char* name) {
    if (!service) throw std::runtime_error(std::string("no ") + name + " service is plugged in");
    return *service;
}

} // namespace

KeyValueStore& Services::store() { return required(slots().store, "key-value store"); }
Device& Services::device() { return required(slots().device, "device"); }
Analytics& Services::analytics() { return required(slots().analytics, "analytics"); }
AdService& Services::ads() { return required(slots().ads, "ad"); }
RewardedVideoService& Services::rewardedVideo() { return required(slots().rewardedVideo, "rewarded-video"); }

bool Services::hasStore() { return slots().store != nullptr; }
bool Services::hasAds() { return slots().ads != nullptr; }
bool Services::hasRewardedVideo() { return slots().rewardedVideo != nullptr; }

// Passing null unplugs the store: hasStore turns false and store() throws again.
void Services::setStore(KeyValueStore* s) { slots().store = s; }
void Services::setDevice(Device* d) { slots().device = d; }
void Services::setAnalytics(Analytics* a) { slots().analytics = a; }
void Services::setAds(AdService* a) { slots().ads = a; }
void Services::setRewardedVideo(RewardedVideoService* v) { slots().rewardedVideo = v; }
void Services::reset() { slots() = Slots{}; }

} // namespace platform
