#pragma once
// Helpers for the audio tests: a log recorder and a reader for what SDL's disk driver recorded.

#include "engine/core/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

namespace fs = std::filesystem;

using testsupport::ScopedEnv;
using testsupport::TempDir;

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// Takes over the program-wide log sink for its lifetime. The destructor installs an empty sink
// rather than the previous one, so recorders must not be nested.
class LogRecorder {
public:
    LogRecorder() {
        engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogRecorder() { engine::Log::setSink({}); }
    // An empty `part` is found in any text, so the default counts by level alone.
    int count(engine::LogLevel level, const std::string& part = "") const {
        int n = 0;
        for (const auto& l : lines)
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<LogLine> lines;
};

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls until `done` holds or the time runs out; answers whether it held.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so it gets one try even with a timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        sleepMs(10);
    }
    return true;
}

inline std::uintmax_t fileSize(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    // A file that does not exist yet counts as empty, so polling can start before the driver
    // creates it.
    return ec ? 0 : size;
}

// The disk driver's recording: interleaved 16-bit stereo at 44.1 kHz.
class Recording {
public:
    static constexpr int bytesPerFrame = 4;
    static constexpr double rate = 44100;

    explicit Recording(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        samples_.resize(bytes.size() / 2);
        // Low byte first. The casts to uint8_t stop a signed char from spreading its sign bit:
        // bytes 0x80 0x01 give 0x0180, 384, where a sign-extended low byte would give -128.
        for (std::size_t i = 0; i < samples_.size(); ++i)
            samples_[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                    (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    }

    std::size_t bytes() const { return samples_.size() * 2; }
    double seconds() const { return static_cast<double>(bytes()) / bytesPerFrame / rate; }

    // Loudest sample between two byte offsets of the file.
    int peak(std::uintmax_t fromByte = 0, std::uintmax_t toByte = UINTMAX_MAX) const {
        int top = 0;
        for (std::size_t i = fromByte / 2; i < samples_.size() && i * 2 < toByte; ++i)
            top = std::max(top, std::abs(static_cast<int>(samples_[i])));
        return top;
    }

    // Seconds from the first to the last audible sample in the range.
    double soundSpan(std::uintmax_t fromByte = 0, std::uintmax_t toByte = UINTMAX_MAX, int threshold = 64) const {
        std::optional<std::size_t> first, last;
        for (std::size_t i = fromByte / 2; i < samples_.size() && i * 2 < toByte; ++i)
            if (std::abs(static_cast<int>(samples_[i])) > threshold) {
                if (!first) first = i;
                last = i;
            }
        // Indices count left and right samples separately, hence the division by 2: a distance of
        // 88200 samples is 44100 frames, one second. A single audible sample gives 0, just as
        // silence does.
        return first ? static_cast<double>(*last - *first) / 2 / rate : 0.0;
    }

    // Times the left channel swings from below -threshold to above it or
    // back, between two byte offsets: twice the frequency of a pure tone.
    int swings(std::uintmax_t fromByte, std::uintmax_t toByte, int threshold = 300) const {
        int count = 0, side = 0;
        for (std::size_t i = fromByte / 4 * 2; i < samples_.size() && i * 2 < toByte; i += 2) {
            const int now = samples_[i] > threshold ? 1 : samples_[i] < -threshold ? -1 : 0;
            if (now != 0 && now != side) {
                if (side != 0) ++count;
                side = now;
            }
        }
        return count;
    }

    // Root mean square of both channels between two byte offsets, 0 .. 1.
    double rms(std::uintmax_t fromByte, std::uintmax_t toByte) const {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = fromByte / 2; i < samples_.size() && i * 2 < toByte; ++i, ++n)
            sum += static_cast<double>(samples_[i]) * samples_[i];
        return n ? std::sqrt(sum / static_cast<double>(n)) / 32768.0 : 0.0;
    }

private:
    std::vector<std::int16_t> samples_;
};

} // namespace audiotest
