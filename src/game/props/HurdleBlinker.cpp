/*
 * Makes a hurdle blink by running its parts through a list of materials. start gathers the
 * renderers, one per child or the object's own when it has none; enableBlinking then launches a
 * timed sequence that ends by restoring the normal look.
 */
#include "game/props/HurdleBlinker.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "game/common/Need.h"

namespace game {

namespace {
constexpr int kPasses = 6;
constexpr double kStepSeconds = 0.03;
} // namespace

HurdleBlinker::HurdleBlinker() {
    answerAs("HurdleBlinker");
    answer("enableBlinking", [this] { enableBlinking(); });
    answer("disableBlinking", [this] { disableBlinking(); });
}

void HurdleBlinker::start() {
    materialCount = static_cast<std::int32_t>(_materials.size());
    childCount = static_cast<std::int32_t>(object().children().size());
    _hurdles.clear();
    if (childCount > 0) {
        for (engine::SceneObject* part : object().children())
            _hurdles.push_back(&component<engine::MeshRenderer>(*part, "mesh renderer"));
    } else {
        _hurdles.push_back(&component<engine::MeshRenderer>(object(), "mesh renderer"));
    }
    // The first part's material stands for all: disableBlinking gives it to every part.
    normalMat = _hurdles[0]->material;
}

// Successive hits each start a sequence; they run side by side.
void HurdleBlinker::enableBlinking() {
    engine::guard("HurdleBlinker.enableBlinking", [&] {
        // The list is empty until start has run, so an earlier call does nothing.
        if (_hurdles.empty()) return;
        startSequence(blinking());
    });
}

void HurdleBlinker::disableBlinking() {
    engine::guard("HurdleBlinker.disableBlinking", [&] {
        for (auto& part : _hurdles) part->material = normalMat;
    });
}

engine::Sequence HurdleBlinker::blinking() {
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const auto& material : _materials) {
            for (int i = 0; i < _hurdles.count(); ++i) {
                _hurdles[i]->material = material;
                // The wait follows each part, so the colour travels along the hurdle. Two
                // materials on three parts take 6 x 2 x 3 x 0.03 = 1.08 s.
                co_await engine::seconds(kStepSeconds);
            }
        }
    }
    disableBlinking();
    co_await engine::nextFrame();
}

} // namespace game
