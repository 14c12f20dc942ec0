// baypark_levelrun [--novice SEEDS] N...: drives each level with the autopilot in the real
// gameplay scene (Bullet car, real props, the fingers on the touch
// controls, a 60 Hz manual clock) and prints one JSON line per level with
// what the run measured:
//
//   number, parked, failed, stuck (the autopilot's reason), seconds (game
//   time to the bay), driven (metres the car travelled), reverse (metres of
//   them backwards), shifts (gear changes the car made), hits, and
//   clearance: the least gap in metres between the car's body and any
//   solid collider that stands within the body's height band while the car
//   drove, with the collider's object and where the car was.
//
// With --novice SEEDS (FIRST-LAST or a comma list), each level is driven
// once by the novice of each seed instead (a new player's hands, see
// content/gameplay/AutopilotNovice.h), one line per run with its "seed";
// a run the novice does not park is a result, not an error.
//
// tools/difficulty.py runs it for every level and turns the lines into the
// difficulty table (docs/levels.md).

#include "content/gameplay/Autopilot.h"
#include "content/gameplay/GameplayScene.h"
#include "content/cars/CarBody.h"
#include "content/cars/CarCatalog.h"
#include "content/menu/MenuBuild.h"
#include "drive/DriverInput.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/loop/ManualClock.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "game/boot/Sound.h"
#include "game/gameplay/GameManager.h"
#include "game/record/LevelNumbering.h"
#include "game/gameplay/RunStatics.h"
#include "platform/Services.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/store/MemoryStore.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A footprint on the ground: an oriented rectangle (or a circle), and the
// height band it stands in.
struct Footprint {
    // World x and z: the y of these two-dimensional vectors is the world's z throughout.
    glm::vec2 centre{0.0f};
    glm::vec2 axisX{1, 0}, axisZ{0, 1}; // unit axes
    glm::vec2 half{0.0f};               // half extents along them
    float radius = -1;                  // >= 0: a circle
    float bottom = 0, top = 0;
    std::array<glm::vec2, 4> corners() const {
        // The corners go round the outline, (+,+), (-,+), (-,-), (+,-), so neighbours in the array
        // share a side. gap() builds the sides from i and (i + 1) % 4 and would measure diagonals
        // in another order.
        return {centre + axisX * half.x + axisZ * half.y, centre - axisX * half.x + axisZ * half.y,
                centre - axisX * half.x - axisZ * half.y, centre + axisX * half.x - axisZ * half.y};
    }
};

// Projects a collider onto the ground. The columns of its world matrix are its axes with the scale
// still in them: their directions give the rectangle's axes and their lengths the extents.
Footprint footprintOf(const engine::Collider& c) {
    const glm::mat4 m = c.object().transform().worldMatrix();
    const glm::vec3 size = c.shapeSize();
    const glm::vec3 centre = glm::vec3(m * glm::vec4(c.centre(), 1.0f));
    const glm::vec3 ax = glm::vec3(m[0]), ay = glm::vec3(m[1]), az = glm::vec3(m[2]);
    Footprint f;
    f.centre = {centre.x, centre.z};
    // A size of 2 under a world scale of 1.5 gives a half extent of 1.5.
    const float sx = glm::length(ax) * size.x * 0.5f, sy = glm::length(ay) * size.y * 0.5f,
                sz = glm::length(az) * size.z * 0.5f;
    const glm::vec2 fx(ax.x, ax.z), fz(az.x, az.z);
    // An axis that points straight up has no length on the ground, and normalising it would divide
    // by zero. The z axis then falls back to the perpendicular of the x axis, so the rectangle
    // keeps two usable directions.
    f.axisX = glm::length(fx) > 1e-6f ? glm::normalize(fx) : glm::vec2(1, 0);
    f.axisZ = glm::length(fz) > 1e-6f ? glm::normalize(fz) : glm::vec2(-f.axisX.y, f.axisX.x);
    f.half = {sx, sz};
    // An uneven scale takes the larger half extent. The rectangle's half sizes stay filled in too,
    // and the distance cut in driveLevel() uses them.
    if (c.shape() == engine::Collider::Shape::Cylinder) f.radius = std::max(sx, sz);
    f.bottom = centre.y - sy;
    f.top = centre.y + sy;
    return f;
}

// Distance from a point to a segment: t is where the point projects onto it, held to the ends.
// From (0,0) to (4,0), the point (6,0) has t = 1.5, held to 1, and lies 2 away.
float pointSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The floor of 1e-9 keeps a side of no length from dividing by zero; t is then 0 and the
    // distance is to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Distance from a point to a rectangle (0 inside).
float pointRect(glm::vec2 p, const Footprint& r) {
    const glm::vec2 d = p - r.centre;
    // In the rectangle's own axes the absolute value folds the four quadrants into one. With half
    // sizes (1, 2), the local point (-4, 1) is (3, 0) outside, so 3 away.
    const glm::vec2 local(glm::dot(d, r.axisX), glm::dot(d, r.axisZ));
    const glm::vec2 out = glm::max(glm::abs(local) - r.half, glm::vec2(0.0f));
    return glm::length(out);
}

// Separating axis test: two rectangles are apart exactly when their shadows on one of their four
// side directions don't overlap. Shadows that just touch do not count as apart, which gap() turns
// into 0.
bool separated(const Footprint& a, const Footprint& b) {
    const auto ca = a.corners(), cb = b.corners();
    for (const glm::vec2 axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
        float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
        for (auto p : ca) minA = std::min(minA, glm::dot(p, axis)), maxA = std::max(maxA, glm::dot(p, axis));
        for (auto p : cb) minB = std::min(minB, glm::dot(p, axis)), maxB = std::max(maxB, glm::dot(p, axis));
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

// The gap between the car's rectangle and an obstacle's footprint.
float gap(const Footprint& car, const Footprint& o) {
    // A circle needs its centre alone: 1.5 from the car's rectangle with a radius of 0.3 leaves a
    // gap of 1.2.
    if (o.radius >= 0) return std::max(0.0f, pointRect(o.centre, car) - o.radius);
    // Overlap has to be settled first, since the corner distances below can be above zero for
    // rectangles that cross.
    if (!separated(car, o)) return 0.0f;
    float best = 1e9f;
    const auto ca = car.corners(), co = o.corners();
    // Between two separate rectangles the shortest line has a corner at one end at least, so the
    // corners of both are measured against the sides of the other. One direction alone would miss
    // a car's flat side facing an obstacle's corner.
    for (int i = 0; i < 4; ++i) {
        for (auto p : ca) best = std::min(best, pointSegment(p, co[i], co[(i + 1) % 4]));
        for (auto p : co) best = std::min(best, pointSegment(p, ca[i], ca[(i + 1) % 4]));
    }
    return best;
}

// True for the car itself as well as for what hangs below it, so the car's own colliders are not
// taken for obstacles.
bool underCar(const engine::SceneObject* o, const engine::SceneObject* car) {
    for (; o; o = o->parent())
        if (o == car) return true;
    return false;
}

std::string pathOf(const engine::SceneObject& o) {
    std::string p = o.name();
    for (auto* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        // Control characters are dropped, which keeps the JSON on one line. The cast matters where
        // char is signed: bytes of UTF-8 text would be negative there and be dropped too.
        if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
    }
    return out + "\"";
}

struct Run {
    bool parked = false, failed = false;
    // Stays empty for a run that parked or crashed without the pilot reporting Stuck.
    std::string stuck;
    double seconds = 0, driven = 0, reverse = 0;
    double waited = 0; // standing for a gap in the traffic
    int shifts = 0, hits = 0;
    // 1e9 means nothing was measured; main() prints that as -1.
    float clearance = 1e9f;
    std::string nearest;
    glm::vec2 nearestAt{0.0f};
};

// Plays one level from a clean start and returns its measurements. Without a seed the autopilot
// drives; with one, the novice of that seed does.
Run driveLevel(int level, std::optional<std::uint32_t> novice) {
    // These calls work on state that outlives a run, and main() comes here many times in one
    // process. Without them a finished level's outcome or held finger could carry over into the
    // next.
    engine::Ui::reset();
    game::resetRunStatics();
    drive::DriverInput::reset();
    engine::Input::reset();
    engine::Notices::clear();
    const game::BandCounts bands = content::menu::applyShippedLevelBands();

    sdk::MemoryStore store;
    sdk::RecordingAnalytics analytics;
    // Services is given the addresses of two locals. The inner block therefore ends the engine
    // before they go, and Services::reset() runs before the return.
    platform::Services::setStore(&store);
    platform::Services::setAnalytics(&analytics);
    // The player's saved state has to be in the store before loadNow() builds the scene.
    store.writeInt("GAMESTART", 1);
    store.writeInt("sound", 0);
    store.writeInt("sfx", 0);
    store.writeInt("CONTROLS", 0);
    store.writeInt("Coins", 100);
    // The level plays in its own mode's scenery, as the menu leaves it.
    const int mode = game::modeOfLevel(bands, level);
    // A level that belongs to no mode plays as mode 1.
    store.writeInt("Mode", mode > 0 ? mode : 1);
    store.writeInt("CurrentPlayer", 0);
    store.writeInt("LEVELNUMBER", level);

    Run run;
    {
        auto engine = std::make_unique<engine::Engine>();
        // The clock refers to the engine, so it is declared after it and destroyed before it.
        auto clock = std::make_unique<engine::ManualClock>(*engine);
        // The number 2 must match the one given to loadNow() below.
        engine->scenes().registerScene(2, "gameplay", [novice](engine::Scene& s) {
            auto& keeper = s.create("MusicKeeper");
            auto& music = keeper.add<engine::AudioSource>();
            music.clip = "music";
            music.music = true;
            keeper.add<game::Sound>().audio = keeper;
            if (novice) content::buildGameplaySceneWithNovice(s, *novice);
            else content::buildGameplaySceneWithAutopilot(s);
        });
        engine->scenes().loadNow(2);
        engine::Scene& scene = engine->activeScene();
        engine::SceneObject* pilotObject = scene.find("Autopilot");
        auto* pilot = pilotObject ? pilotObject->get<content::Autopilot>() : nullptr;
        if (!pilot) {
            run.stuck = "no autopilot in the scene";
        } else {
            glm::vec2 last{0.0f};
            bool have = false;
            int gear = 0;
            bool gearKnown = false;
            std::vector<engine::Collider*> solids;
            // The end condition also does the measuring: it returns true to stop, and on other
            // calls adds one frame to the run. The last argument bounds a run that reaches no
            // outcome.
            clock->runUntil(
                [&] {
                    if (game::Complete::COMPLETE || game::Crash::FAIL ||
                        pilot->state() == content::Autopilot::State::Stuck)
                        return true;
                    auto* gm = game::GameManager::instance.tryGet();
                    engine::SceneObject* car = gm ? gm->Player.tryGet() : nullptr;
                    if (!car || !car->activeInHierarchy()) return false;
                    // A wait for traffic adds nothing to seconds, distance or clearance; its time
                    // comes from waitedSeconds() instead. The position in last is kept, so the
                    // next measured step starts where the car stood.
                    if (pilot->state() == content::Autopilot::State::Waiting) return false;
                    run.seconds += 1.0 / 60.0;
                    const glm::vec3 p3 = car->transform().position();
                    const glm::vec2 p(p3.x, p3.z);
                    // The first frame has no earlier position; without this check the way from the
                    // world's origin to the start would count as driven.
                    if (have) {
                        const float step = glm::length(p - last);
                        run.driven += step;
                        // The third matrix column is the car's z axis, taken as forward. A step
                        // against it counts as reverse: facing +z, a step of (0, -0.05) adds 0.05
                        // to both driven and reverse.
                        const glm::vec3 f = glm::vec3(car->transform().worldMatrix()[2]);
                        if (glm::dot(glm::vec2(f.x, f.z), p - last) < 0) run.reverse += step;
                    }
                    last = p;
                    have = true;
                    if (auto* slider = gm->gearSlider.tryGet()) {
                        // The slider can stand between gears, so its value is rounded: 0.6 reads
                        // as gear 1. The first reading just sets the starting gear and is no
                        // shift.
                        const int g = static_cast<int>(std::lround(slider->value()));
                        if (gearKnown && g != gear) ++run.shifts;
                        gear = g;
                        gearKnown = true;
                    }
                    // The car's lower body, and what stands in its height band.
                    engine::SceneObject* chassis = car->find("Chassis");
                    // From here on the code is about clearance alone; distance, time and shifts
                    // are already counted for this frame.
                    if (!chassis) return false;
                    const auto* box = chassis->get<engine::BoxCollider>();
                    if (!box) return false;
                    const Footprint body = footprintOf(*box);
                    // The cabin raises the top of the height band but leaves the outline alone,
                    // which stays the chassis rectangle.
                    float roof = body.top;
                    if (auto* cabin = car->find("Cabin"))
                        if (auto* cb = cabin->get<engine::BoxCollider>()) roof = footprintOf(*cb).top;
                    // Gathered once, when the car is first measured, and the pointers are kept for
                    // the rest of the run, so the scene must keep these objects alive. Triggers
                    // and the car's own parts are left out.
                    if (solids.empty()) {
                        for (const auto& o : scene.objects())
                            for (auto* c : o->getAll<engine::Collider>())
                                if (!c->isTrigger() && !underCar(o.get(), car)) solids.push_back(c);
                    }
                    for (auto* c : solids) {
                        // Objects can be switched off or leave the physics world during a run, so
                        // this is asked again on each frame.
                        if (!c->isActiveAndEnabled() || !c->inWorld()) continue;
                        const Footprint f = footprintOf(*c);
                        // Skips what the body passes over or under. With the body's underside at
                        // 0.20, a kerb 0.15 high is below the 0.22 limit and is ignored, as the
                        // ground is.
                        if (f.top <= body.bottom + 0.02f || f.bottom >= roof) continue;
                        // A cheap cut before the exact gap: the centre distance less the
                        // obstacle's reach. With half sizes (3, 4) the reach is 5, so an obstacle
                        // 12 m off counts as 7 and is measured, while one 14 m off counts as 9 and
                        // is skipped.
                        if (glm::length(f.centre - body.centre) - glm::length(f.half) - std::max(f.radius, 0.0f) > 8.0f)
                            continue;
                        const float g = gap(body, f);
                        // Strictly less, so on equal gaps the first collider and place found are
                        // kept.
                        if (g < run.clearance) {
                            run.clearance = g;
                            run.nearest = pathOf(c->object());
                            run.nearestAt = p;
                        }
                    }
                    return false;
                },
                300.0);
            // The results are read inside this block because the pilot belongs to the scene, which
            // goes with the engine.
            run.parked = game::Complete::COMPLETE;
            run.failed = game::Crash::FAIL;
            run.hits = game::Crash::failIndex;
            run.waited = pilot->waitedSeconds();
            if (pilot->state() == content::Autopilot::State::Stuck) run.stuck = pilot->stuckReason();
            else if (!run.parked && !run.failed) run.stuck = "did not end: " + pilot->describe();
        }
    }
    platform::Services::reset();
    return run;
}

// The whole text must be a number: "12x", "+3", "" and values too big for an int are refused. "-3"
// is accepted, so callers check the range themselves.
bool wholeNumber(const std::string& a, int& n) {
    auto r = std::from_chars(a.data(), a.data() + a.size(), n);
    return r.ec == std::errc() && r.ptr == a.data() + a.size();
}

// "3", "1-20" or "1,4,9" (and mixes of them): the seeds in order.
bool parseSeeds(const std::string& text, std::vector<std::uint32_t>& out) {
    std::size_t at = 0;
    while (at <= text.size()) {
        // Without another comma this is the text's size, which moves at past the end and stops the
        // loop. After "1," one more pass sees an empty part and refuses the text.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        // A leading minus is taken as a range with an empty start, so "-5" is refused.
        const std::size_t dash = part.find('-');
        int first = 0, last = 0;
        if (dash == std::string::npos) {
            if (!wholeNumber(part, first)) return false;
            last = first;
        } else if (!wholeNumber(part.substr(0, dash), first) || !wholeNumber(part.substr(dash + 1), last)) {
            return false;
        }
        // first is known to be non-negative and not above last when the subtraction runs, so it
        // can't overflow. "5-5" is one seed, and a range holds 10001 at most.
        if (first < 0 || last < first || last - first > 10000) return false;
        for (int s = first; s <= last; ++s) out.push_back(static_cast<std::uint32_t>(s));
        at = comma + 1;
    }
    return !out.empty();
}

} // namespace

// Checks the whole command line before driving, so a bad argument ends with 2 and no output. After
// that the result is 1 if an autopilot run did not park, else 0.
int main(int argc, char** argv) {
    const char* usage = "usage: baypark_levelrun [--novice SEEDS] N...\n";
    std::vector<std::uint32_t> seeds;
    int i = 1;
    if (i < argc && std::string(argv[i]) == "--novice") {
        if (i + 1 >= argc || !parseSeeds(argv[i + 1], seeds)) {
            std::cerr << "baypark_levelrun: --novice takes seeds (\"1-20\" or \"1,2,5\")"
                      << (i + 1 < argc ? std::string(", not \"") + argv[i + 1] + "\"" : std::string()) << "\n";
            return 2;
        }
        i += 2;
    }
    if (i >= argc) {
        std::cerr << usage;
        return 2;
    }
    std::vector<int> levels;
    for (; i < argc; ++i) {
        int n = 0;
        if (!wholeNumber(argv[i], n) || n < 1) {
            std::cerr << "baypark_levelrun: \"" << argv[i] << "\" is not a level number\n";
            return 2;
        }
        levels.push_back(n);
    }
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    // Index 0 goes with the CurrentPlayer of 0 that driveLevel() stores; the printed width and
    // length are of this car.
    const content::CarInfo& car = content::CarCatalog::shipped().at(0);
    const content::CarDimensions d = content::carDimensions(car);
    std::vector<std::optional<std::uint32_t>> drivers;
    // One empty entry stands for the plain autopilot, so the loop below serves both kinds of run.
    if (seeds.empty()) drivers.emplace_back();
    for (auto s : seeds) drivers.emplace_back(s);
    int failures = 0;
    for (const int n : levels) {
        for (const auto& novice : drivers) {
            const Run run = driveLevel(n, novice);
            if (!run.parked && !novice) ++failures;
            char buf[560];
            // The numbers go through a fixed buffer and leave the JSON object open. The seed and
            // the two strings, whose length has no bound here, are streamed after it and close it.
            std::snprintf(buf, sizeof buf,
                          "{\"number\": %d, \"parked\": %s, \"failed\": %s, \"seconds\": %.2f, \"driven\": %.2f, "
                          "\"reverse\": %.2f, \"shifts\": %d, \"hits\": %d, \"clearance\": %.3f, \"nearestAt\": [%.2f, %.2f], "
                          "\"carWidth\": %.3f, \"carLength\": %.3f, \"waited\": %.2f, ",
                          n, run.parked ? "true" : "false", run.failed ? "true" : "false", run.seconds, run.driven,
                          run.reverse, run.shifts, run.hits, run.clearance < 1e8f ? run.clearance : -1.0f,
                          run.nearestAt.x, run.nearestAt.y, d.halfWidth * 2, d.halfLength * 2, run.waited);
            std::cout << buf;
            if (novice) std::cout << "\"seed\": " << *novice << ", ";
            // std::endl flushes, so a reader gets a run's line as soon as that run ends.
            std::cout << "\"nearest\": " << quoted(run.nearest) << ", \"stuck\": " << quoted(run.stuck) << "}"
                      << std::endl;
        }
    }
    return failures ? 1 : 0;
}
