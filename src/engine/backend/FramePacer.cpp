#include "engine/backend/FramePacer.h"

#include <thread>

namespace engine::backend {

void FramePacer::wait() {
    if (period_.count() <= 0) {
        last_ = Clock::now();
        return;
    }
    const Clock::time_point due = last_ + period_;
    const Clock::time_point now = Clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        last_ = due;
    } else {
        // Late (a slow frame): start counting again from now rather than
        // rushing the next frames to catch up.
        last_ = now;
    }
}

} // namespace engine::backend
