#pragma once
// A running engine with helpers to place static boxes and trigger zones,
// and a journal that EventLog behaviours write their events into.

#include "support/EngineFixture.h"
#include "support/EventLog.h"
#include "support/Journal.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Scene.h"

#include <string>

namespace testsupport {

class CollisionFixture : public EngineFixture {
protected:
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
    void log(engine::SceneObject& o, const std::string& label) { o.add<EventLog>(journal, label); }
    // How many journal lines read exactly `line`.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : journal) n += l == line;
        return n;
    }

    Journal journal;
};

} // namespace testsupport
