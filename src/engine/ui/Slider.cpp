/*
 * Holds a value within a range and converts it to and from a 0 to 1 fraction. Dragging by fraction
 * goes through setValue, so it notifies listeners too.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Guard.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    // std::clamp needs the lower bound first; ordering the ends lets a reversed range work.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    // Copied, since a listener may change the list.
    const auto listeners = onValueChanged;
    for (const auto& l : listeners) guard("slider value changed", [&] { l(v); });
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalized() const { return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue); }

void Slider::setNormalized(float t) { setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

} // namespace engine
