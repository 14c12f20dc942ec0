#pragma once
// Analytics kept on the device: one JSON object per line in a file of the
// save folder, {"event": "LevelStart7", "time": "2026-12-23T05:01:02Z"}.

#include "platform/Analytics.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sdk {

class JsonLinesAnalytics final : public platform::Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    void logEvent(std::string_view name) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
    bool warned_ = false;
};

// Remembers events in memory, for tests.
class RecordingAnalytics final : public platform::Analytics {
public:
    void logEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

} // namespace sdk
