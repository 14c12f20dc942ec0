// The scenario runner's fingers: every touch goes to the interface (hit
// testing, buttons, sliders, pointer areas) and to the raw touch input the
// cameras read, as a finger on the window does.

#include "runner/ScenarioRunner.h"

#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchReach.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace runner {
namespace {

using engine::TouchReach;

// Fractions run over the object's rectangle: with x 100 and width 40, a fraction of 0.25 gives
// 110. Values outside 0 to 1 land outside the rectangle.
glm::vec2 pointIn(const engine::SceneObject& o, glm::vec2 fraction) {
    const engine::Rect r = engine::Ui::rectOf(o);
    return {r.x + fraction.x * r.w, r.y + fraction.y * r.h};
}

// Counts 60 frames to the second: 0.5 s gives 30. A time that rounds to 0 still gives 1, which the
// move loops need because they divide by this count.
int framesFor(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * 60.0))); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

// Positions are kept in interface units, as Ui takes them; the raw input wants pixels, hence the
// scaling. The stored position is what fingerUp later releases at.
void ScenarioRunner::fingerDown(int pointer, glm::vec2 at) {
    fingers_[pointer] = at;
    engine::Input::touchDown(pointer, at * engine::Ui::pixelsPerUnit());
    engine::Ui::pointerDown(pointer, at);
}

void ScenarioRunner::fingerMove(int pointer, glm::vec2 to) {
    // A pointer that is not down is ignored. Without this test the assignment below would create
    // an entry for it, and liftAll would later release a finger that never went down.
    if (!fingers_.count(pointer)) return;
    fingers_[pointer] = to;
    engine::Input::touchMove(pointer, to * engine::Ui::pixelsPerUnit());
    engine::Ui::pointerMove(pointer, to);
}

void ScenarioRunner::fingerUp(int pointer) {
    auto it = fingers_.find(pointer);
    if (it == fingers_.end()) return;
    // Copied before the erase, which destroys the entry. The finger lifts where it last was, not
    // where it first went down.
    const glm::vec2 at = it->second;
    fingers_.erase(it);
    engine::Ui::pointerUp(pointer, at);
    engine::Input::touchUp(pointer);
}

// Takes the first entry each time instead of iterating, because fingerUp erases from the map being
// walked. The names go last, as the pointers they refer to are then all up.
void ScenarioRunner::liftAll() {
    while (!fingers_.empty()) fingerUp(fingers_.begin()->first);
    namedFingers_.clear();
}

// A touch that a player could make: on a shown object the player can see,
// not covered by something else that takes touches, judged as touch-down
// and expect-tappable judge it. A locked button takes the touch and does
// nothing, as for a finger.
void ScenarioRunner::touch(const Line& line, const std::string& target, glm::vec2 fraction, double holdSeconds) {
    engine::SceneObject* o = findObject(target);
    if (!o) return fail(line, "no object named " + quoted(target) + " in scene " + std::to_string(engine_.scenes().activeIndex()));
    const glm::vec2 p = pointIn(*o, fraction);
    const TouchReach reach = TouchReach::at(*o, p);
    // Locked is let through here alone; the drag, slide, pinch and touch-down commands refuse it.
    if (!reach.reaches() && reach.verdict != TouchReach::Verdict::Locked)
        return fail(line, quoted(target) + " cannot be tapped: it is " + reach.why());
    const int id = nextPointer_++;
    fingerDown(id, p);
    // The touch spans at least this one frame, so the game can see the finger down before it
    // lifts. The frame after the lift lets it react before the script's next line.
    frame();
    if (holdSeconds > 0) runRealSeconds(holdSeconds);
    fingerUp(id);
    frame();
}

void ScenarioRunner::cmdTap(const Line& line) {
    double s = 0;
    // Without a time s stays 0, and the finger is down for the single frame that touch() always
    // runs.
    if (line.words.size() > 2) parseNumber(line.words[2], s);
    touch(line, line.words[1], {0.5f, 0.5f}, s);
}

void ScenarioRunner::cmdTapAt(const Line& line) {
    double fx = 0, fy = 0;
    parseNumber(line.words[2], fx);
    parseNumber(line.words[3], fy);
    touch(line, line.words[1], {static_cast<float>(fx), static_cast<float>(fy)}, 0);
}

void ScenarioRunner::cmdTouchDown(const Line& line) {
    const auto& w = line.words;
    long long n = 0;
    parseInt(w[1], n);
    const int finger = static_cast<int>(n);
    // Refused because overwriting the entry would lose the old pointer's id, and no later touch-up
    // could then name that finger.
    if (namedFingers_.count(finger)) return fail(line, "finger " + w[1] + " is already down");
    engine::SceneObject* o = needObject(line, w[2]);
    if (!o) return;
    glm::vec2 fraction{0.5f, 0.5f};
    // Five words means both fractions were given: the command, finger, object, x and y. Otherwise
    // the touch goes to the centre.
    if (w.size() == 5) {
        double fx = 0, fy = 0;
        parseNumber(w[3], fx);
        parseNumber(w[4], fy);
        fraction = {static_cast<float>(fx), static_cast<float>(fy)};
    }
    const glm::vec2 p = pointIn(*o, fraction);
    const TouchReach reach = TouchReach::at(*o, p);
    if (!reach.reaches()) return fail(line, "finger " + w[1] + " cannot touch " + quoted(w[2]) + ": it is " + reach.why());
    const int id = nextPointer_++;
    // The script's finger number is only a label. The pointer id comes from the shared counter, so
    // a tap made meanwhile gets a different one. The object's name is kept for touch-move to
    // measure against.
    namedFingers_[finger] = NamedFinger{id, w[2]};
    fingerDown(id, p);
    frame();
}

// Moves a finger that is down to a point of the object it went down on, in
// a straight line over the seconds given (one frame without).
void ScenarioRunner::cmdTouchMove(const Line& line) {
    const auto& w = line.words;
    long long n = 0;
    parseInt(w[1], n);
    auto it = namedFingers_.find(static_cast<int>(n));
    if (it == namedFingers_.end()) return fail(line, "finger " + w[1] + " is not down");
    // Found again by name, as the object may have moved or gone since the finger went down; the
    // fractions below apply to its present rectangle.
    engine::SceneObject* o = needObject(line, it->second.object);
    if (!o) return;
    double fx = 0, fy = 0, s = 0;
    parseNumber(w[2], fx);
    parseNumber(w[3], fy);
    if (w.size() > 4) parseNumber(w[4], s);
    const int id = it->second.pointer;
    const glm::vec2 from = fingers_[id];
    const glm::vec2 to = pointIn(*o, {static_cast<float>(fx), static_cast<float>(fy)});
    const int frames = s > 0 ? framesFor(s) : 1;
    for (int i = 1; i <= frames; ++i) {
        // Each point is worked out from the start, not added to the last, so rounding does not
        // build up. Over 3 frames the finger is at 1/3, 2/3 and then the whole way.
        fingerMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        frame();
    }
}

void ScenarioRunner::cmdTouchUp(const Line& line) {
    long long n = 0;
    parseInt(line.words[1], n);
    auto it = namedFingers_.find(static_cast<int>(n));
    if (it == namedFingers_.end()) return fail(line, "finger " + line.words[1] + " is not down");
    // Lifted before the name is erased, since the pointer id is read from that entry.
    fingerUp(it->second.pointer);
    namedFingers_.erase(it);
    frame();
}

void ScenarioRunner::cmdDrag(const Line& line) {
    const auto& w = line.words;
    double dx = 0, dy = 0, s = 0;
    parseNumber(w[2], dx);
    parseNumber(w[3], dy);
    parseNumber(w[4], s);
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    // The drag starts at the centre, and dx and dy are an offset in interface units, not fractions
    // of the object as in touch-move. Only the start is checked for reach; the finger may travel
    // off the object.
    const glm::vec2 from = engine::Ui::rectOf(*o).centre();
    const TouchReach reach = TouchReach::at(*o, from);
    if (!reach.reaches()) return fail(line, quoted(w[1]) + " cannot be dragged: it is " + reach.why());
    const int id = nextPointer_++;
    fingerDown(id, from);
    frame();
    const int n = framesFor(s);
    for (int i = 1; i <= n; ++i) {
        fingerMove(id, from + glm::vec2(dx, dy) * (static_cast<float>(i) / static_cast<float>(n)));
        frame();
    }
    fingerUp(id);
    frame();
}

// Down on the value the slider shows, along to the one wanted, up.
void ScenarioRunner::cmdSlide(const Line& line) {
    const auto& w = line.words;
    double value = 0;
    parseNumber(w[2], value);
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    auto* slider = o->get<engine::Slider>();
    if (!slider) return fail(line, quoted(w[1]) + " is not a slider");
    // Both ends are computed before the finger goes down, so the path stays fixed even if the
    // handle moves on the way.
    const glm::vec2 from = engine::Ui::sliderPoint(*o, slider->value());
    const glm::vec2 to = engine::Ui::sliderPoint(*o, static_cast<float>(value));
    const TouchReach reach = TouchReach::at(*o, from);
    if (!reach.reaches()) return fail(line, quoted(w[1]) + " cannot be slid: it is " + reach.why());
    const int id = nextPointer_++;
    fingerDown(id, from);
    frame();
    // Six frames whatever the distance, as the command takes no time of its own.
    const int n = 6;
    for (int i = 1; i <= n; ++i) {
        fingerMove(id, from + (to - from) * (static_cast<float>(i) / n));
        frame();
    }
    fingerUp(id);
    frame();
    // Judged by the slider's own value, not by where the finger stopped. A slider that ends more
    // than 0.001 from the value asked for fails the line.
    if (std::abs(slider->value() - static_cast<float>(value)) > 1e-3f)
        fail(line, "expected " + quoted(w[1]) + " at " + w[2] + " after the slide, saw " + std::to_string(slider->value()));
}

// Two fingers either side of the centre, moving apart (factor > 1) or
// together (factor < 1).
void ScenarioRunner::cmdPinch(const Line& line) {
    const auto& w = line.words;
    double factor = 1, s = 0;
    parseNumber(w[2], factor);
    parseNumber(w[3], s);
    // A factor of 0 or less is a mistake in the script, so it is reported as one and not as a
    // failed expectation of the game.
    if (factor <= 0) return scriptFault(line, "pinch takes a factor above 0");
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    const engine::Rect r = engine::Ui::rectOf(*o);
    const glm::vec2 c = r.centre();
    // Half the gap between the fingers. On a 400 by 200 object it starts at 30; a factor of 2 ends
    // at 60, while a factor of 10 would give 300 and is held to 192, which is 0.48 of the longer
    // side.
    const float start = 0.15f * std::min(r.w, r.h);
    const float end = std::min(start * static_cast<float>(factor), 0.48f * std::max(r.w, r.h));
    // Both starting points are tested before either finger goes down, so a refusal leaves no
    // finger on the screen.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 p = c + glm::vec2(side * start, 0);
        const TouchReach reach = TouchReach::at(*o, p);
        if (!reach.reaches()) return fail(line, quoted(w[1]) + " cannot be pinched: it is " + reach.why());
    }
    const int a = nextPointer_++, b = nextPointer_++;
    fingerDown(a, c - glm::vec2(start, 0));
    fingerDown(b, c + glm::vec2(start, 0));
    frame();
    const int n = framesFor(s);
    for (int i = 1; i <= n; ++i) {
        // Both fingers use the same distance from the centre, so their midpoint stays put and only
        // the gap changes.
        const float d = start + (end - start) * (static_cast<float>(i) / static_cast<float>(n));
        fingerMove(a, c - glm::vec2(d, 0));
        fingerMove(b, c + glm::vec2(d, 0));
        frame();
    }
    // Both fingers lift before the next frame, so no frame sees one of them left alone on the
    // object.
    fingerUp(a);
    fingerUp(b);
    frame();
}

void ScenarioRunner::cmdExpectReach(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    const TouchReach reach = TouchReach::atCentre(*o);
    // Two commands share this method. Under expect-tappable a further word turns the check round,
    // so that a touch must not reach the object.
    if (w[0] == "expect-tappable") {
        if (w.size() > 2) {
            if (reach.reaches()) fail(line, "expected " + quoted(w[1]) + " out of a finger's reach, but a touch reaches it");
        } else if (!reach.reaches()) {
            fail(line, "expected " + quoted(w[1]) + " tappable, but it is " + reach.why());
        }
        return;
    }
    if (reach.reaches()) return fail(line, "expected " + quoted(w[1]) + " covered, but a touch reaches it");
    if (reach.verdict != TouchReach::Verdict::Covered)
        return fail(line, "expected " + quoted(w[1]) + " covered, but it is " + reach.why());
    if (w.size() > 2) {
        // The cover is read only once the verdict is known to be Covered; the other verdicts have
        // returned above.
        const std::string path = reach.cover->path();
        // The cover may be given by name, by full path or by the end of its path. "Popup/Close"
        // fits "Canvas/Popup/Close", but "up/Close" does not, because a slash must come just
        // before the part. The size test keeps the subtraction from wrapping.
        const bool named = reach.cover->name() == w[2] || path == w[2] ||
                           (path.size() > w[2].size() && path.compare(path.size() - w[2].size() - 1, std::string::npos, "/" + w[2]) == 0);
        if (!named) fail(line, "expected " + quoted(w[1]) + " covered by " + quoted(w[2]) + ", saw it covered by " + quoted(path));
    }
}

} // namespace runner
