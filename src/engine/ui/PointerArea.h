#pragma once
// A touchable area that reports enter, exit, press, drag and release to the
// behaviours on its object (their onPointerEvent step).

#include "engine/core/Component.h"

namespace engine {

struct PointerEvent;

class PointerArea : public Component {
public:
    void deliver(const PointerEvent& event);
    bool held() const { return held_; }
    void setHeld(bool h) { held_ = h; }

private:
    bool held_ = false;
};

} // namespace engine
