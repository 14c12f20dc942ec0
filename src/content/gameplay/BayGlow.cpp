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
    // A flash up to its brightest, then settling to a steady glow within a
    // second: a still frame after that costs nothing to draw.
    const float t = static_cast<float>(now - since_);
    const float a = t < 0.2f ? brightest * t / 0.2f
                             : steady + (brightest - steady) * std::max(0.0f, 1.0f - (t - 0.2f) / settle);
    if (light->color.a != a) light->color.a = a;
}

} // namespace content::gameplay
