#pragma once
// A running engine with a loaded, empty scene, helpers to place boxes, and a
// journal of every contact and trigger event.

#include "support/CollisionFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

namespace physicstest {

using testsupport::EventLog;
using testsupport::Journal;

class PhysicsFixture : public testsupport::CollisionFixture {
protected:
    void SetUp() override {
        CollisionFixture::SetUp();
        load([](engine::Scene&) {});
    }
    engine::PhysicsWorld& physics() { return engine->physics(); }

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
};

} // namespace physicstest
