#pragma once
// A burst or stream of coloured billboards (confetti, sparks, dust),
// simulated in game time; the renderer draws the live particles.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class ParticleEffect : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float life;
        Color color;
        float size;
    };

    int burst = 60;            // particles released by play()
    float ratePerSecond = 0;   // continuous emission while playing
    float duration = 1.0f;     // how long emission lasts after play()
    float lifetime = 1.5f;
    float speed = 6.0f;
    float spread = 0.6f;       // 0 straight up .. 1 every direction
    float gravity = -9.8f;
    float size = 0.15f;
    std::vector<Color> colors{{1, 0.85f, 0.2f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.3f, 0.5f, 1}, {0.4f, 1, 0.4f, 1}};
    bool playOnAwake = false;

    void play();
    void stop(); // stops emitting; live particles fade out
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void wake() override;
    bool wantsTick() const override { return true; }
    void tick(double gameDelta, double realDelta) override;

private:
    void emit(int count);
    float random01();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0;
    float carry_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;
};

} // namespace engine
