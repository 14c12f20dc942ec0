#pragma once
// Whether a finger put down at a point reaches an interface object, as a
// player meets it: the object must be shown and visible, the front-most
// thing that takes touches there must be the object (or something inside
// it), and a button or slider there must be usable. The scenario runner
// and the autopilot ask this before they touch anything.

#include <glm/glm.hpp>
#include <string>

namespace engine {

class SceneObject;

struct TouchReach {
    enum class Verdict {
        Reaches,
        Hidden,     // the object or a parent is not shown
        SeeThrough, // shown, but the player cannot see it (alpha ~0, image switched off)
        Nothing,    // nothing at the point takes touches
        Covered,    // something else takes the touch: `cover`
        Locked,     // it takes the touch but its button or slider is not interactable
    };

    Verdict verdict = Verdict::Nothing;
    SceneObject* cover = nullptr; // what takes the touch instead (Covered)

    bool reaches() const { return verdict == Verdict::Reaches; }
    // "covered by Canvas/Hud/Panel", "hidden", ...: for messages.
    std::string why() const;

    // At a point in reference units (720 high).
    static TouchReach at(const SceneObject& target, glm::vec2 point);
    // At the centre of the object's rectangle.
    static TouchReach atCentre(const SceneObject& target);
};

// True when `o` is `ancestor` or lies under it.
bool isWithin(const SceneObject* o, const SceneObject* ancestor);

} // namespace engine
