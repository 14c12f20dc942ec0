/*
 * Loads the gameplay scene and steps the engine in a plain loop with a constant time step, so game
 * time is simply the frame count times that step. After each frame it polls the static complete
 * and failed flags and the autopilot's state, then turns what it finds into one printed line and
 * an exit code. The scene must be registered and the level chosen before the call, as the level
 * number passed in serves only as a label here.
 */
#include "app/HeadlessLevel.h"

#include "app/FrameLog.h"
#include "content/gameplay/Autopilot.h"
#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/props/Complete.h"
#include "game/props/Crash.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace app {
namespace {

constexpr double kStep = 1.0 / 60.0;
// The completion sequence pays out and opens its panel 3 s after parking.
constexpr double kAfterParking = 3.5;

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// Null when the scene has no object of that name or the object lacks the component; the caller
// treats both as a failed run.
content::Autopilot* autopilotOf(engine::Engine& engine) {
    engine::SceneObject* o = engine.activeScene().find("Autopilot");
    return o ? o->get<content::Autopilot>() : nullptr;
}

} // namespace

int playLevelHeadless(engine::Engine& engine, const HeadlessLevelRun& run, std::ostream& out) {
    engine.scenes().loadNow(2);
    const std::string name = "level " + std::to_string(run.level);
    if (!run.autopilot) {
        // A limit of 0 or less means the default, 600 frames at 1/60 s, which is 10 s of game
        // time.
        const int frames = run.maxFrames > 0 ? run.maxFrames : 600;
        for (int i = 0; i < frames; ++i) engine.frame(kStep);
        out << name << ": played " << frames << " frames headless (nobody drives without --autopilot)\n";
        return game::Crash::FAIL ? 1 : 0;
    }
    content::Autopilot* pilot = autopilotOf(engine);
    if (!pilot) {
        out << name << ": the gameplay scene has no autopilot\n";
        return 1;
    }
    int frame = 0;
    // Whichever limit comes first ends the run: with no frame limit, 300 s is reached after about
    // 18000 frames.
    const auto limitReached = [&] {
        return (run.maxFrames > 0 && frame >= run.maxFrames) || frame * kStep >= run.timeLimitSeconds;
    };
    while (!game::Complete::COMPLETE && !game::Crash::FAIL && pilot->state() != content::Autopilot::State::Stuck &&
           !limitReached()) {
        engine.frame(kStep);
        ++frame;
    }
    // Taken before the extra frames below, so the printed time covers the drive alone while the
    // printed frame count includes the wait.
    const double drove = frame * kStep;
    if (game::Complete::COMPLETE) {
        // Runs about 210 more frames (3.5 s at 60 a second) for the panel to open. A frame limit
        // still applies and can cut the wait short, in which case the result may be 1 although the
        // car parked.
        for (int i = 0; i < static_cast<int>(kAfterParking / kStep) && !(run.maxFrames > 0 && frame >= run.maxFrames); ++i) {
            engine.frame(kStep);
            ++frame;
        }
        const bool panel = FrameLog::phaseOf(engine) == "complete";
        out << name << ": parked after " << seconds(drove) << " of game time (" << frame << " frames)"
            << (panel ? ", the completion panel is up" : ", but the completion panel did not open") << "\n";
        return panel ? 0 : 1;
    }
    // Completion was handled first, so it wins if both flags are set.
    if (game::Crash::FAIL) {
        out << name << ": FAILED after " << seconds(drove) << " (" << pilot->describe() << ")\n";
    } else if (pilot->state() == content::Autopilot::State::Stuck) {
        out << name << ": the autopilot got stuck after " << seconds(drove) << " (" << pilot->describe() << ")\n";
    } else {
        out << name << ": did not end within " << seconds(drove) << " (" << pilot->describe() << ")\n";
    }
    return 1;
}

} // namespace app
