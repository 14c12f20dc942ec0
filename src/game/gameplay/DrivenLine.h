#pragma once
// The line the player's car drives in a level, for the completion panel's
// map: the car's ground position in the level's own space (+X right, +Z the
// way the car starts), a point each time it has moved `spacing` metres
// from the last, marked where the car was going backwards. It records from
// the level's start until the car parks (or the level fails); a retried
// level is a fresh scene and so a fresh line.
//
// It sits on the gameplay controller beside GameManager and reads the car
// and the level's placement from it once GameManager has started.

#include "engine/core/Behaviour.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace game {

class DrivenLine : public engine::Behaviour {
public:
    struct Point {
        glm::vec2 xz{0.0f};     // level space, metres
        bool reversing = false; // the stretch that ends here was driven backwards
    };

    float spacing = 0.35f;         // metres between points
    std::size_t maxPoints = 2000;  // past this, every other point goes and the spacing doubles

    DrivenLine() { answerAs("DrivenLine"); }

    const std::vector<Point>& points() const { return points_; }
    // Metres driven, and of them backwards, counted in steps of the first spacing.
    float length() const { return length_; }
    float reverseLength() const { return reverseLength_; }
    // Still recording: false once the car has parked or the level failed.
    bool recording() const { return !done_; }

    void update() override;

private:
    bool begin();
    void measure(glm::vec2 at, glm::vec2 forward);
    void thin();

    std::vector<Point> points_;
    float length_ = 0, reverseLength_ = 0;
    glm::vec2 lastStep_{0.0f}; // where the way was last measured
    float step_ = 0;           // the spacing it is measured in
    bool backwards_ = false;   // the last step's direction
    glm::vec3 origin_{0.0f};
    glm::mat3 toLevel_{1.0f};
    bool begun_ = false, done_ = false, staleEnd_ = false;
};

} // namespace game
