#include "sdk/analytics/JsonLinesAnalytics.h"

#include "engine/core/Log.h"

#include <chrono>
#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {
std::string utcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// A run that stopped in the middle of a line (power loss, a kill) leaves a
// last line without its newline; the next event would be glued onto it. A
// whole JSON object only lacking the newline gets it; a fragment is cut off.
void repairTornTail(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return;
    std::ifstream in(file, std::ios::binary);
    // The tail after the last newline; lines are short, so look at the last 64 KB.
    const std::uintmax_t window = std::min<std::uintmax_t>(size, 65536);
    in.seekg(static_cast<std::streamoff>(size - window));
    std::string tail(static_cast<std::size_t>(window), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(window));
    if (!in || tail.back() == '\n') return;
    in.close();
    const auto newline = tail.rfind('\n');
    if (newline == std::string::npos && window < size) return; // one huge line: not ours, left alone
    const std::string last = newline == std::string::npos ? tail : tail.substr(newline + 1);
    if (nlohmann::json::accept(last)) {
        std::ofstream(file, std::ios::app | std::ios::binary) << '\n';
        engine::Log::warning("analytics: " + file.string() + ": the last line had no newline; finished it");
        return;
    }
    std::filesystem::resize_file(file, size - last.size(), ec);
    if (ec) engine::Log::warning("analytics: " + file.string() + ": cannot cut off a torn last line: " + ec.message());
    else engine::Log::warning("analytics: " + file.string() + ": cut off a torn last line of " + std::to_string(last.size()) + " bytes");
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    repairTornTail(path_);
    out_.open(path_, std::ios::app);
}

void JsonLinesAnalytics::logEvent(std::string_view name) {
    if (!out_) {
        if (!warned_) engine::Log::warning("analytics: cannot write " + path_.string() + "; events are dropped");
        warned_ = true;
        return;
    }
    const nlohmann::json line = {{"event", std::string(name)}, {"time", utcNow()}};
    out_ << line.dump() << '\n';
    out_.flush();
}

} // namespace sdk
