#pragma once
// Position, rotation and scale relative to the parent object.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    // Euler angles in degrees (x pitch, y yaw, z roll), applied as yaw-pitch-roll.
    void setLocalEulerDegrees(const glm::vec3& degrees);
    // The world rotation as such angles, each from 0 up to 360.
    glm::vec3 eulerDegrees() const;

    glm::vec3 forward() const; // +Z of the object in world space
    glm::vec3 right() const;   // +X
    glm::vec3 up() const;      // +Y

private:
    SceneObject& owner_;
};

} // namespace engine
