// The scenario runner's view of the world: the car, the camera, sounds,
// addresses and ads through the plugged-in World; images, buttons and
// material colours of objects; the network; and the state dump.

#include "runner/RunnerCommand.h"
#include "runner/ScenarioRunner.h"
#include "runner/World.h"

#include "engine/loop/Engine.h"
#include "engine/core/Notices.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "platform/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

namespace runner {
namespace {

// These names must agree with the chain in readoutMismatch. One added here but not there would
// pass the line check and then be read as the heading, the chain's last branch.
const std::vector<std::string> kCarNumbers = {"x", "y", "z", "speed", "heading", "hits",
                                             "sensor-front", "sensor-rear", "beep", "guide-end"};
// The same bond holds for the words: readoutMismatch reads one it does not name as frozen.
const std::vector<std::string> kCarWords = {"gear", "scheme", "frozen", "guides", "paint", "wheels"};
// The follow camera's settings, and the camera drawing the frame.
const std::vector<std::string> kFollowFields = {"height", "distance", "follow-pitch"};
// The pitch here belongs to the camera drawing the frame; the follow camera's own setting goes by
// follow-pitch, so the two cannot be confused.
const std::vector<std::string> kViewNumbers = {"x", "y", "z", "yaw", "pitch"};
const std::vector<std::string> kOps = {"<", "<=", "=", "!=", ">=", ">"};

bool has(const std::vector<std::string>& list, const std::string& w) { return std::find(list.begin(), list.end(), w) != list.end(); }

// Angles read on a circle: the seen angle is taken as the turn nearest the
// wanted one, so 359.5 = 0 and 0 < 10 hold, and 350 < 10 too (ten degrees
// the other way round).
double nearestTurn(double seen, double want) {
    // fmod keeps the sign, so d lies between -360 and 360 and one correction brings it above -180
    // and up to 180. Seen 350 and wanted 10 give 340, then -20, and the answer is -10. An exactly
    // opposite angle counts as 180 ahead.
    double d = std::fmod(seen - want, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return want + d;
}

bool compare(double seen, const std::string& op, double want) {
    // Equality allows for the float readouts' rounding.
    const bool eq = std::abs(seen - want) <= 1e-3 * std::max(1.0, std::abs(want));
    // The allowance is 0.001 up to a wanted value of 1 and grows with it beyond: for 200 it is
    // 0.2. The strict comparisons ignore it, so 200.1 is both = 200 and > 200.
    if (op == "=") return eq;
    if (op == "!=") return !eq;
    if (op == "<") return seen < want;
    if (op == "<=") return seen <= want || eq;
    if (op == ">") return seen > want;
    // What remains is >=. Any unlisted operator would end up here too, so the line checks have to
    // refuse those first.
    return seen >= want || eq;
}

std::string number(double v) { return formatNumber(v); }

// A button decides when the object also has a slider. An object with neither counts as not
// interactable.
bool interactable(const engine::SceneObject& o) {
    if (auto* b = o.get<engine::Button>()) return b->interactable && b->enabled();
    if (auto* s = o.get<engine::Slider>()) return s->interactable && s->enabled();
    return false;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

// Answers "" for a sound line, else the complaint. It reads four words without counting them, so
// the number of words must be settled first. readoutMismatch relies on this check, as it does not
// look at whether its number parsed.
std::string checkReadoutLine(const std::vector<std::string>& w) {
    if (!has(kOps, w[2])) return "\"" + w[2] + "\" is not a comparison (< <= = != >= >)";
    double d = 0;
    if (w[0] == "expect-camera") {
        // The drawing camera's object is a path, which has no order, so only equality makes sense
        // for it.
        if (w[1] == "object") return w[2] == "=" || w[2] == "!=" ? "" : "object is compared with = or != only";
        if (!has(kFollowFields, w[1]) && !has(kViewNumbers, w[1]))
            return "the camera has no field \"" + w[1] + "\" (x y z yaw pitch object height distance follow-pitch)";
        return parseNumber(w[3], d) ? "" : w[1] + " is compared with a number, not \"" + w[3] + "\"";
    }
    // Only the field and the operator are checked. A misspelt value passes, and then simply never
    // equals what the car reports.
    if (has(kCarWords, w[1])) return w[2] == "=" || w[2] == "!=" ? "" : w[1] + " is compared with = or != only";
    if (!has(kCarNumbers, w[1])) return "the car has no field \"" + w[1] + "\" (x y z speed heading gear scheme frozen hits sensor-front sensor-rear beep guides guide-end paint wheels)";
    return parseNumber(w[3], d) ? "" : w[1] + " is compared with a number, not \"" + w[3] + "\"";
}

// Looks at the operator alone; the number after it is not examined here.
std::string checkViewLine(const std::vector<std::string>& w) {
    return has(kOps, w[2]) ? "" : "\"" + w[2] + "\" is not a comparison (< <= = != >= >)";
}

// A run without a world is reported as a fault of the script, not as a failed expectation. Callers
// must return on false, since they use world_ unguarded afterwards.
bool ScenarioRunner::needWorld(const Line& line) {
    if (world_) return true;
    scriptFault(line, line.words[0] + " needs the game world, which this run has not plugged in");
    return false;
}

void ScenarioRunner::cmdNetwork(const Line& line) {
    if (!needWorld(line)) return;
    std::string error;
    if (!world_->setNetwork(line.words[1], error)) return scriptFault(line, error);
    // One frame runs so that the game can notice the changed network before the next line is
    // judged.
    frame();
}

// Answers "" when the comparison holds, else the full explanation. It reports nothing itself,
// which lets wait-until-car call it on each poll and fail only once at the end.
std::string ScenarioRunner::readoutMismatch(const Line& line) {
    const auto& w = line.words;
    const bool camera = w[0] == "expect-camera";
    const std::string& field = w[1];
    const std::string& op = w[2];
    const std::string expected = "expected the " + std::string(camera ? "camera's " : "car's ") + field + " " + op + " " + w[3];
    // Used by the number fields only; the word fields and the camera's object compare w[3] as
    // text.
    double want = 0;
    parseNumber(w[3], want);
    // The follow camera's settings and the drawn view come from separate readouts, and either may
    // be absent by itself. Each therefore has its own message.
    if (camera && has(kFollowFields, field)) {
        const auto cam = world_->camera();
        if (!cam) return expected + ", but no follow camera is in play";
        const double seen = field == "height" ? cam->height : field == "distance" ? cam->distance : cam->pitch;
        return compare(seen, op, want) ? "" : expected + ", saw " + number(seen);
    }
    if (camera) {
        const auto view = world_->view();
        if (!view) return expected + ", but no camera is drawing";
        if (field == "object") {
            const std::string& path = view->object;
            // Matches the whole path or its end after a slash: "Rig/Cam" fits "Level/Rig/Cam",
            // while "ig/Cam" does not.
            const bool named = path == w[3] || (path.size() > w[3].size() && path.compare(path.size() - w[3].size() - 1, std::string::npos, "/" + w[3]) == 0);
            // With = the line holds when the names match, with != when they do not; comparing the
            // two truths covers both.
            return named == (op == "=") ? "" : expected + ", saw " + quoted(path);
        }
        // Only yaw is taken round the circle; pitch is compared as it stands.
        const double seen = field == "x" ? view->position.x : field == "y" ? view->position.y : field == "z" ? view->position.z
                          : field == "yaw" ? nearestTurn(view->yawDegrees, want) : view->pitchDegrees;
        // The message gives the yaw as the world reports it. A yaw of 350 checked against 10 is
        // compared as -10, but shown as 350.
        const double shown = field == "yaw" ? view->yawDegrees : seen;
        return compare(seen, op, want) ? "" : expected + ", saw " + number(shown) + " (" + quoted(view->object) + ")";
    }
    const auto car = world_->car();
    if (!car) return expected + ", but no car is in play";
    if (has(kCarWords, field)) {
        // frozen is the one field that is not text already, so it is turned into "yes" or "no",
        // the words a script has to use.
        const std::string seen = field == "gear"     ? car->gear
                                 : field == "scheme" ? car->scheme
                                 : field == "guides" ? car->guides
                                 : field == "paint"  ? car->paint
                                 : field == "wheels" ? car->wheels
                                                     : (car->frozen ? "yes" : "no");
        return (seen == w[3]) == (op == "=") ? "" : expected + ", saw " + seen;
    }
    // Hits and the sensor readouts become doubles here, so one comparison serves all the number
    // fields. The heading is the last branch and is taken round the circle like the yaw.
    const double seen = field == "x"       ? car->position.x
                        : field == "y"     ? car->position.y
                        : field == "z"     ? car->position.z
                        : field == "speed" ? car->speedKmh
                        : field == "hits"  ? car->hits
                        : field == "sensor-front" ? car->sensorFront
                        : field == "sensor-rear"  ? car->sensorRear
                        : field == "beep"         ? car->beep
                        : field == "guide-end"    ? car->guideEnd
                                           : nearestTurn(car->headingDegrees, want);
    const double shown = field == "heading" ? car->headingDegrees : seen;
    return compare(seen, op, want) ? "" : expected + ", saw " + number(shown);
}

void ScenarioRunner::cmdExpectCar(const Line& line) {
    if (!needWorld(line)) return;
    if (const std::string why = readoutMismatch(line); !why.empty()) fail(line, why);
}

// wait-until-car FIELD OP VALUE [SECONDS]: as expect-car, until it holds.
void ScenarioRunner::cmdWaitUntilCar(const Line& line) {
    if (!needWorld(line)) return;
    const auto& w = line.words;
    // Ten seconds unless a fifth word gives another time.
    double s = 10;
    if (w.size() > 4) parseNumber(w[4], s);
    // The same words as expect-car, without the time.
    const Line check{line.source, line.number, {"expect-car", w[1], w[2], w[3]}};
    std::string why;
    // why is rewritten on each poll, so on a timeout the message tells what was seen last, not
    // what was seen first.
    if (!waitFor(s, [&] { return (why = readoutMismatch(check)).empty(); }))
        fail(line, why + " (waited " + number(s) + " s)");
}

void ScenarioRunner::cmdAdEvent(const Line& line) {
    if (!needWorld(line)) return;
    std::string error;
    // An event the world refuses fails the line as an expectation would, unlike a refused network
    // state, which counts as a script fault. After an accepted one a frame runs so the game can
    // respond.
    if (!world_->adEvent(line.words[1], line.words[2], error)) return fail(line, "ad-event " + line.words[1] + " " + line.words[2] + ": " + error);
    frame();
}

void ScenarioRunner::cmdExpectRecord(const Line& line) {
    if (!needWorld(line)) return;
    const auto& w = line.words;
    // Anything but the first two command names reads the ad calls. An entry counts only when it
    // equals the word entirely; a part of it is not enough.
    const auto list = w[0] == "expect-sound" ? world_->soundsStarted() : w[0] == "expect-opened" ? world_->addressesOpened() : world_->adCalls();
    const auto count = std::count(list.begin(), list.end(), w[1]);
    auto seen = [&] {
        std::string s;
        for (const auto& e : list) s += (s.empty() ? "" : ", ") + e;
        return s.empty() ? std::string("none") : s;
    };
    const char* what = w[0] == "expect-sound" ? "the sound " : w[0] == "expect-opened" ? "the address " : "the ad call ";
    // With a number the count must be exact, so 0 asserts that it did not happen. Without one, a
    // single occurrence or more will do.
    if (w.size() > 2) {
        long long n = 0;
        parseInt(w[2], n);
        if (count != n)
            fail(line, "expected " + std::string(what) + quoted(w[1]) + " " + w[2] + " times, saw it " + std::to_string(count) +
                           " times (" + seen() + ")");
    } else if (count == 0) {
        fail(line, "expected " + std::string(what) + quoted(w[1]) + ", saw " + seen());
    }
}

void ScenarioRunner::cmdExpectImage(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    auto* img = o->get<engine::Image>();
    if (!img) return fail(line, quoted(w[1]) + " has no image");
    const bool want = w[0] == "expect-image-shown";
    // Both are needed: an enabled image on an inactive object, or beneath an inactive parent,
    // counts as hidden.
    const bool shown = img->enabled() && o->activeInHierarchy();
    if (shown != want) fail(line, "expected the image of " + quoted(w[1]) + (want ? " shown" : " hidden") + ", saw it " + (shown ? "shown" : "hidden"));
}

void ScenarioRunner::cmdExpectInteractable(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    if (!o->get<engine::Button>() && !o->get<engine::Slider>()) return fail(line, quoted(w[1]) + " is neither a button nor a slider");
    // Leaving out the last word means yes; any word other than "yes" asks for a locked control.
    const bool want = w.size() < 3 || w[2] == "yes";
    if (interactable(*o) != want) fail(line, "expected " + quoted(w[1]) + (want ? " interactable, saw it locked" : " locked, saw it interactable"));
}

void ScenarioRunner::cmdExpectColour(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    engine::Color c;
    // The first source found decides: a mesh's material, then an image, then a text. A mesh
    // without a material does not end the search, so its object's image or text can still supply
    // the colour.
    if (auto* mesh = o->get<engine::MeshRenderer>(); mesh && mesh->material) c = mesh->material->color;
    else if (auto* img = o->get<engine::Image>()) c = img->color;
    else if (auto* text = o->get<engine::Text>()) c = text->color;
    else return fail(line, quoted(w[1]) + " has no material, image or text to have a colour");
    // Alpha stays 1 when the line gives only red, green and blue. The array has room for four
    // numbers, so a line must not carry more than six words.
    double want[4] = {0, 0, 0, 1};
    for (std::size_t i = 2; i < w.size(); ++i) parseNumber(w[i], want[i - 2]);
    const float seen[4] = {c.r, c.g, c.b, c.a};
    bool same = true;
    // Each channel may be off by 0.02, about five steps of a 0 to 255 scale, which absorbs the
    // rounding of colours stored as bytes.
    for (int i = 0; i < 4; ++i) same = same && std::abs(seen[i] - want[i]) <= 0.02;
    if (!same)
        fail(line, "expected the colour of " + quoted(w[1]) + " " + number(want[0]) + " " + number(want[1]) + " " + number(want[2]) + " " +
                       number(want[3]) + ", saw " + number(c.r) + " " + number(c.g) + " " + number(c.b) + " " + number(c.a));
}

void ScenarioRunner::cmdExpectView(const Line& line) {
    const auto& w = line.words;
    engine::SceneObject* o = needObject(line, w[1]);
    if (!o) return;
    const auto* cam = o->get<engine::Camera>();
    if (!cam) return fail(line, quoted(w[1]) + " has no camera");
    double want = 0;
    parseNumber(w[3], want);
    // The number's meaning follows the camera's mode: the orthographic size for a flat view, the
    // field of view otherwise. Switching modes changes what a line compares.
    const double seen = cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
    if (!compare(seen, w[2], want)) fail(line, "expected the view of " + quoted(w[1]) + " " + w[2] + " " + w[3] + ", saw " + number(seen));
}

// Gathers the whole state into one JSON object. It runs no frame, so taking a dump does not move
// the game on.
void ScenarioRunner::cmdDump(const Line& line) {
    nlohmann::json j;
    j["scene"] = engine_.scenes().activeIndex();
    j["gameTime"] = engine::Time::time();
    j["realTime"] = engine::Time::realtimeSinceStartup();
    j["timeScale"] = engine::Time::timeScale();
    j["frame"] = engine::Time::frameCount();
    nlohmann::json keys = nlohmann::json::object();
    // Without a store "keys" is still written, as an empty object. Only the keys in dumpKeys_ are
    // read, and one that was never written shows as 0.
    if (store_)
        for (const auto& k : dumpKeys_) keys[k] = store_->readInt(k);
    j["keys"] = keys;
    nlohmann::json shown = nlohmann::json::array();
    for (const auto& e : engine::Ui::shownElements()) {
        nlohmann::json item;
        item["path"] = e.object->path();
        item["rect"] = {e.rect.x, e.rect.y, e.rect.w, e.rect.h};
        if (auto* t = e.object->get<engine::Text>()) item["text"] = t->text;
        // Several fields are written only when they apply, so a reader must allow for their
        // absence: a missing alpha means the element is not see-through.
        if (e.alpha < 1) item["alpha"] = e.alpha;
        if (auto* img = e.object->get<engine::Image>()) item["image"] = img->enabled() ? "shown" : "hidden";
        if (e.object->get<engine::Button>() || e.object->get<engine::Slider>()) item["interactable"] = interactable(*e.object);
        if (auto* s = e.object->get<engine::Slider>()) item["value"] = s->value();
        shown.push_back(item);
    }
    j["shown"] = shown;
    j["notices"] = engine::Notices::all();
    // Without a world this whole section is left out. With one, car, camera and view appear only
    // while they exist, but quit, sounds, opened and ads are written regardless.
    if (world_) {
        if (const auto car = world_->car()) {
            j["car"] = {{"position", {car->position.x, car->position.y, car->position.z}},
                        {"speedKmh", car->speedKmh},
                        {"heading", car->headingDegrees},
                        {"gear", car->gear},
                        {"scheme", car->scheme},
                        {"frozen", car->frozen},
                        {"hits", car->hits},
                        {"sensorFront", car->sensorFront},
                        {"sensorRear", car->sensorRear},
                        {"beep", car->beep},
                        {"guides", car->guides},
                        {"guideEnd", car->guideEnd},
                        {"paint", car->paint},
                        {"wheels", car->wheels}};
        }
        if (const auto cam = world_->camera()) j["camera"] = {{"height", cam->height}, {"distance", cam->distance}, {"pitch", cam->pitch}};
        if (const auto view = world_->view())
            j["view"] = {{"object", view->object},
                         {"position", {view->position.x, view->position.y, view->position.z}},
                         {"yaw", view->yawDegrees},
                         {"pitch", view->pitchDegrees}};
        j["quit"] = world_->quitAsked();
        j["sounds"] = world_->soundsStarted();
        j["opened"] = world_->addressesOpened();
        j["ads"] = world_->adCalls();
    }
    // Texts from damaged files may hold bytes that are not UTF-8: each such
    // byte becomes U+FFFD, so the dump is always valid JSON.
    const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A second word names the file to write, replacing what it held; otherwise the dump goes to
    // the runner's own output.
    if (line.words.size() == 2) {
        std::ofstream f(line.words[1]);
        f << text << "\n";
        if (!f) fail(line, "cannot write the dump to " + line.words[1]);
    } else {
        out_ << text << "\n";
    }
}

} // namespace runner
