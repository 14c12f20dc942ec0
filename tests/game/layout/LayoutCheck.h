#pragma once
// What every screen of the game must give a finger, at any screen size:
// each shown control is drawn on the screen, takes touches over at least
// 48 dp-equivalent in both directions, shares none of that with another
// control (pedals keep a gap), and is what a touch at its centre reaches
// (nothing, visible or not, lies over it).
//
// dp-equivalent: the screen's short side counts as 390 dp, the height of
// the smallest landscape phone we fit (844 x 390); on larger screens of the
// same shape that is stricter than a real phone, never looser.

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace layouttest {

inline constexpr float kShortSideDp = 390.0f;
inline constexpr float kMinTargetDp = 48.0f;
inline constexpr float kMinPedalGapDp = 8.0f;

struct Size {
    int w, h;
};

// One dp in reference units on a screen of these pixels.
inline float dpUnits(Size s) {
    return static_cast<float>(std::min(s.w, s.h)) / kShortSideDp / engine::Ui::pixelsPerUnit();
}

inline bool isControl(const engine::SceneObject& o) {
    if (auto* b = o.get<engine::Button>(); b && b->enabled()) return true;
    if (auto* s = o.get<engine::Slider>(); s && s->enabled()) return true;
    if (auto* p = o.get<engine::PointerArea>(); p && p->enabled()) return true;
    return false;
}

inline bool isAncestor(const engine::SceneObject* a, const engine::SceneObject* b) {
    for (const engine::SceneObject* o = b->parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

struct Control {
    const engine::SceneObject* object;
    engine::Rect rect;  // as drawn
    engine::Rect touch; // where it takes touches
};

inline bool inside(const engine::Rect& outer, const engine::Rect& r) {
    return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.w <= outer.x + outer.w + 0.5f &&
           r.y + r.h <= outer.y + outer.h + 0.5f;
}

// The shown controls a finger can use now: less backdrops (a drag area
// behind a whole screen) and less those a visible cover hides whole on
// purpose (the shade of an open panel, the lock on a locked mode).
// `covered` gets the controls something else lies over.
inline std::vector<Control> shownControls(std::vector<std::string>* covered = nullptr) {
    const engine::Rect screen = engine::Ui::screen();
    const auto elements = engine::Ui::shownElements();
    auto elementOf = [&](const engine::SceneObject* o) -> const engine::UiElement* {
        for (const auto& e : elements)
            if (e.object == o) return &e;
        return nullptr;
    };
    std::vector<Control> out;
    for (const auto& e : elements) {
        if (e.alpha <= 0.01f || !isControl(*e.object)) continue;
        const bool backdrop = e.object->get<engine::PointerArea>() && !e.object->get<engine::Button>() &&
                              e.rect.w * e.rect.h >= 0.8f * screen.w * screen.h;
        if (backdrop) continue;
        const engine::SceneObject* hit = engine::Ui::hitTest(e.rect.centre());
        if (hit != e.object && !(hit && isAncestor(e.object, hit))) {
            // A visible cover over all of it, or the lock of a locked choice.
            bool hiddenOnPurpose = false;
            for (const engine::SceneObject* o = hit; o && !hiddenOnPurpose; o = o->parent()) {
                const engine::UiElement* cover = elementOf(o);
                hiddenOnPurpose = cover && !isControl(*o) && cover->alpha > 0.3f &&
                                  (inside(cover->rect, e.rect) || o->name() == "Lock");
            }
            if (!hiddenOnPurpose && covered)
                covered->push_back(e.object->path() + " is covered by " + (hit ? hit->path() : std::string("nothing")));
            continue;
        }
        out.push_back({e.object, e.rect, engine::Ui::touchRect(*e.object, e.rect)});
    }
    return out;
}

// Every fault found, one line each; empty when the screen is fine.
inline std::vector<std::string> problems(Size size, const std::vector<std::string>& pedalNames = {}) {
    std::vector<std::string> out;
    const engine::Rect screen = engine::Ui::screen();
    const float dp = dpUnits(size);
    const auto controls = shownControls(&out);
    auto say = [&](const std::string& what) { out.push_back(what); };
    for (const Control& c : controls) {
        const engine::Rect& r = c.rect;
        std::ostringstream where;
        where << c.object->path() << " [" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
        if (r.x < screen.x - 0.5f || r.y < screen.y - 0.5f || r.x + r.w > screen.x + screen.w + 0.5f ||
            r.y + r.h > screen.y + screen.h + 0.5f)
            say(where.str() + " is off the screen");
        if (std::min(c.touch.w, c.touch.h) < kMinTargetDp * dp - 0.01f)
            say(where.str() + " takes touches over less than 48 dp (" + std::to_string(std::min(c.touch.w, c.touch.h) / dp) +
                " dp)");
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t k = i + 1; k < controls.size(); ++k) {
            const Control &a = controls[i], &b = controls[k];
            if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
            const engine::Rect &ta = a.touch, &tb = b.touch;
            const float ox = std::min(ta.x + ta.w, tb.x + tb.w) - std::max(ta.x, tb.x);
            const float oy = std::min(ta.y + ta.h, tb.y + tb.h) - std::max(ta.y, tb.y);
            const bool pedals = std::find(pedalNames.begin(), pedalNames.end(), a.object->name()) != pedalNames.end() &&
                                std::find(pedalNames.begin(), pedalNames.end(), b.object->name()) != pedalNames.end();
            const float gap = pedals ? kMinPedalGapDp * dp : 0.0f;
            if (ox > -gap + 0.01f && oy > -gap + 0.01f)
                say(a.object->path() + " and " + b.object->path() + (pedals && (ox <= 0 || oy <= 0) ? " are too close" : " overlap"));
        }
    return out;
}

inline std::string join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

inline const std::vector<Size>& phoneSizes() {
    static const std::vector<Size> sizes{{844, 390}, {1280, 720}, {1024, 768}, {2400, 1080}, {2560, 1080}, {1334, 750}};
    return sizes;
}

} // namespace layouttest
