#pragma once
// Interface pieces of the house ads that stand in for a real ad SDK: an
// overlay root in the engine's survivors' scene (so it outlives scene loads
// and draws over every scene), banners that promote this game's own modes
// and cars, and full-screen panels. Every piece carries an "AD" mark.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>
#include <string>

namespace sdk::houseads {

// Draw orders of the overlay roots: above any scene (0), the full-screen
// ones above the banners.
constexpr int kBannerLayer = 1000;
constexpr int kInterstitialLayer = 1001;
constexpr int kVideoLayer = 1002;

// A stretched, shown root object in the survivors' scene.
engine::SceneObject& overlayRoot(const std::string& name, int sortOrder);

struct Promotion {
    const char* headline;
    const char* detail;
    const char* symbol;
};
// The house promotions, rotated by index.
const Promotion& promotion(std::size_t index);
std::size_t promotionCount();

// A banner of `size` reference units at the anchor (fractions of the
// screen), hidden, with the promotion's text and the "AD" mark.
engine::SceneObject& banner(engine::SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 anchor);
void showPromotion(engine::SceneObject& banner, const Promotion& promotion);

// A full-screen, touch-blocking panel with a title and the "AD" mark; hidden.
engine::SceneObject& fullScreenPanel(engine::SceneObject& parent, const std::string& name, const std::string& title);
// A text line on a panel at a vertical offset from its centre.
engine::SceneObject& label(engine::SceneObject& parent, const std::string& name, const std::string& text, float y,
                           float fontSize);
// A button with a symbol and a caption, at an anchor of the panel.
engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                            const std::string& symbol, glm::vec2 anchor, glm::vec2 position);

} // namespace sdk::houseads
