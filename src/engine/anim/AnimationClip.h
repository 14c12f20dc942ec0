#pragma once
// Keyframes of one object's local transform over time. Tracks that are
// empty leave that part of the transform alone.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

struct AnimationClip {
    template <typename T>
    struct Key {
        float time;
        T value;
    };
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Key<glm::vec3>> position;
    std::vector<Key<glm::quat>> rotation;
    std::vector<Key<glm::vec3>> scale;

    glm::vec3 positionAt(float t) const;
    glm::quat rotationAt(float t) const;
    glm::vec3 scaleAt(float t) const;
};

} // namespace engine
