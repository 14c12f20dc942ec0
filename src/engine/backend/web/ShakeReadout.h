#pragma once
// The page's readout of the camera shake (web build only): ten times a
// second Module.bayparkShake gets how many kicks have shaken the camera and
// the strongest shake seen, so a test, or a curious player's console, can
// see that a hit shook the view.

namespace engine::backend {

void startShakeReadout();
void stopShakeReadout();

} // namespace engine::backend
