#pragma once
// A running engine with a loaded, empty scene, helpers to place boxes, and a
// behaviour that writes every contact and trigger event into a journal.

#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

namespace physicstest {

using Journal = std::vector<std::string>;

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

class PhysicsFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        load([](engine::Scene&) {});
    }
    engine::PhysicsWorld& physics() { return engine->physics(); }

    engine::SceneObject& staticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        auto& o = scene().create(name);
        o.transform().localPosition = position;
        o.add<engine::BoxCollider>(size);
        return o;
    }
    engine::SceneObject& trigger(const std::string& name, glm::vec3 position, glm::vec3 size) {
        auto& o = scene().create(name);
        o.transform().localPosition = position;
        o.add<engine::BoxCollider>(size, glm::vec3(0.0f), true);
        return o;
    }
    engine::SceneObject& body(const std::string& name, glm::vec3 position, glm::vec3 size, float mass = 1.0f) {
        auto& o = scene().create(name);
        o.transform().localPosition = position;
        o.add<engine::BoxCollider>(size);
        o.add<engine::Rigidbody>(mass);
        return o;
    }
    // A body that glides without gravity.
    engine::Rigidbody& glider(const std::string& name, glm::vec3 position, glm::vec3 velocity) {
        auto& rb = *body(name, position, glm::vec3(1.0f)).get<engine::Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity(velocity);
        return rb;
    }
    void log(engine::SceneObject& o, const std::string& label) { o.add<EventLog>(journal, label); }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : journal) n += l == line;
        return n;
    }

    Journal journal;
};

} // namespace physicstest
