/*
 * Lays out the shown interface and turns touches into button clicks, slider values and pointer
 * area events. shownElements() flattens the live scenes into a back-to-front list, and hitTest()
 * reads it backwards to find what a finger lands on. pointerDown() records that object under the
 * pointer id; pointerMove() and pointerUp() work from the record and ignore an id that has none.
 * The screen size and the touch records share one static state, and rectangles are computed afresh
 * on each call, so a new size takes effect at once.
 */
#include "engine/ui/Ui.h"

#include "engine/scene/SceneManager.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

namespace engine {
namespace {

struct Touch {
    Ref<SceneObject> target;  // what the touch began on
    Ref<PointerArea> hovered; // pointer area under it now
    glm::vec2 last{0.0f};
};

struct State {
    int width = 1280, height = 720;
    std::map<int, Touch> touches;
};

State& state() {
    static State s;
    return s;
}

constexpr float kInvisibleAlpha = 0.01f;
constexpr float kShortSideDp = 390.0f;
constexpr float kMinimumTouchDp = 48.0f;

bool isControl(const SceneObject& o) {
    return o.get<Button>() || o.get<Slider>() || o.get<PointerArea>();
}

// Interactable is not asked here: a greyed-out button still takes the touch and shields what lies
// behind it, and pointerDown() then declines to press it.
bool takesTouches(const SceneObject& o) {
    // A control whose picture is switched off cannot be seen, so it takes
    // no finger, whatever its button or area would do.
    if (auto* i = o.get<Image>(); i && !i->enabled()) return false;
    if (auto* b = o.get<Button>(); b && b->enabled()) return true;
    if (auto* s = o.get<Slider>(); s && s->enabled()) return true;
    if (auto* p = o.get<PointerArea>(); p && p->enabled()) return true;
    if (auto* i = o.get<Image>(); i && i->enabled() && i->raycastTarget) return true;
    return false;
}

// Maps layout space to the screen: screen = origin + factor * layout. Each
// element's scale works about its pivot on it and on everything below it.
struct Placement {
    glm::vec2 origin{0.0f};
    float factor = 1.0f;

    Rect apply(const Rect& r) const { return Rect{origin.x + factor * r.x, origin.y + factor * r.y, factor * r.w, factor * r.h}; }
    // Keeps `point` fixed while scaling the rest. From the identity, point 100 and s 2 give origin
    // -100 and factor 2: layout 100 stays at 100, and 150 lands on 200.
    Placement scaledAbout(glm::vec2 point, float s) const { return Placement{origin + factor * (1.0f - s) * point, factor * s}; }
};

// Clockwise degrees on screen of a transform's turn about Z.
float screenTurn(const SceneObject& o) {
    const glm::quat q = o.transform().localRotation;
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    // The angle of the turned X axis is counter-clockwise with y up, so the sign is flipped to
    // read clockwise on screen.
    return -glm::degrees(std::atan2(right.y, right.x));
}

// Appends a parent before its children, which yields the drawing order; an inactive object drops
// its whole subtree. `place`, `alpha` and `turn` are passed by value, so siblings do not affect
// each other. An object without a UiRect adds no element and hands its parent's rectangle on.
void collect(SceneObject& o, const Rect& parent, Placement place, float alpha, float turn, std::vector<UiElement>& out) {
    if (!o.activeSelf() || o.destroying()) return;
    Rect r = parent;
    float a = alpha;
    if (auto* ui = o.get<UiRect>()) {
        r = ui->layout(parent);
        place = place.scaledAbout(ui->pivotPoint(r), ui->scale);
        a *= ui->alpha;
        turn += screenTurn(o);
        out.push_back(UiElement{&o, place.apply(r), a, place.factor, turn});
    }
    // Children are laid out in the unscaled `r`; the scale reaches them through `place` alone,
    // otherwise it would count twice.
    for (SceneObject* child : o.children()) collect(*child, r, place, a, turn, out);
}

void slide(Slider& s, const Rect& r, glm::vec2 p) {
    if (!s.interactable) return;
    // y grows downwards, so a vertical slider is flipped: with r.y 100 and r.h 200, a finger at y
    // 150 gives 1 - 0.25 = 0.75. An empty rectangle divides by 1 instead of 0.
    const float t = s.vertical ? 1.0f - (p.y - r.y) / (r.h > 0 ? r.h : 1) : (p.x - r.x) / (r.w > 0 ? r.w : 1);
    s.setNormalized(t);
}

void send(PointerArea* area, PointerEvent::Kind kind, int id, glm::vec2 p, glm::vec2 delta) {
    if (area && area->isActiveAndEnabled()) area->deliver(PointerEvent{kind, id, p, delta});
}

} // namespace

void Ui::setScreenPixels(int width, int height) {
    // At least one pixel each way, because screen() and toReference() divide by values derived
    // from the height.
    state().width = width > 0 ? width : 1;
    state().height = height > 0 ? height : 1;
}

Rect Ui::screen() {
    const auto& s = state();
    // The height is fixed and the width follows the aspect: 2340 x 1080 pixels give 1560 x 720
    // units.
    return Rect{0, 0, 720.0f * static_cast<float>(s.width) / static_cast<float>(s.height), 720.0f};
}

float Ui::pixelsPerUnit() { return static_cast<float>(state().height) / 720.0f; }

glm::vec2 Ui::toReference(glm::vec2 pixels) { return pixels / pixelsPerUnit(); }

std::vector<UiElement> Ui::shownElements() {
    std::vector<UiElement> out;
    SceneManager* scenes = SceneManager::attached();
    if (!scenes) return out;
    const Rect root = screen();
    std::vector<SceneObject*> roots;
    scenes->forEachLiveScene([&](Scene& scene) {
        for (SceneObject* r : scene.roots()) roots.push_back(r);
    });
    auto order = [](const SceneObject* o) {
        const auto* ui = o->get<UiRect>();
        return ui ? ui->sortOrder : 0;
    };
    // The sort must be stable, so that roots of equal order keep their scene order.
    std::stable_sort(roots.begin(), roots.end(),
                     [&](const SceneObject* a, const SceneObject* b) { return order(a) < order(b); });
    for (SceneObject* r : roots) collect(*r, root, Placement{}, 1.0f, 0.0f, out);
    return out;
}

Rect Ui::rectOf(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
    Rect r = screen();
    Placement place;
    // Walks from the root down, since each rectangle needs its parent's first. Whether the objects
    // are active is not checked, so a hidden one gets a rectangle too.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto* ui = (*it)->get<UiRect>()) {
            r = ui->layout(r);
            place = place.scaledAbout(ui->pivotPoint(r), ui->scale);
        }
    }
    return place.apply(r);
}

float Ui::minimumTouchSize() {
    const auto& s = state();
    const float shortSide = static_cast<float>(std::min(s.width, s.height));
    // At 1280 x 720 this is 48 * 720 / 390, about 88.6 units, with one pixel to the unit.
    return kMinimumTouchDp * shortSide / kShortSideDp / pixelsPerUnit();
}

Rect Ui::touchRect(const SceneObject& object, const Rect& r) {
    if (!isControl(object)) return r;
    const float min = minimumTouchSize();
    Rect t = r;
    if (t.w < min) {
        t.x -= (min - t.w) * 0.5f;
        t.w = min;
    }
    if (t.h < min) {
        t.y -= (min - t.h) * 0.5f;
        t.h = min;
    }
    return t;
}

SceneObject* Ui::hitTest(glm::vec2 p) {
    const auto elements = shownElements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        // What the player cannot see must not swallow a touch meant for what is under it.
        if (it->alpha > kInvisibleAlpha && takesTouches(*it->object) && touchRect(*it->object, it->rect).contains(p))
            return it->object;
    return nullptr;
}

glm::vec2 Ui::sliderPoint(const SceneObject& o, float value) {
    const Rect r = rectOf(o);
    const auto* s = o.get<Slider>();
    const float span = s ? s->maxValue - s->minValue : 1.0f;
    // Without a slider, or with an empty range, the point falls in the middle.
    const float t = s && span != 0 ? std::clamp((value - s->minValue) / span, 0.0f, 1.0f) : 0.5f;
    // A unit inside the ends, so the touch lands on the slider itself.
    if (s && s->vertical) return {r.x + r.w * 0.5f, std::clamp(r.y + (1.0f - t) * r.h, r.y + 1, r.y + r.h - 1)};
    return {std::clamp(r.x + t * r.w, r.x + 1, r.x + r.w - 1), r.y + r.h * 0.5f};
}

void Ui::pointerDown(int id, glm::vec2 p) {
    SceneObject* hit = hitTest(p);
    Touch t;
    t.target = hit;
    t.last = p;
    if (hit) {
        if (auto* b = hit->get<Button>(); b && b->interactable) b->setPressed(true);
        if (auto* s = hit->get<Slider>()) slide(*s, rectOf(*hit), p);
        if (auto* area = hit->get<PointerArea>()) {
            t.hovered = area;
            // Held is set before the events go out, so a handler that asks held() already sees
            // true.
            area->setHeld(true);
            send(area, PointerEvent::Kind::Enter, id, p, {});
            send(area, PointerEvent::Kind::Down, id, p, {});
        }
    }
    // A touch that hit nothing is recorded too; with no target, later moves over a control do not
    // press it.
    state().touches[id] = t;
}

void Ui::pointerMove(int id, glm::vec2 p) {
    auto it = state().touches.find(id);
    if (it == state().touches.end()) return;
    Touch& t = it->second;
    const glm::vec2 delta = p - t.last;
    t.last = p;
    SceneObject* target = t.target.tryGet();
    if (target) {
        if (auto* s = target->get<Slider>()) slide(*s, rectOf(*target), p);
        if (auto* area = target->get<PointerArea>()) send(area, PointerEvent::Kind::Drag, id, p, delta);
        // Sliding off the button lifts it and sliding back presses it again, within the same
        // enlarged rectangle that took the touch.
        if (auto* b = target->get<Button>()) b->setPressed(b->interactable && touchRect(*target, rectOf(*target)).contains(p));
    }
    // A touch belongs to what it went down on: it leaves and comes back to
    // its own pointer area, but a finger that went down on a button enters
    // no area it slides over (a drag from an arrow does not turn the camera).
    SceneObject* under = hitTest(p);
    PointerArea* now = under && under == target ? under->get<PointerArea>() : nullptr;
    PointerArea* before = t.hovered.tryGet();
    if (now != before) {
        send(before, PointerEvent::Kind::Exit, id, p, delta);
        send(now, PointerEvent::Kind::Enter, id, p, delta);
        t.hovered = now;
    }
}

void Ui::pointerUp(int id, glm::vec2 p) {
    auto it = state().touches.find(id);
    if (it == state().touches.end()) return;
    // Copied and erased before any handler runs, so a click that cancels or resets the touches
    // cannot pull the record away from under this function.
    Touch t = it->second;
    state().touches.erase(it);
    SceneObject* target = t.target.tryGet();
    if (!target) return;
    if (auto* area = target->get<PointerArea>()) {
        area->setHeld(false);
        send(area, PointerEvent::Kind::Up, id, p, p - t.last);
    }
    if (auto* hovered = t.hovered.tryGet()) send(hovered, PointerEvent::Kind::Exit, id, p, {});
    if (auto* b = target->get<Button>()) {
        // Read before it is cleared: the click needs the button still pressed as well as the
        // finger ending inside.
        const bool wasPressed = b->pressed();
        b->setPressed(false);
        if (wasPressed && touchRect(*target, rectOf(*target)).contains(p)) b->click();
    }
}

bool Ui::pressBack() {
    const auto elements = shownElements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* b = it->object->get<Button>();
        if (!b || !b->back || !b->enabled() || !b->interactable || it->alpha <= kInvisibleAlpha) continue;
        // The search goes on past a covered button, so one further back can still answer.
        if (hitTest(it->rect.centre()) != it->object) continue; // covered by something in front
        return b->click();
    }
    return false;
}

void Ui::cancelPointers() {
    for (auto& [id, t] : state().touches) {
        SceneObject* target = t.target.tryGet();
        if (!target) continue;
        if (auto* b = target->get<Button>()) b->setPressed(false);
        if (auto* area = target->get<PointerArea>()) {
            area->setHeld(false);
            send(area, PointerEvent::Kind::Up, id, t.last, {});
        }
    }
    state().touches.clear();
}

// Also puts the screen size back to 1280 x 720, and forgets touches without releasing their
// buttons or areas, unlike cancelPointers().
void Ui::reset() { state() = State{}; }

} // namespace engine
