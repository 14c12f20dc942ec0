/*
 * Builds interface elements from a few layers: group() makes the placed rectangle, and panels,
 * labels, symbols and buttons add their parts to it. Each helper creates its object in the scene
 * under the given parent and returns it, or the component a caller is most likely to adjust.
 */
#include "content/gameplay/UiKit.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

engine::SceneObject& group(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p) {
    auto& o = s.create(name, parent);
    auto& r = o.add<engine::UiRect>();
    r.anchor(p.anchor);
    r.position = p.position;
    r.size = p.size;
    return o;
}

// Stretches to the parent instead of taking a Place, so it follows the parent's size.
engine::SceneObject& fill(engine::Scene& s, const std::string& name, engine::SceneObject* parent) {
    auto& o = s.create(name, parent);
    o.add<engine::UiRect>().stretch();
    return o;
}

engine::SceneObject& panel(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                           engine::Color colour, float radius) {
    auto& o = group(s, name, parent, p);
    auto& img = o.add<engine::Image>();
    img.color = colour;
    img.cornerRadius = radius;
    // Makes the panel itself catch touches, so they do not reach what lies beneath it.
    img.raycastTarget = true;
    return o;
}

engine::SceneObject& shade(engine::Scene& s, const std::string& name, engine::SceneObject* parent, engine::Color colour) {
    auto& o = fill(s, name, parent);
    auto& img = o.add<engine::Image>();
    img.color = colour;
    img.raycastTarget = true;
    return o;
}

engine::Text& label(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                    const std::string& text, float fontSize, engine::Color colour, bool bold) {
    auto& o = group(s, name, parent, p);
    auto& t = o.add<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = bold;
    return t;
}

engine::Image& symbol(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                      const std::string& symbolName, engine::Color colour) {
    auto& o = group(s, name, parent, p);
    auto& img = o.add<engine::Image>();
    img.symbol = symbolName;
    img.color = colour;
    return img;
}

engine::SceneObject& button(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                            engine::Color colour, const std::string& caption, const std::string& symbolName,
                            std::function<void()> onClick, float radius) {
    auto& o = group(s, name, parent, p);
    auto& img = o.add<engine::Image>();
    img.color = colour;
    img.cornerRadius = radius;
    img.outline = {1, 1, 1, 0.25f};
    auto& b = o.add<engine::Button>();
    // An empty handler is left out, since calling an empty std::function throws.
    if (onClick) b.onClick.push_back(std::move(onClick));
    const float h = p.size.y;
    if (!symbolName.empty()) {
        const bool alone = caption.empty();
        // A symbol on its own is larger, 0.6 of the height against 0.5 beside a caption: on a
        // button 70 high that is 42 or 35 units.
        const float side = alone ? h * 0.6f : h * 0.5f;
        Place sp{{alone ? 0.5f : 0.0f, 0.5f}, {alone ? 0.0f : h * 0.25f, 0}, {side, side}};
        if (!alone) sp.anchor = {0.0f, 0.5f};
        auto& icon = symbol(s, "Icon", &o, sp, symbolName);
        // Beside a caption the icon is placed by its left edge, so the gap to the button's rim
        // stays a quarter of the height whatever the icon's size.
        if (!alone) icon.object().get<engine::UiRect>()->pivot = {0.0f, 0.5f};
    }
    if (!caption.empty()) {
        // The caption moves right by 0.3 of the height to make room for an icon: 23.4 units on a
        // button 78 high, with letters of about 32.8. Its box keeps the button's full width.
        auto& t = label(s, "Caption", &o, {{0.5f, 0.5f}, {symbolName.empty() ? 0.0f : h * 0.3f, 0}, p.size}, caption,
                        h * 0.42f, palette::text, true);
        (void)t;
    }
    return o;
}

} // namespace content::ui
