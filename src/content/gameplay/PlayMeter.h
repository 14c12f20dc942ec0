#pragma once
// Counts the player's figures while a level is played: metres the car in
// play rolls (and of them in reverse) and seconds of play, added to the
// record every few seconds and when the level goes, so a quit loses at
// most those few seconds.

#include "engine/core/Behaviour.h"

namespace content::gameplay {

class PlayMeter : public engine::Behaviour {
public:
    float flushSeconds = 5.0f;
    ~PlayMeter() override;

protected:
    void update() override;
    void onFocusChanged(bool hasFocus) override;

private:
    void flush();
    double metres_ = 0, reverse_ = 0, seconds_ = 0, sinceFlush_ = 0;
};

} // namespace content::gameplay
