#pragma once
// Small helpers that make the gameplay scene's interface: rounded panels,
// labels, big buttons with a symbol or a caption. Positions are reference
// units (1280 x 720) from the anchor; see engine/ui/UiRect.h.

#include "engine/core/Color.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Scene;
class SceneObject;
class Text;
class Image;
class Button;
} // namespace engine

namespace content::ui {

// The colour scheme of the in-game screens.
namespace palette {
inline constexpr engine::Color panel{0.09f, 0.13f, 0.23f, 0.95f};
inline constexpr engine::Color panelLight{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr engine::Color shade{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color accent{1.0f, 0.60f, 0.10f, 1.0f};
inline constexpr engine::Color go{0.20f, 0.74f, 0.36f, 1.0f};
inline constexpr engine::Color stop{0.90f, 0.24f, 0.22f, 1.0f};
inline constexpr engine::Color info{0.20f, 0.56f, 0.95f, 1.0f};
inline constexpr engine::Color text{1, 1, 1, 1};
inline constexpr engine::Color muted{0.75f, 0.80f, 0.90f, 1.0f};
inline constexpr engine::Color gold{1.0f, 0.84f, 0.22f, 1.0f};
inline constexpr engine::Color hud{0.05f, 0.08f, 0.15f, 0.70f};
} // namespace palette

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// An element with a UiRect only (a group).
engine::SceneObject& group(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p);
// A group that fills its parent.
engine::SceneObject& fill(engine::Scene& s, const std::string& name, engine::SceneObject* parent);
// A rounded panel.
engine::SceneObject& panel(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                           engine::Color colour, float radius = 24);
// A full-screen shade that swallows touches to what lies under it.
engine::SceneObject& shade(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                           engine::Color colour = palette::shade);
engine::Text& label(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                    const std::string& text, float fontSize, engine::Color colour = palette::text, bool bold = false);
// A drawn picture ("hand", "pause", "coin"...).
engine::Image& symbol(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                      const std::string& symbol, engine::Color colour = palette::text);
// A rounded button with a caption and/or a symbol; onClick runs on release.
engine::SceneObject& button(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                            engine::Color colour, const std::string& caption, const std::string& symbolName,
                            std::function<void()> onClick, float radius = 22);

} // namespace content::ui
