#pragma once
// Fuzz targets drop the log: every rejected input writes lines, which only
// slows the run down.
#include "engine/core/Log.h"

#define BAYPARK_FUZZ_QUIET_LOG                                                   \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                         \
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});         \
        return 0;                                                                \
    }
