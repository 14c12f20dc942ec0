#pragma once
// Where game code finds the outside services. The app (or a test) plugs in
// the implementations; asking for one that is not plugged in throws, and the
// caller's guard drops that operation.

namespace platform {

class KeyValueStore;
class Device;
class Analytics;
class AdService;
class RewardedVideoService;

class Services {
public:
    static KeyValueStore& store();
    static Device& device();
    static Analytics& analytics();
    static AdService& ads();
    static RewardedVideoService& rewardedVideo();

    static bool hasStore();
    static bool hasAds();
    static bool hasRewardedVideo();

    static void setStore(KeyValueStore* store);
    static void setDevice(Device* device);
    static void setAnalytics(Analytics* analytics);
    static void setAds(AdService* ads);
    static void setRewardedVideo(RewardedVideoService* video);
    // Unplugs everything (tests).
    static void reset();
};

} // namespace platform
