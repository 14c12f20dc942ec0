// Frame pacing sleeps rather than spins: an idle menu must not burn a core.

#include "engine/backend/FramePacer.h"

#include <ctime>
#include <thread>
#include <gtest/gtest.h>

namespace {

using engine::backend::FramePacer;
using namespace std::chrono;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST(FramePacer, WaitsOutEachPeriodAsleep) {
    FramePacer pacer(milliseconds(10));
    const auto start = steady_clock::now();
    const double cpu = threadCpuSeconds();
    for (int i = 0; i < 10; ++i) pacer.wait();
    EXPECT_GE(steady_clock::now() - start, milliseconds(95));
    EXPECT_LT(threadCpuSeconds() - cpu, 0.03) << "the pacer must sleep, not spin";
}

TEST(FramePacer, ALateFrameIsNotMadeUpByRushingTheNext) {
    FramePacer pacer(milliseconds(10));
    pacer.wait();
    std::this_thread::sleep_for(milliseconds(35)); // a slow frame
    const auto start = steady_clock::now();
    pacer.wait(); // late: no sleep, and the count starts again from now
    pacer.wait();
    EXPECT_GE(steady_clock::now() - start, milliseconds(9)) << "the frame after a late one still gets its period";
}

} // namespace
