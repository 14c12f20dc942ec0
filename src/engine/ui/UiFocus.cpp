#include "engine/ui/UiFocus.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {
namespace {

// A stick pushed past this steps the focus once, and again only after it
// came back under kStickRelease.
constexpr float kStickStep = 0.6f;
constexpr float kStickRelease = 0.3f;

struct Candidate {
    SceneObject* object;
    Rect rect;
};

struct State {
    Ref<SceneObject> focus;
    glm::vec2 lastCentre{0.0f};
    bool hadFocus = false;
    bool wasVisible = false;
    std::array<unsigned, static_cast<std::size_t>(PadButton::Count)> seen{};
    std::array<unsigned, static_cast<std::size_t>(Key::Count)> keySeen{};
    glm::ivec2 stickDir{0, 0};
};

State& state() {
    static State s;
    return s;
}

glm::vec2 centre(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// What a finger could press now: hit testing already skips what is hidden,
// see-through or covered.
bool reachable(const SceneObject& o, const Rect& r) {
    const auto* b = o.get<Button>();
    if (!b || !b->enabled() || !b->interactable || !b->navigable || r.w <= 0 || r.h <= 0) return false;
    return Ui::hitTest(centre(r)) == &o; // not covered, and its own picture does not take the touch
}

std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
    for (const UiElement& e : Ui::shownElements())
        if (e.object->get<Button>() && reachable(*e.object, e.rect)) out.push_back(Candidate{e.object, e.rect});
    return out;
}

std::optional<Candidate> find(const std::vector<Candidate>& all, const SceneObject* o) {
    for (const auto& c : all)
        if (c.object == o) return c;
    return std::nullopt;
}

bool isAdvert(const Candidate& c) { return c.object->get<Button>()->advert; }

// What a focus may come to without a step of the player's own: no ad or
// promotion, unless `adverts` (a d-pad press on a screen of ads alone).
std::vector<Candidate> startable(const std::vector<Candidate>& all, bool adverts) {
    std::vector<Candidate> out;
    for (const auto& c : all)
        if (!isAdvert(c)) out.push_back(c);
    return out.empty() && adverts ? all : out;
}

// The largest, then the first in reading order.
SceneObject* largest(const std::vector<Candidate>& all) {
    const Candidate* best = nullptr;
    for (const auto& c : all) {
        if (!best) {
            best = &c;
            continue;
        }
        const float a = c.rect.w * c.rect.h, b = best->rect.w * best->rect.h;
        const glm::vec2 cc = centre(c.rect), bc = centre(best->rect);
        if (a > b * 1.01f) best = &c;
        else if (a >= b * 0.99f && (cc.y < bc.y - 1 || (std::abs(cc.y - bc.y) <= 1 && cc.x < bc.x))) best = &c;
    }
    return best ? best->object : nullptr;
}

SceneObject* mainAction(const std::vector<Candidate>& all) {
    std::vector<Candidate> main;
    for (const auto& c : all)
        if (c.object->get<Button>()->mainAction && !isAdvert(c)) main.push_back(c);
    return largest(main);
}

// The nearest to a point, to pick up where a focus that went left off.
SceneObject* nearestTo(const std::vector<Candidate>& all, glm::vec2 p) {
    const Candidate* best = nullptr;
    float bestD = 0;
    for (const auto& c : all) {
        const glm::vec2 d = centre(c.rect) - p;
        const float dist = glm::dot(d, d);
        if (!best || dist < bestD) {
            best = &c;
            bestD = dist;
        }
    }
    return best ? best->object : nullptr;
}

// Where a focus coming to a screen starts: its main action; else, where
// one was before (`near`), the button nearest to it, or the largest one;
// never an ad unless `adverts`.
SceneObject* firstChoice(const std::vector<Candidate>& all, const glm::vec2* near, bool adverts) {
    if (SceneObject* main = mainAction(all)) return main;
    const auto some = startable(all, adverts);
    return near ? nearestTo(some, *near) : largest(some);
}

void setFocus(SceneObject* o) {
    State& s = state();
    s.focus = o ? Ref<SceneObject>(*o) : Ref<SceneObject>();
    if (o) s.lastCentre = centre(Ui::rectOf(*o));
}

bool keyEdge(Key k) { return Input::keyPressedSince(k, state().keySeen[static_cast<std::size_t>(k)]); }

bool padEdge(PadButton b) { return Input::padPressedSince(b, state().seen[static_cast<std::size_t>(b)]); }

// The stick steps once per push, like a d-pad press.
glm::vec2 stickStep() {
    State& s = state();
    const float x = Input::padAxis(PadAxis::LeftX), y = Input::padAxis(PadAxis::LeftY);
    glm::ivec2 dir{0, 0};
    if (std::abs(x) >= std::abs(y) && std::abs(x) > kStickStep) dir = {x > 0 ? 1 : -1, 0};
    else if (std::abs(y) > kStickStep) dir = {0, y > 0 ? 1 : -1};
    if (std::abs(x) < kStickRelease && std::abs(y) < kStickRelease) s.stickDir = {0, 0};
    if (dir == glm::ivec2{0, 0} || dir == s.stickDir) return {0, 0};
    s.stickDir = dir;
    return glm::vec2(dir);
}

} // namespace

SceneObject* UiFocus::focused() {
    SceneObject* o = state().focus.tryGet();
    if (!o || o->destroying() || !o->activeInHierarchy()) return nullptr;
    return reachable(*o, Ui::rectOf(*o)) ? o : nullptr;
}

bool UiFocus::visible() { return Input::lastDevice() != InputDevice::Touch && focused() != nullptr; }

bool UiFocus::move(glm::vec2 dir) {
    if (glm::dot(dir, dir) <= 0) return false;
    dir = glm::normalize(dir);
    const auto all = candidates();
    const auto from = find(all, state().focus.tryGet());
    if (!from) {
        // A step of the player's own: onto an ad too, where there is nothing else.
        SceneObject* pick = firstChoice(all, state().hadFocus ? &state().lastCentre : nullptr, true);
        setFocus(pick);
        return pick != nullptr;
    }
    const glm::vec2 c = centre(from->rect);
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const auto& cand : all) {
        if (cand.object == from->object) continue;
        const glm::vec2 d = centre(cand.rect) - c;
        const float along = glm::dot(d, dir);
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        if (across > 2.0f * along) continue; // beside it, not that way
        // Ahead of it first: what lies off to the side counts as farther.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = &cand;
            bestScore = score;
        }
    }
    if (!best) return false;
    setFocus(best->object);
    return true;
}

bool UiFocus::activate() {
    SceneObject* o = focused();
    if (!o) return false;
    auto* b = o->get<Button>();
    return b && b->click();
}

void UiFocus::update() {
    State& s = state();
    // Every press is read each frame so that none is left over for later.
    glm::vec2 dir{0, 0};
    if (padEdge(PadButton::DpadUp) | keyEdge(Key::Up)) dir = {0, -1};
    if (padEdge(PadButton::DpadDown) | keyEdge(Key::Down)) dir = {0, 1};
    if (padEdge(PadButton::DpadLeft) | keyEdge(Key::Left)) dir = {-1, 0};
    if (padEdge(PadButton::DpadRight) | keyEdge(Key::Right)) dir = {1, 0};
    if (const glm::vec2 stick = stickStep(); stick != glm::vec2{0, 0}) dir = stick;
    const bool press = padEdge(PadButton::A) | keyEdge(Key::Enter);

    const bool wasVisible = s.wasVisible;
    if (Input::lastDevice() == InputDevice::Touch) {
        s.wasVisible = false;
        return;
    }
    SceneObject* now = focused();
    if (!now) {
        // A new screen, or the first press: the focus comes, nothing is pressed yet.
        // Never onto an ad by itself: only a d-pad press takes it to one,
        // on a screen with nothing else (an ad break's SKIP).
        const auto all = candidates();
        const bool stepped = dir != glm::vec2{0, 0};
        SceneObject* pick = firstChoice(all, s.hadFocus && !wasVisible ? &s.lastCentre : nullptr, stepped);
        setFocus(pick);
        s.hadFocus = s.hadFocus || pick;
        s.wasVisible = pick != nullptr;
        return;
    }
    s.hadFocus = true;
    s.lastCentre = centre(Ui::rectOf(*now));
    if (!wasVisible) {
        s.wasVisible = true; // shown again where it was
        return;
    }
    if (dir != glm::vec2{0, 0}) move(dir);
    if (press) activate();
}

void UiFocus::reset() { state() = State{}; }

} // namespace engine
