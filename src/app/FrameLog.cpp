/*
 * Prints one JSON object per frame and flushes it. Both public entry points end in the same
 * private writer, which samples a process-wide and a per-thread CPU clock, prints what each gained
 * since the previous line and keeps the samples as the next baseline. The first line therefore
 * counts from construction. Construct and call it on the same thread, because the second clock
 * follows whichever thread asks.
 */
#include "app/FrameLog.h"

#include "engine/loop/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/GameManager.h"

#include <ctime>
#include <ostream>

namespace app {
namespace {

// These clocks advance only while code runs, so a frame spent waiting adds almost nothing, and
// four threads busy for 10 ms add about 40 ms to the process clock.
double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

FrameLog::FrameLog(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), lastAll_(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID)), lastMain_(cpuSeconds(CLOCK_THREAD_CPUTIME_ID)) {}

std::string FrameLog::phaseOf(engine::Engine& engine) {
    switch (engine.scenes().activeIndex()) {
    case 0:
        return "boot";
    case 1:
        return "menu";
    case 2: {
        const auto& gm = game::GameManager::instance;
        // The size test must come before the indexing, since the list may be shorter or its entry
        // empty; any failed test reads as "play".
        if (gm && gm->GpPannels.size() > 2 && gm->GpPannels[2] && gm->GpPannels[2]->activeSelf()) return "complete";
        return "play";
    }
    default:
        return "scene " + std::to_string(engine.scenes().activeIndex());
    }
}

void FrameLog::frame(int number) { line(number, nullptr); }

void FrameLog::report(const engine::backend::FrameReport& report) { line(report.frame, &report); }

void FrameLog::line(int number, const engine::backend::FrameReport* report) {
    // Sampled before any output, so the cost of writing this line is counted in the next one.
    const double all = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    out_ << "{\"frame\":" << number << ",\"phase\":\"" << phaseOf(engine_) << "\",\"cpu_ms\":" << (all - lastAll_) * 1e3
         << ",\"main_ms\":" << (main - lastMain_) * 1e3;
    if (report) {
        out_ << ",\"drawn\":" << (report->drawn ? "true" : "false") << ",\"pixels\":" << report->drawnPixels << ",\"passes\":{";
        for (std::size_t p = 0; p < engine::backend::kPassCount; ++p) {
            const auto& c = report->passes[p];
            out_ << (p ? "," : "") << "\"" << engine::backend::kPassNames[p] << "\":{\"calls\":" << c.drawCalls
                 << ",\"triangles\":" << c.triangles << ",\"fragments\":" << c.fragments << ",\"gpu_ms\":" << c.gpuMs << "}";
        }
        out_ << "}";
    }
    out_ << "}\n";
    out_.flush();
    lastAll_ = all;
    lastMain_ = main;
}

} // namespace app
