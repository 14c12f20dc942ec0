#pragma once
// Engine-internal: the physics world's record of one collider taking part.

#include "engine/core/Ref.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Collider;
struct BodyEntry;

enum class ColliderRole { Out, Static, Part, Trigger };

struct ColliderEntry {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    ColliderRole role = ColliderRole::Out;
    BodyEntry* body = nullptr; // for parts
    int child = -1;            // index in the statics' or the body's compound
    std::unique_ptr<btConvexInternalShape> shape;
    std::unique_ptr<btCollisionObject> trigger;
    bool watched = false;   // a static that may move: re-read every step
    glm::mat4 placed{0.0f}; // object world matrix the Bullet copy was built from
    btTransform local = btTransform::getIdentity(); // a part's pose in its body
};

} // namespace engine
