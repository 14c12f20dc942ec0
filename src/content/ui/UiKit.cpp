/*
 * Builds interface elements in layers: group() and fill() make the object and its rectangle, and
 * the other builders add an image, text or button on top. The animation helpers and the as...
 * markers then work on an object already built. Each returns a reference to what it made or
 * changed, so a caller can go on adjusting it.
 */
#include "content/ui/UiKit.h"

#include "engine/anim/ValueAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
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

engine::SceneObject& fill(engine::Scene& s, const std::string& name, engine::SceneObject* parent) {
    auto& o = s.create(name, parent);
    o.add<engine::UiRect>().stretch();
    return o;
}

engine::SceneObject& card(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                          engine::Color colour, float radius) {
    auto& o = group(s, name, parent, p);
    auto& img = o.add<engine::Image>();
    img.color = colour;
    img.cornerRadius = radius;
    return o;
}

engine::SceneObject& panel(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                           engine::Color colour, float radius) {
    auto& o = card(s, name, parent, p, colour, radius);
    // card() has just added the Image, so it is there to be used unchecked.
    o.get<engine::Image>()->raycastTarget = true;
    return o;
}

engine::SceneObject& shade(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                           engine::Color colour) {
    // Starts from fill() rather than card(), so it follows its parent's size and sets no corner
    // radius.
    auto& o = fill(s, name, parent);
    auto& img = o.add<engine::Image>();
    img.color = colour;
    img.raycastTarget = true;
    return o;
}

// Returns the Text, not its object, so callers can set what has no parameter here, such as the
// alignment.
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

engine::Image& picture(engine::Scene& s, const std::string& name, engine::SceneObject* parent, const Place& p,
                       const std::string& symbol, engine::Color colour) {
    auto& o = group(s, name, parent, p);
    auto& img = o.add<engine::Image>();
    img.symbol = symbol;
    img.color = colour;
    return img;
}

engine::SceneObject& buttonFrame(engine::Scene& s, const std::string& name, engine::SceneObject* parent,
                                 const Place& p, engine::Color colour, float radius, float rim,
                                 std::function<void()> onClick) {
    auto& o = card(s, name, parent, p, colour, radius);
    o.get<engine::Image>()->outline = {1, 1, 1, rim};
    auto& b = o.add<engine::Button>();
    // An empty function is left out, since calling an empty std::function throws. Such a button
    // can still be given actions later through its onClick list.
    if (onClick) b.onClick.push_back(std::move(onClick));
    return o;
}

engine::ValueAnimation& popIn(engine::SceneObject& o, float duration, float fromScale) {
    auto& a = o.add<engine::ValueAnimation>();
    a.duration = duration;
    a.fromScale = fromScale;
    a.toScale = 1.0f;
    a.fromAlpha = 0.0f;
    a.toAlpha = 1.0f;
    // OutBack runs a little past the end before settling, so the element briefly grows beyond full
    // size.
    a.ease = engine::ValueAnimation::Ease::OutBack;
    return a;
}

engine::ValueAnimation& pulse(engine::SceneObject& o, float fromScale, float toScale, float fromAlpha, float toAlpha,
                              float period) {
    auto& a = o.add<engine::ValueAnimation>();
    a.duration = period;
    a.fromScale = fromScale;
    a.toScale = toScale;
    a.fromAlpha = fromAlpha;
    a.toAlpha = toAlpha;
    // Minus one repeats without end, and yoyo plays every other pass backwards, so scale and
    // opacity swing back instead of jumping to their start values.
    a.loops = -1;
    a.yoyo = true;
    a.autoPlay = true;
    a.ease = engine::ValueAnimation::Ease::InOutSine;
    return a;
}

// Returns the object it was given so the call can be wrapped round buttonFrame(). An object
// without a Button comes back unmarked, with no error; the two markers below work the same way.
engine::SceneObject& asBack(engine::SceneObject& button) {
    if (auto* b = button.get<engine::Button>()) b->back = true;
    return button;
}

engine::SceneObject& asMainAction(engine::SceneObject& button) {
    if (auto* b = button.get<engine::Button>()) b->mainAction = true;
    return button;
}

engine::SceneObject& asAdvert(engine::SceneObject& button) {
    // ClearOfAds also reads this flag, to find the buttons its element must not cover.
    if (auto* b = button.get<engine::Button>()) b->advert = true;
    return button;
}

} // namespace content::ui
