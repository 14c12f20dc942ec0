#pragma once
// A behaviour that writes every lifecycle step it receives into a shared log,
// so tests can check the engine's order of calls.

#include "support/Journal.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace testsupport {

class Recorder : public engine::Behaviour {
public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void awake() override { journal_.push_back(label_ + ".awake"); }
    void start() override { journal_.push_back(label_ + ".start"); }
    void update() override {
        if (recordUpdates) journal_.push_back(label_ + ".update");
    }
    void onFocusChanged(bool focus) override { journal_.push_back(label_ + (focus ? ".focus" : ".blur")); }
    bool recordUpdates = false;

private:
    Journal& journal_;
    std::string label_;
};

} // namespace testsupport
