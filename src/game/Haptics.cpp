#include "game/Haptics.h"

#include "engine/core/Guard.h"
#include "game/record/PlayerRecord.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace game {
namespace {

// Its own guard: a buzz that cannot happen (no device plugged in) must not
// stop the hit or the parking that asked for it.
void buzz(int milliseconds) {
    engine::guard("Haptics", [&] {
        if (readInt(keys::sfx) != 1) return;
        platform::Services::device().vibrate(milliseconds);
    });
}

} // namespace

void Haptics::hit() { buzz(hitMs); }

void Haptics::parked() { buzz(parkedMs); }

} // namespace game
