#include "game/Haptics.h"

#include "game/record/PlayerRecord.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace game {
namespace {

void buzz(int milliseconds) {
    if (readInt(keys::sfx) != 1) return;
    platform::Services::device().vibrate(milliseconds);
}

} // namespace

void Haptics::hit() { buzz(hitMs); }

void Haptics::parked() { buzz(parkedMs); }

} // namespace game
