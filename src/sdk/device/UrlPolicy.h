#pragma once
// Which addresses the game hands to the system browser: https only, written
// plainly (no spaces, control characters, quotes or user names), so that an
// address read from a settings file can only ever be a web page to open.

#include <string>
#include <string_view>

namespace sdk {

class UrlPolicy {
public:
    static constexpr std::size_t maxLength = 2048;

    // Empty when the address may be opened; otherwise the reason it may not,
    // naming the place of the fault.
    static std::string refusal(std::string_view url);
    // The address as it can be shown in one log line (control bytes escaped).
    static std::string quoted(std::string_view url);
};

} // namespace sdk
