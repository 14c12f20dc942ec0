/*
 * Keeps one reward taker per scene kind, so the ad manager can find it.
 */
#include "game/ads/VideoRewardTaker.h"

namespace game {
namespace {

struct Occupant {
    engine::Ref<engine::Behaviour> owner;
    VideoRewardTaker* taker = nullptr;
};

Occupant seats[2];

Occupant& seat(VideoRewardTaker::Seat s) { return seats[s == VideoRewardTaker::Seat::Menu ? 0 : 1]; }

} // namespace

VideoRewardTaker* VideoRewardTaker::in(Seat s) {
    const Occupant& o = seat(s);
    // The owner is checked first, so a destroyed controller's pointer is never returned.
    return o.owner.alive() ? o.taker : nullptr;
}

void VideoRewardTaker::takeSeat(Seat s, engine::Behaviour& self) { seat(s) = {self, this}; }

} // namespace game
