/*
 * Builds the house ads' interface: an overlay root, banners, full-screen panels, labels and
 * buttons. Each builder adds a child object to the parent it is given and returns it. Banners and
 * panels start inactive, so their owner fills them and then activates them. showPromotion() finds
 * a banner's parts by the object names that banner() gave them.
 */
#include "sdk/ads/HouseAdViews.h"

#include "engine/loop/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <array>

namespace sdk::houseads {
namespace {

// Each row is headline, detail, symbol. The array size is fixed at 6, so it has to change along
// with the rows.
const std::array<Promotion, 6> kPromotions{{
    {"BAYPARK CHALLENGE", "Tight bays, three hits. Can you park it?", "star"},
    {"NEW CARS IN THE GARAGE", "Earn 50 coins a level and buy your next ride", "coin"},
    {"CONE HURDLES", "35 levels of cones between you and the bay", "wheel"},
    {"MODERN MODE", "City parking with gates, containers and ramps", "play"},
    {"STEER YOUR WAY", "Buttons, steering wheel or tilt: pick your scheme", "wheel"},
    {"CLASSIC MODE", "Twenty levels to learn the bay", "star"},
}};

const engine::Color kPanel{0.08f, 0.12f, 0.2f, 0.96f};
const engine::Color kAccent{1.0f, 0.78f, 0.15f, 1.0f};
// How far a banner keeps off the screen edges it anchors to, in reference units.
constexpr float kEdgeMargin = 6.0f;

void adMark(engine::SceneObject& parent) {
    auto& scene = parent.scene();
    auto& mark = scene.create("AdMark", &parent);
    auto& r = mark.add<engine::UiRect>();
    r.anchor({1, 0}); // top-right corner of its parent
    r.size = {34, 20};
    auto& img = mark.add<engine::Image>();
    img.color = kAccent;
    img.cornerRadius = 3;
    auto& text = mark.add<engine::Text>();
    text.text = "AD";
    text.fontSize = 14;
    text.bold = true;
    text.color = {0.1f, 0.1f, 0.1f, 1};
}

} // namespace

// Stretched over the whole area and without an image of its own, so it only gives the views under
// it a frame to anchor to.
engine::SceneObject& overlayRoot(const std::string& name, int sortOrder) {
    auto& scene = engine::Engine::current().persistentScene();
    auto& root = scene.create(name);
    auto& r = root.add<engine::UiRect>();
    r.stretch();
    r.sortOrder = sortOrder;
    return root;
}

// Wraps round, so a caller can keep counting up: index 6 gives the first promotion again and 7 the
// second.
const Promotion& promotion(std::size_t index) { return kPromotions[index % kPromotions.size()]; }
std::size_t promotionCount() { return kPromotions.size(); }

// The height alone picks between two layouts, and the text and symbol stay empty until
// showPromotion() sets them.
engine::SceneObject& banner(engine::SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 anchor) {
    auto& scene = parent.scene();
    auto& b = scene.create(name, &parent);
    // Switched off before anything is added, so a half-built banner is not shown.
    b.setActive(false);
    auto& r = b.add<engine::UiRect>();
    r.anchor(anchor);
    r.size = size;
    // Held off the screen's edges it anchors to, so its whole frame shows
    // (flush against an edge the outline there would fall off the screen).
    const auto inward = [](float a) { return a < 0.25f ? kEdgeMargin : a > 0.75f ? -kEdgeMargin : 0.0f; };
    // Y grows downwards, so a top-right anchor {1, 0} gives {-6, 6} and a bottom-centre one {0.5,
    // 1} gives {0, -6}. A centred axis is not moved.
    r.position = {inward(anchor.x), inward(anchor.y)};
    auto& img = b.add<engine::Image>();
    img.color = kPanel;
    img.outline = kAccent;
    img.cornerRadius = 4;
    // House banners have no tap action: touches go through to the game, so
    // a banner over a button never locks the player out.
    img.raycastTarget = false;

    // A banner 50 high takes the one-line layout, one 250 high the stacked layout.
    const bool tall = size.y > 100;
    auto& icon = scene.create("Icon", &b);
    auto& ir = icon.add<engine::UiRect>();
    ir.anchor(tall ? glm::vec2{0.5f, 0.25f} : glm::vec2{0.0f, 0.5f});
    ir.position = tall ? glm::vec2{0, 0} : glm::vec2{40, 0};
    ir.size = tall ? glm::vec2{90, 90} : glm::vec2{36, 36};
    icon.add<engine::Image>().color = kAccent;

    // A standard banner has room for one line: the headline beside the icon.
    // The medium rectangle stacks icon, headline and a line of detail.
    auto& headline = scene.create("Headline", &b);
    auto& hr = headline.add<engine::UiRect>();
    hr.anchor(tall ? glm::vec2{0.5f, 0.56f} : glm::vec2{0.5f, 0.5f});
    // A wide banner of 320 leaves the headline 320 - 90 = 230 units, and the shift of 22 to the
    // right makes room for the icon.
    hr.size = {size.x - (tall ? 24 : 90), tall ? 60 : 40};
    hr.position = tall ? glm::vec2{0, 0} : glm::vec2{22, 0};
    auto& ht = headline.add<engine::Text>();
    ht.fontSize = tall ? 22 : 16;
    ht.bold = true;
    ht.color = kAccent;

    // Created in both layouts but active only in the tall one, so the two have the same set of
    // children.
    auto& detail = scene.create("Detail", &b);
    auto& dr = detail.add<engine::UiRect>();
    dr.anchor({0.5f, 0.84f});
    dr.size = {size.x - 24, 56};
    auto& dt = detail.add<engine::Text>();
    dt.fontSize = 16;
    detail.setActive(tall);

    adMark(b);
    return b;
}

// The names must match those in banner(): a part that is not found is skipped without an error. A
// part that is found must carry its Text or Image, as the result of get() is used unchecked.
void showPromotion(engine::SceneObject& banner, const Promotion& p) {
    if (auto* h = banner.find("Headline")) h->get<engine::Text>()->text = p.headline;
    if (auto* d = banner.find("Detail")) d->get<engine::Text>()->text = p.detail;
    if (auto* i = banner.find("Icon")) i->get<engine::Image>()->symbol = p.symbol;
}

// Covers its parent and takes touches itself, the opposite of a banner, so that taps on the panel
// do not reach the game below.
engine::SceneObject& fullScreenPanel(engine::SceneObject& parent, const std::string& name, const std::string& title) {
    auto& scene = parent.scene();
    auto& panel = scene.create(name, &parent);
    panel.setActive(false);
    panel.add<engine::UiRect>().stretch();
    auto& img = panel.add<engine::Image>();
    img.color = {0.03f, 0.05f, 0.1f, 0.97f};
    img.raycastTarget = true;
    // The offset is measured from the middle, so -120 puts the title above it.
    label(panel, "Title", title, -120, 44).get<engine::Text>()->color = kAccent;
    adMark(panel);
    return panel;
}

// Anchored to the parent's middle, with y as the offset from there, positive downwards. The box
// height follows the font: size 44 gives 66 units, which suits a single line.
engine::SceneObject& label(engine::SceneObject& parent, const std::string& name, const std::string& text, float y,
                           float fontSize) {
    auto& o = parent.scene().create(name, &parent);
    auto& r = o.add<engine::UiRect>();
    r.anchor({0.5f, 0.5f});
    r.position = {0, y};
    r.size = {900, fontSize * 1.5f};
    auto& t = o.add<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    return o;
}

// An empty caption gives a square 64 by 64 button showing the symbol. With a caption the button is
// 200 wide and the symbol is ignored. No action is attached here, so the caller has to add one to
// the returned object.
engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                            const std::string& symbol, glm::vec2 anchor, glm::vec2 position) {
    auto& scene = parent.scene();
    auto& o = scene.create(name, &parent);
    auto& r = o.add<engine::UiRect>();
    r.anchor(anchor);
    r.position = position;
    r.size = caption.empty() ? glm::vec2{64, 64} : glm::vec2{200, 64};
    auto& img = o.add<engine::Image>();
    img.color = kAccent;
    img.cornerRadius = 10;
    img.symbol = caption.empty() ? symbol : "";
    o.add<engine::Button>().advert = true; // part of an ad: the pad's focus never starts here
    if (!caption.empty()) {
        auto& t = o.add<engine::Text>();
        t.text = caption;
        t.fontSize = 24;
        t.bold = true;
        t.color = {0.1f, 0.1f, 0.1f, 1};
    }
    return o;
}

} // namespace sdk::houseads
