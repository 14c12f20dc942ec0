#pragma once
// The rewarded-video ad service: named placements that are ready or not,
// shown full screen, with a result once per show that asked for one.
// The result may arrive on any thread; the game hands it to its main thread.

#include <functional>
#include <string_view>

namespace platform {

enum class ShowResult { Finished, Skipped, Failed };

struct ShowOptions {
    // Called once with the outcome of the show; empty: no result wanted.
    std::function<void(ShowResult)> resultCallback;
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    // False until a video of that placement can be shown (and always before
    // initialisation).
    virtual bool isReady(std::string_view placement) const = 0;
    virtual void show(std::string_view placement, ShowOptions options = {}) = 0;
};

} // namespace platform
