#pragma once
// A value between minValue and maxValue set by dragging. Vertical sliders
// run from the bottom (minValue) to the top (maxValue).

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace engine {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool vertical = false;
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); tells listeners when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 along the slider.
    float normalized() const;
    void setNormalized(float t);

private:
    float clampValue(float v) const;
    float value_ = 0;
};

} // namespace engine
