#pragma once
// Analytics kept on the device: one JSON object per line in a file of the
// save folder, {"event": "LevelStart7", "time": "2026-12-23T05:01:02Z"}.

#include "platform/Analytics.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sdk {

class JsonLinesAnalytics final : public platform::Analytics {
public:
    // A file that is a symbolic link, a named pipe or anything but a regular
    // file is left alone and the events are dropped (logged once).
    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;
    void logEvent(std::string_view name) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string problem_; // why the file is not written, when it is not
    bool warned_ = false;
};

// Remembers events in memory, for tests.
class RecordingAnalytics final : public platform::Analytics {
public:
    void logEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

} // namespace sdk
