#pragma once
// The page's readouts of play (web build only), ten times a second, so the
// browser test, or a curious player's console, can see them work:
// - Module.bayparkAids: what the car in play's sensors see (metres to the
//   nearest thing at each bumper, 99 clear), the gap between beeps
//   (seconds; 0 the steady tone, -1 silent) and which guide lines show
//   ("rear", "front" or "none");
// - Module.bayparkShake: how many kicks have shaken the camera and the
//   strongest shake seen.

namespace app {

void startPlayReadout();
void stopPlayReadout();

} // namespace app
