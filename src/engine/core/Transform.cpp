/*
 * Works out world poses by walking up the parent chain on each call; nothing is cached, so a
 * change to an ancestor's fields shows in the next query. The world setters go the other way and
 * take the parent's pose out before storing a local value. Rotation is combined from quaternions
 * alone, so scale does not enter it.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Transform::localMatrix() const {
    // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position x
    // = 5, local x = 1 ends at 7.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::worldMatrix() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const { return glm::vec3(worldMatrix()[3]); }

glm::quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().rotation() * localRotation : localRotation;
}

void Transform::setPosition(const glm::vec3& world) {
    const SceneObject* parent = owner_.parent();
    // The w of 1 lets the parent's translation count: a parent at x = 10 turns world 12 into local
    // 2. The parent's matrix must have an inverse, so no scale above this object may be zero.
    localPosition = parent ? glm::vec3(glm::inverse(parent->transform().worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform::setRotation(const glm::quat& world) {
    const SceneObject* parent = owner_.parent();
    // The inverse goes on the left to cancel the parent's factor in rotation().
    localRotation = parent ? glm::inverse(parent->transform().rotation()) * world : world;
}

void Transform::setLocalEulerDegrees(const glm::vec3& d) {
    glm::quat yaw = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat pitch = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat roll = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    localRotation = yaw * pitch * roll;
}

glm::vec3 Transform::eulerDegrees() const {
    // rotation = yaw(Y) * pitch(X) * roll(Z): forward gives yaw and pitch,
    // the right and up vectors give the roll.
    const glm::quat q = rotation();
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    const glm::vec3 u = q * glm::vec3(0, 1, 0);
    // A pitch of 30 degrees gives f.y = -0.5, hence the minus sign. Rounding can push the value
    // just past 1, where asin would give NaN, so it is clamped.
    const float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float yaw = 0;
    float roll = 0;
    if (std::abs(std::cos(pitch)) > 1e-5f) {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(r.y, u.y);
    } else {
        // Yaw and roll now turn about the same axis and cannot be told apart: at pitch 90, yaw 50
        // with roll 20 reads back as yaw 30 and roll 0.
        yaw = std::atan2(-r.z, r.x); // looking straight up or down: all the turn is yaw
    }
    auto wrap = [](float radians) {
        float d = std::fmod(glm::degrees(radians), 360.0f);
        if (d < 0) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must read as 0.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

} // namespace engine
