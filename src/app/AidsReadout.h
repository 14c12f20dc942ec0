#pragma once
// The page's readout of the parking aids (web build only): ten times a
// second Module.bayparkAids gets what the car in play's sensors see (metres
// to the nearest thing at each bumper, 99 clear), the gap between beeps
// (seconds; 0 the steady tone, -1 silent) and which guide lines show
// ("rear", "front" or "none"), so the browser test can see them work.

namespace app {

void startAidsReadout();
void stopAidsReadout();

} // namespace app
