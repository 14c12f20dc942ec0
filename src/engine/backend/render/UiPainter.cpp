/*
 * Converts elements from reference units to pixels and appends their shapes to the draw list. For
 * each visible element paint() first finds the look it takes from its nearest button or slider,
 * then scales the rectangle by it, and passes both to the helpers for images, sketches, sliders
 * and text. Colours go through apply() for shade, greying and alpha, and then through pack().
 * Rotation comes last for an element, as it turns the vertices already written. The list of
 * reported symbols is the only state kept between calls.
 */
#include "engine/backend/render/UiPainter.h"

#include "engine/backend/render/FontSet.h"
#include "engine/backend/render/SymbolPainter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <imgui.h>

namespace engine::backend {
namespace {

constexpr float kPressedScale = 0.94f;
constexpr float kPressedShade = 0.82f;

// How a press or a disabled control alters what is drawn; the defaults change nothing, and the
// pivot matters only when the scale is not 1.
struct Look {
    float scale = 1.0f;
    glm::vec2 pivot{0.0f}; // pixels
    float shade = 1.0f;
    bool grey = false;
};

// The nearest pressable element at or above the object decides its look.
Look lookOf(const SceneObject& object, float ppu) {
    Look look;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // A disabled Button component is passed over and the search goes on to the parents.
        if (const auto* b = o->get<Button>(); b && b->enabled()) {
            if (!b->interactable) {
                look.grey = true;
            } else if (b->pressed()) {
                look.scale = kPressedScale;
                look.shade = kPressedShade;
                // The pivot is the button's own centre, even when the look is for a child, so a
                // label moves inwards together with its button instead of shrinking in place.
                look.pivot = Ui::rectOf(*o).centre() * ppu;
            }
            // The search ends here even for an idle button, so a pressed button further up does
            // not affect this one's contents.
            break;
        }
        if (const auto* s = o->get<Slider>(); s && s->enabled()) {
            look.grey = !s->interactable;
            break;
        }
    }
    return look;
}

// Greying maps brightness into the range 0.25 to 0.85: white becomes 0.85, black 0.25, and alpha
// drops to 70 percent. The element's alpha multiplies whatever remains.
Color apply(Color c, const Look& look, float alpha) {
    c.r *= look.shade;
    c.g *= look.shade;
    c.b *= look.shade;
    if (look.grey) {
        const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        c = {y * 0.6f + 0.25f, y * 0.6f + 0.25f, y * 0.6f + 0.25f, c.a * 0.7f};
    }
    c.a *= alpha;
    return c;
}

// Rounds to the nearest step, so 0.5 gives 128. The clamp matters because a channel above 255
// would spill into its neighbour's bits.
ImU32 pack(Color c) {
    auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

struct PixelRect {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

// A rectangle from x 100 with width 200 at 2 pixels per unit spans 200 to 600; pressed about a
// pivot of 400 it spans 212 to 588. The final min and max keep the corners ordered even for a
// negative width or height.
PixelRect toPixels(const Rect& r, float ppu, const Look& look) {
    glm::vec2 a{r.x * ppu, r.y * ppu};
    glm::vec2 b{(r.x + r.w) * ppu, (r.y + r.h) * ppu};
    if (look.scale != 1.0f) {
        a = look.pivot + (a - look.pivot) * look.scale;
        b = look.pivot + (b - look.pivot) * look.scale;
    }
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Splits the text into lines first, because the block can be centred vertically only once their
// number is known. Text taller than the rectangle sticks out equally above and below.
void paintText(ImDrawList& list, const FontSet& fonts, const Text& text, const PixelRect& r, float px, ImU32 color) {
    if (text.text.empty() || px < 1.0f) return;
    ImFont* font = fonts.pick(text.bold, px);
    if (!font) return;
    const float scale = px / font->FontSize;
    // At least one font size wide, so a very narrow rectangle still has a usable wrap width.
    const float wrap = std::max(r.w(), px);
    // Lines: explicit breaks, then word wrap to the rectangle's width.
    struct Line {
        // These point into the text's own string, which must not change while the lines are in
        // use.
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = text.text.c_str();
    const char* end = s + text.text.size();
    // The test includes the end so that a trailing newline yields a last empty line: "A\n" gives
    // two lines. The break below ends the loop.
    while (s <= end) {
        const char* nl = std::find(s, end, '\n');
        const char* p = s;
        do {
            const char* cut = font->CalcWordWrapPositionA(scale, p, nl, wrap);
            // Forces progress by at least one byte; without it a cut at the start would repeat
            // forever.
            if (cut == p) cut = std::min(nl, p + 1); // a word wider than the box
            // Trailing spaces are left out of the measured width, as they would push centred and
            // right-aligned lines to the left.
            const char* lineEnd = cut;
            while (lineEnd > p && (lineEnd[-1] == ' ')) --lineEnd;
            const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.0f, p, lineEnd);
            lines.push_back({p, lineEnd, size.x});
            // Spaces at a wrap are dropped from the next line, while those after an explicit break
            // stay.
            p = cut;
            while (p < nl && *p == ' ') ++p;
        } while (p < nl);
        if (nl == end) break;
        s = nl + 1;
    }
    const float lineHeight = px * 1.15f;
    // The gap below the last line does not count: three lines at 20 pixels take 3 * 23 - 3 = 66,
    // so in a height of 100 they start 17 down.
    const float total = lineHeight * static_cast<float>(lines.size()) - (lineHeight - px);
    float y = r.y0 + (r.h() - total) * 0.5f;
    for (const Line& line : lines) {
        float x = r.x0;
        if (text.align == TextAlign::Centre) x = r.x0 + (r.w() - line.width) * 0.5f;
        if (text.align == TextAlign::Right) x = r.x1 - line.width;
        // Whole pixel positions keep the glyphs from blurring.
        list.AddText(font, px, {std::round(x), std::round(y)}, color, line.begin, line.end);
        y += lineHeight;
    }
}

void paintSlider(ImDrawList& list, const Slider& slider, const PixelRect& r, const Look& look, float alpha, float ppu) {
    const bool vertical = slider.vertical;
    const float along = vertical ? r.h() : r.w();
    const float across = vertical ? r.w() : r.h();
    // For a slider 200 long and 40 across this is min(22, 50) = 22 pixels.
    const float handleLong = std::clamp(std::min(across * 0.55f, along * 0.25f), 6.0f, along);
    const float track = std::max(4.0f, across * (vertical ? 0.26f : 0.32f));
    const float t = std::clamp(slider.normalized(), 0.0f, 1.0f);
    const Color trackColor = apply({0.08f, 0.10f, 0.14f, 0.55f}, look, alpha);
    const Color rimColor = apply({1, 1, 1, 0.35f}, look, alpha);
    const Color fillColor = apply({0.25f, 0.70f, 1.0f, 0.95f}, look, alpha);
    const Color notchColor = apply({1, 1, 1, 0.75f}, look, alpha);
    const Color handleColor = apply({0.97f, 0.97f, 0.98f, 1}, look, alpha);
    const Color gripColor = apply({0.55f, 0.58f, 0.64f, 1}, look, alpha);
    const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
    // Half a handle is kept free at both ends so the handle stays inside the rectangle: with
    // length 200 and handle 22 its centre runs from 11 to 189.
    const float margin = handleLong * 0.5f;
    // Position of the handle centre along the slider (bottom to top when vertical).
    auto at = [&](float n) {
        return vertical ? ImVec2{cx, r.y1 - margin - n * (along - 2 * margin)} : ImVec2{r.x0 + margin + n * (along - 2 * margin), cy};
    };
    ImVec2 a = vertical ? ImVec2{cx - track * 0.5f, r.y0} : ImVec2{r.x0, cy - track * 0.5f};
    ImVec2 b = vertical ? ImVec2{cx + track * 0.5f, r.y1} : ImVec2{r.x1, cy + track * 0.5f};
    list.AddRectFilled(a, b, pack(trackColor), track * 0.5f);
    list.AddRect(a, b, pack(rimColor), track * 0.5f, 0, std::max(1.0f, ppu));
    // The fill stops at the handle's centre, where the handle drawn later covers its end. A
    // vertical slider has no fill.
    if (!vertical) {
        const ImVec2 h = at(t);
        list.AddRectFilled(a, {h.x, b.y}, pack(fillColor), track * 0.5f);
    }
    const float span = slider.maxValue - slider.minValue;
    // Notches appear only for whole-number spans of 1 to 20. A range of 0 to 4 gets five, placed
    // through the same at() as the handle, so the handle lands on them. The absolute value also
    // admits a reversed range.
    if (slider.wholeNumbers && std::abs(span) >= 1 && std::abs(span) <= 20) {
        const int steps = static_cast<int>(std::round(std::abs(span)));
        const float notch = std::max(across * 0.30f, track + 6 * ppu);
        for (int i = 0; i <= steps; ++i) {
            const ImVec2 c = at(static_cast<float>(i) / static_cast<float>(steps));
            const float th = std::max(1.5f, 2.5f * ppu);
            if (vertical)
                list.AddLine({c.x - notch * 0.5f, c.y}, {c.x + notch * 0.5f, c.y}, pack(notchColor), th);
            else
                list.AddLine({c.x, c.y - notch * 0.5f}, {c.x, c.y + notch * 0.5f}, pack(notchColor), th);
        }
    }
    const ImVec2 h = at(t);
    const float hw = vertical ? across * 0.46f : handleLong * 0.5f;
    const float hh = vertical ? handleLong * 0.5f : across * 0.46f;
    const float round = std::min(hw, hh) * 0.45f;
    // The shadow goes first, shifted right and down, so that the handle covers most of it. Black
    // needs no shade, only the alpha.
    list.AddRectFilled({h.x - hw + ppu, h.y - hh + 2 * ppu}, {h.x + hw + ppu, h.y + hh + 3 * ppu}, pack({0, 0, 0, 0.25f * alpha}), round);
    list.AddRectFilled({h.x - hw, h.y - hh}, {h.x + hw, h.y + hh}, pack(handleColor), round);
    list.AddRect({h.x - hw, h.y - hh}, {h.x + hw, h.y + hh}, pack(gripColor), round, 0, std::max(1.0f, ppu));
    for (int i = -1; i <= 1; ++i) {
        const float o = static_cast<float>(i) * (vertical ? hh : hw) * 0.3f;
        if (vertical)
            list.AddLine({h.x - hw * 0.5f, h.y + o}, {h.x + hw * 0.5f, h.y + o}, pack(gripColor), std::max(1.0f, 1.5f * ppu));
        else
            list.AddLine({h.x + o, h.y - hh * 0.5f}, {h.x + o, h.y + hh * 0.5f}, pack(gripColor), std::max(1.0f, 1.5f * ppu));
    }
}

// The shapes in the rectangle's unit space; `scale` turns reference units
// of line width into pixels.
void paintSketch(ImDrawList& list, const Sketch& sketch, const PixelRect& r, const Look& look, float alpha, float scale) {
    std::vector<ImVec2> pts;
    for (const Sketch::Shape& shape : sketch.list()) {
        if (shape.points.empty()) continue;
        const ImU32 colour = pack(apply(shape.color, look, alpha));
        pts.clear();
        // Points from 0 to 1 span the rectangle; values outside that range land beyond it, as
        // nothing clips them here.
        for (const glm::vec2& p : shape.points) pts.push_back({r.x0 + p.x * r.w(), r.y0 + p.y * r.h()});
        const int n = static_cast<int>(pts.size());
        // A positive width means a line, which needs two points; otherwise the shape is filled,
        // which needs three, and ImGui expects their outline to be convex.
        if (shape.width > 0) {
            if (n >= 2) list.AddPolyline(pts.data(), n, colour, shape.closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                                         std::max(1.0f, shape.width * scale));
        } else if (n >= 3) {
            list.AddConvexPolyFilled(pts.data(), n, colour);
        }
    }
}

// Turns what was drawn since `first` clockwise about `centre`.
void rotateVertices(ImDrawList& list, int first, ImVec2 centre, float degrees) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        // With y pointing down this turns clockwise: at 90 degrees a point to the right of the
        // centre moves below it.
        p = {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
    }
}

} // namespace

void UiPainter::paint(ImDrawList& list, const std::vector<UiElement>& elements, float ppu) {
    for (const UiElement& e : elements) {
        const SceneObject& o = *e.object;
        if (e.alpha <= 0.0f) continue;
        const Look look = lookOf(o, ppu);
        const PixelRect r = toPixels(e.rect, ppu, look);
        // Remembered so that the rotation below touches this element's vertices and no earlier
        // ones.
        const int firstVertex = list.VtxBuffer.Size;
        if (const auto* image = o.get<Image>(); image && image->enabled()) {
            if (image->symbol.empty()) {
                const Color c = apply(image->color, look, e.alpha);
                // The radius shrinks with a press like the rectangle and is capped at half the
                // shorter side.
                const float radius = std::min(image->cornerRadius * ppu * look.scale * e.scale, std::min(r.w(), r.h()) * 0.5f);
                if (c.a > 0) list.AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, pack(c), radius);
                if (image->outline.a > 0)
                    list.AddRect({r.x0, r.y0}, {r.x1, r.y1}, pack(apply(image->outline, look, e.alpha)), radius, 0,
                                 std::max(1.0f, 2.0f * ppu));
            } else {
                Color outline = image->outline;
                // A hand without an outline of its own gets a dark, translucent one.
                if (image->symbol == "hand" && outline.a <= 0) outline = {0.1f, 0.1f, 0.12f, 0.6f};
                const bool drawn = SymbolPainter::paint(list, image->symbol, r.x0, r.y0, r.w(), r.h(),
                                                        apply(image->color, look, e.alpha), apply(outline, look, e.alpha));
                // insert() reports true only for a name not yet in the set, so a symbol painted
                // every frame is logged once.
                if (!drawn && reported_.insert(image->symbol).second)
                    Log::warning("interface: unknown symbol \"" + image->symbol + "\" on " + o.path() + "; drawn as a panel");
                if (!drawn) list.AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, pack(apply(image->color, look, e.alpha)));
            }
        }
        if (const auto* sketch = o.get<Sketch>(); sketch && sketch->enabled()) paintSketch(list, *sketch, r, look, e.alpha, ppu * look.scale * e.scale);
        if (const auto* slider = o.get<Slider>(); slider && slider->enabled()) paintSlider(list, *slider, r, look, e.alpha, ppu);
        if (const auto* text = o.get<Text>(); text && text->enabled())
            paintText(list, fonts_, *text, r, text->fontSize * ppu * look.scale * e.scale, pack(apply(text->color, look, e.alpha)));
        // Runs after all parts are drawn, so panel, sketch, slider and text turn as one about the
        // rectangle's centre.
        if (e.rotation != 0.0f) rotateVertices(list, firstVertex, {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f}, e.rotation);
    }
    // The pad's focus: a bright ring with a dark edge around the focused
    // button, over everything, so it reads on any colour.
    if (!UiFocus::visible()) return;
    const SceneObject* focused = UiFocus::focused();
    for (const UiElement& e : elements) {
        if (e.object != focused) continue;
        const float pad = 6.0f * ppu;
        const ImVec2 a{e.rect.x * ppu - pad, e.rect.y * ppu - pad};
        const ImVec2 b{(e.rect.x + e.rect.w) * ppu + pad, (e.rect.y + e.rect.h) * ppu + pad};
        const auto* image = e.object->get<Image>();
        // Adding the padding to the corner radius keeps the ring parallel to the button's edge:
        // radius 10 becomes 16 at one pixel per unit.
        const float radius = (image ? image->cornerRadius * e.scale : 0.0f) * ppu + pad;
        list.AddRect(a, b, pack({0.05f, 0.05f, 0.08f, 0.8f}), radius, 0, std::max(2.0f, 8.0f * ppu));
        // The narrower gold line lies on the dark one, at one pixel per unit leaving 1.75 pixels
        // dark on either side.
        list.AddRect(a, b, pack({1.0f, 0.84f, 0.2f, 1.0f}), radius, 0, std::max(1.5f, 4.5f * ppu));
        break;
    }
}

} // namespace engine::backend
