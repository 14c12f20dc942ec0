#pragma once
// A behaviour that writes every contact and trigger event of its object
// into a journal, as "<label> touches|enters|leaves <other object>".

#include "support/Journal.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

#include <string>

namespace testsupport {

class EventLog : public engine::Behaviour {
public:
    EventLog(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void onContactEnter(engine::SceneObject& other) override { journal_.push_back(label_ + " touches " + other.name()); }
    void onTriggerEnter(engine::Collider& other) override { journal_.push_back(label_ + " enters " + other.object().name()); }
    void onTriggerExit(engine::Collider& other) override { journal_.push_back(label_ + " leaves " + other.object().name()); }

private:
    Journal& journal_;
    std::string label_;
};

} // namespace testsupport
