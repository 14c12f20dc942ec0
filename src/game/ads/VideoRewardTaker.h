#pragma once
// A scene controller's answers to the rewarded video: the menu's coin offer
// and the gameplay scene's doubling. Each controller puts itself in its
// scene's seat when it wakes and leaves it with its object, so the ad
// manager reaches them without knowing either.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class VideoRewardTaker {
public:
    enum class Seat { Menu, Gameplay };

    // The controller in the seat, or nothing when none lives.
    static VideoRewardTaker* in(Seat seat);

    // No video is ready to show.
    virtual void videoNotReady() {}
    // The video was watched to the end; true when this seat answered it (paid or declined).
    virtual bool videoFinished() = 0;
    // The video could not be shown; true when this seat warned the player.
    virtual bool videoFailed() = 0;

protected:
    ~VideoRewardTaker() = default;
    // Called from the controller's wake-up; `self` is the controller's own behaviour.
    void takeSeat(Seat seat, engine::Behaviour& self);
};

} // namespace game
