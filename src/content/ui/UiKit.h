#pragma once
// Helpers that make the menu's and the gameplay scene's interfaces: rounded
// cards and panels, labels, drawn pictures, the frame of a button, and the
// two stock animations. Positions are reference units (1280 x 720) from the
// anchor; see engine/ui/UiRect.h.

#include "engine/core/Color.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Scene;
class SceneObject;
class Text;
class Image;
class ValueAnimation;
} // namespace engine

namespace content::ui {

// The colour scheme of every screen.
namespace palette {
inline constexpr engine::Color night{0.06f, 0.09f, 0.17f, 1.0f};
inline constexpr engine::Color card{0.10f, 0.15f, 0.27f, 0.96f};
inline constexpr engine::Color cardLight{0.17f, 0.24f, 0.40f, 1.0f};
inline constexpr engine::Color shade{0.0f, 0.0f, 0.0f, 0.60f};
inline constexpr engine::Color hud{0.04f, 0.07f, 0.14f, 0.72f};
inline constexpr engine::Color lockShade{0.03f, 0.05f, 0.10f, 0.78f};
inline constexpr engine::Color orange{1.0f, 0.58f, 0.12f, 1.0f};
inline constexpr engine::Color green{0.20f, 0.74f, 0.38f, 1.0f};
inline constexpr engine::Color red{0.90f, 0.26f, 0.24f, 1.0f};
inline constexpr engine::Color blue{0.20f, 0.52f, 0.95f, 1.0f};
inline constexpr engine::Color purple{0.55f, 0.32f, 0.90f, 1.0f};
inline constexpr engine::Color gold{1.0f, 0.84f, 0.22f, 1.0f};
inline constexpr engine::Color white{1, 1, 1, 1};
inline constexpr engine::Color muted{0.72f, 0.78f, 0.90f, 1.0f};
} // namespace palette

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// An element with a rectangle only (a group).
engine::SceneObject& group(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p);
// A group that fills its parent.
engine::SceneObject& fill(engine::Scene& s, const std::string& name, engine::SceneObject* parent);
// A rounded card; touches pass through it.
engine::SceneObject& card(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                          engine::Color colour, float radius = 24);
// A rounded card that swallows the touches to what lies under it.
engine::SceneObject& panel(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                           engine::Color colour, float radius = 24);
// Fills its parent and swallows the touches to what lies under it.
engine::SceneObject& shade(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                           engine::Color colour = palette::shade);
engine::Text& label(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                    const std::string& text, float fontSize, engine::Color colour = palette::white,
                    bool bold = false);
// A drawn picture ("hand", "pause", "coin"...).
engine::Image& picture(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                       const std::string& symbol, engine::Color colour = palette::white);
// A rounded card with a faint white rim of opacity `rim` that runs onClick
// (when given) on release. The screens put their captions and pictures on it.
engine::SceneObject& buttonFrame(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                                 const Place& p, engine::Color colour, float radius, float rim,
                                 std::function<void()> onClick);

// A pop-in: fades in and grows from `fromScale` when restarted.
// Marks a button as its screen's back, close or pause control, which the
// Back key presses (see BackKey).
engine::SceneObject& asBack(engine::SceneObject& button);
// Marks a button as its screen's main action, where the pad's focus starts.
engine::SceneObject& asMainAction(engine::SceneObject& button);
// Marks a button as an ad or a promotion, where the pad's focus never starts.
engine::SceneObject& asAdvert(engine::SceneObject& button);

engine::ValueAnimation& popIn(engine::SceneObject& o, float duration = 0.35f, float fromScale = 0.92f);
// A slow endless pulse of scale and opacity, playing from wake-up on.
engine::ValueAnimation& pulse(engine::SceneObject& o, float fromScale, float toScale, float fromAlpha, float toAlpha,
                              float period = 0.8f);

} // namespace content::ui
