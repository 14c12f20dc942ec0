/*
 * Keeps a list of hand and caption pairs and copies each hand's visibility to its caption, calling
 * setActive only when the two differ.
 */
#include "content/gameplay/HintCaptions.h"

#include "engine/ui/Image.h"

namespace content::gameplay {

void HintCaptions::add(engine::SceneObject& hand, engine::SceneObject& caption, engine::SceneObject* control) {
    // wantsControl remembers that a control was named, so one that is gone later hides the caption
    // instead of counting as none.
    pairs_.push_back({&hand, &caption, control, control != nullptr});
    caption.setActive(shown(pairs_.back()));
}

bool HintCaptions::shown(const Pair& p) const {
    const engine::SceneObject* hand = p.hand.tryGet();
    if (!hand || !hand->activeInHierarchy()) return false;
    if (!p.wantsControl) return true;
    const engine::SceneObject* control = p.control.tryGet();
    if (!control || !control->activeInHierarchy()) return false;
    const auto* image = control->get<engine::Image>();
    // A control without an Image counts as visible.
    return !image || image->enabled();
}

void HintCaptions::apply() {
    for (const Pair& p : pairs_)
        if (engine::SceneObject* c = p.caption.tryGet(); c && c->activeSelf() != shown(p)) c->setActive(shown(p));
}

} // namespace content::gameplay
