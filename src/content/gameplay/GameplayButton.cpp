/*
 * Lays an optional symbol and an optional caption over the shared button frame, scaling both from
 * the button's height. With both present the symbol sits at the left and the caption shifts right
 * to clear it; either one alone is centred.
 */
#include "content/gameplay/GameplayButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace content::gameplay {

engine::SceneObject& button(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                            const ui::Place& p, engine::Color colour, const std::string& caption,
                            const std::string& symbolName, std::function<void()> onClick, float radius) {
    auto& o = ui::buttonFrame(s, name, parent, p, colour, radius, 0.25f, std::move(onClick));
    const float h = p.size.y;
    if (!symbolName.empty()) {
        const bool alone = caption.empty();
        // At height 72 a symbol beside a caption is 36 wide and starts 18 from the left edge;
        // alone it would be 43.2 wide.
        const float side = alone ? h * 0.6f : h * 0.5f;
        auto& icon = ui::picture(s, "Icon", &o,
                                 {{alone ? 0.5f : 0.0f, 0.5f}, {alone ? 0.0f : h * 0.25f, 0}, {side, side}}, symbolName);
        // The left-middle pivot makes the offset count to the symbol's left edge, not its centre.
        if (!alone) icon.object().get<engine::UiRect>()->pivot = {0.0f, 0.5f};
    }
    if (!caption.empty())
        ui::label(s, "Caption", &o, {{0.5f, 0.5f}, {symbolName.empty() ? 0.0f : h * 0.3f, 0}, p.size}, caption,
                  h * 0.42f, ui::palette::white, true);
    return o;
}

} // namespace content::gameplay
