/*
 * Holds one process-wide list of notices, kept in posting order until withdrawn or cleared.
 */
#include "engine/core/Notices.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& list() {
    static std::vector<std::string> notices;
    return notices;
}
} // namespace

void Notices::post(std::string text) {
    // Logged before the move below, which gives the text away.
    Log::warning(text);
    list().push_back(std::move(text));
}

void Notices::withdraw(const std::string& text) {
    auto& l = list();
    std::erase(l, text);
}

const std::vector<std::string>& Notices::all() { return list(); }
void Notices::clear() { list().clear(); }

} // namespace engine
