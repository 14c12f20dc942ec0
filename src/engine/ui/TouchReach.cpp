/*
 * Predicts what a touch at a point would do to an object, and says why when it would fail. The
 * checks run from the object itself to its surroundings, and the first that fails gives the
 * verdict: shown, visible, something touchable at the point, that thing related to the target, and
 * finally usable.
 */
#include "engine/ui/TouchReach.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

constexpr float kInvisibleAlpha = 0.01f;

// The alpha found here already includes that of the parents.
float shownAlpha(const SceneObject& target) {
    for (const auto& e : Ui::shownElements())
        if (e.object == &target) return e.alpha;
    return 1.0f; // not an interface element of its own: judged by the hit test
}

} // namespace

bool isWithin(const SceneObject* o, const SceneObject* ancestor) {
    // The object counts as within itself; a null object is within nothing.
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::string TouchReach::why() const {
    switch (verdict) {
    case Verdict::Reaches: return "reaches it";
    case Verdict::Hidden: return "hidden";
    case Verdict::SeeThrough: return "see-through (the player cannot see it)";
    case Verdict::Nothing: return "untouchable (nothing there takes touches)";
    case Verdict::Covered: return "covered by \"" + (cover ? cover->path() : std::string("?")) + "\"";
    case Verdict::Locked: return "locked (not interactable)";
    }
    return "?";
}

TouchReach TouchReach::at(const SceneObject& target, glm::vec2 point) {
    TouchReach r;
    if (!target.activeInHierarchy()) {
        r.verdict = Verdict::Hidden;
        return r;
    }
    const auto* image = target.get<Image>();
    // Must come before the hit test, which passes over faint elements and would report whatever
    // lies beneath as the cover.
    if (shownAlpha(target) <= kInvisibleAlpha || (image && !image->enabled())) {
        r.verdict = Verdict::SeeThrough;
        return r;
    }
    SceneObject* top = Ui::hitTest(point);
    if (!top) {
        r.verdict = Verdict::Nothing;
        return r;
    }
    // A touch on a label inside a button reaches the button; one on the
    // button reaches the label's owner.
    if (!isWithin(top, &target) && !isWithin(&target, top)) {
        r.verdict = Verdict::Covered;
        r.cover = top;
        return r;
    }
    // Read from what takes the touch, not from the target: for a label, its button decides. The
    // hit test still returns a locked control, so the lock has to be checked here.
    const auto* b = top->get<Button>();
    const auto* s = top->get<Slider>();
    if ((b && !b->interactable) || (s && !s->interactable)) {
        r.verdict = Verdict::Locked;
        return r;
    }
    r.verdict = Verdict::Reaches;
    return r;
}

TouchReach TouchReach::atCentre(const SceneObject& target) { return at(target, Ui::rectOf(target).centre()); }

} // namespace engine
