#include "content/gameplay/BayGlow.h"

#include "engine/assets/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/props/Complete.h"

#include <algorithm>
#include <cmath>

namespace content::gameplay {

void BayGlow::update() {
    engine::SceneObject* g = glow.tryGet();
    if (!g || !light) return;
    const bool parked = game::Complete::COMPLETE;
    if (g->activeSelf() != parked) g->setActive(parked);
    if (!parked) {
        since_ = -1;
        return;
    }
    const double now = engine::Time::time();
    if (since_ < 0) since_ = now;
    // Up at once, then breathing at about two thirds of a beat a second.
    const float t = static_cast<float>(now - since_);
    const float rise = std::min(1.0f, t / 0.25f);
    const float breath = 0.5f + 0.5f * std::cos(t * 4.0f);
    light->color.a = rise * (faintest + (brightest - faintest) * breath);
}

} // namespace content::gameplay
