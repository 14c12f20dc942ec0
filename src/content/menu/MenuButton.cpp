/*
 * Draws a menu button as one frame with an optional picture and an optional caption inside it. The
 * picture and text sizes follow from the button's height, and a round button is the same thing
 * with no caption and a corner radius of half the height.
 */
#include "content/menu/MenuButton.h"

namespace content::menu {

engine::SceneObject& button(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                            const ui::Place& p, engine::Color colour, const std::string& caption,
                            const std::string& symbol, std::function<void()> onClick, float radius, float fontSize) {
    auto& o = ui::buttonFrame(s, name, parent, p, colour, radius, 0.18f, std::move(onClick));
    const float h = p.size.y;
    if (!symbol.empty()) {
        const float side = h * 0.56f;
        const bool alone = caption.empty();
        // A picture on its own is centred; beside a caption it moves to the left edge, in by half
        // the height.
        ui::picture(s, "Icon", &o, {{alone ? 0.5f : 0.0f, 0.5f}, {alone ? 0.0f : h * 0.5f, 0}, {side, side}}, symbol);
    }
    if (!caption.empty()) {
        // Room kept for the picture: a 170 by 60 button with both parts has an inset of 42, so the
        // caption is 170 - 42 - 16 = 112 wide and its centre moves 21 to the right.
        const float inset = symbol.empty() ? 0.0f : h * 0.7f;
        ui::label(s, "Caption", &o, {{0.5f, 0.5f}, {inset * 0.5f, 0}, {p.size.x - inset - 16, h}}, caption, fontSize,
                  ui::palette::white, true);
    }
    return o;
}

engine::SceneObject& roundButton(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                                 const ui::Place& p, engine::Color colour, const std::string& symbol,
                                 std::function<void()> onClick) {
    return button(s, name, parent, p, colour, "", symbol, std::move(onClick), p.size.y * 0.5f);
}

} // namespace content::menu
