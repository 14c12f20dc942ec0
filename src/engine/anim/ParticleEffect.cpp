/*
 * Launches particles from the object's position and moves them until their age reaches their life.
 * play() releases the burst and opens the emission window; tick then streams more, moves them all
 * and removes the expired.
 */
#include "engine/anim/ParticleEffect.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ParticleEffect::random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::emit(int count) {
    const glm::vec3 origin = object().transform().position();
    for (int i = 0; i < count; ++i) {
        const float a = random01() * 6.2831853f;
        const float r = spread * random01();
        glm::vec3 dir{std::cos(a) * r, 1.0f, std::sin(a) * r};
        dir = glm::normalize(dir);
        // Speeds vary from 60 to 100 percent of the setting.
        const float s = speed * (0.6f + 0.4f * random01());
        const Color c = colors.empty() ? Color{} : colors[static_cast<std::size_t>(random01() * colors.size()) % colors.size()];
        particles_.push_back(Particle{origin, dir * s, 0, lifetime * (0.7f + 0.3f * random01()), c, size});
    }
}

void ParticleEffect::play() {
    emitting_ = true;
    emitTime_ = 0;
    carry_ = 0;
    emit(burst);
}

void ParticleEffect::stop() { emitting_ = false; }

void ParticleEffect::wake() {
    if (playOnAwake) play();
}

void ParticleEffect::tick(double gameDelta, double) {
    const float dt = static_cast<float>(gameDelta);
    if (emitting_) {
        emitTime_ += dt;
        carry_ += ratePerSecond * dt;
        // Carries the fraction over: 30 per second at 0.02 s gives 0.6, then 1.2, which emits one
        // and keeps 0.2.
        const int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        if (n > 0) emit(n);
        if (emitTime_ >= duration) emitting_ = false;
    }
    for (auto& p : particles_) {
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

} // namespace engine
