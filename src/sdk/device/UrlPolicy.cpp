/*
 * Judges an address by a single pass over its characters, then by its parts: scheme, authority,
 * host and port. The first rule broken gives the reason, and an empty result means allowed. quoted
 * is the companion for logging, and takes refused addresses as well, since it escapes what refusal
 * objects to.
 */
#include "sdk/device/UrlPolicy.h"

#include <cstdio>
#include <string_view>

namespace sdk {
namespace {

bool hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Counts from one for the reader: index 8, the first character after the scheme, is shown as
// character 9.
std::string at(std::size_t i) { return " at character " + std::to_string(i + 1); }

} // namespace

std::string UrlPolicy::refusal(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.empty()) return "the address is empty";
    if (url.size() > maxLength) return "the address is longer than " + std::to_string(maxLength) + " characters";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ' ') return "it holds a space" + at(i);
        if (c < 0x20 || c == 0x7f) return "it holds a control character" + at(i);
        if (c >= 0x80) return "it holds a non-ASCII byte" + at(i) + " (percent-encode it)";
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos)
            return std::string("it holds '") + static_cast<char>(c) + "'" + at(i) + ", which must be percent-encoded";
        // The length test comes first so that both digits exist before they are read: in 12
        // characters, a '%' at index 10 has one character after it and is refused.
        if (c == '%' && (i + 2 >= url.size() || !hex(url[i + 1]) || !hex(url[i + 2])))
            return "it holds a '%' not followed by two hex digits" + at(i);
    }
    // The comparison is case-sensitive, so a scheme in capitals is refused.
    if (url.substr(0, scheme.size()) != scheme) return "only https:// addresses are opened";
    const std::string_view rest = url.substr(scheme.size());
    // The authority ends at the first '/', '?' or '#', or at the end of the text, so an '@' in a
    // path or query is not taken for a user name.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "the address names a user before its host";
    std::string_view host = authority;
    // A bracketed host holds colons of its own, so the port can't be found by the first colon as
    // it is below.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return "the address has an unclosed '[' in its host";
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':') return "the address has characters after its ']'";
        // The brackets stay part of the host so that its length marks where the port starts:
        // "[::1]:8443" gives a host of 5 characters and the port ":8443".
        host = host.substr(0, close + 1);
        if (host.size() == 2) return "the address has no host";
        for (char c : host.substr(1, host.size() - 2))
            if (!hex(c) && c != ':' && c != '.') return std::string("the host holds '") + c + "'";
    } else {
        host = host.substr(0, host.find(':'));
        if (host.empty()) return "the address has no host";
        for (char c : host)
            if (!alnum(c) && c != '-' && c != '.') return std::string("the host holds '") + c + "'";
    }
    const std::string_view port = authority.substr(host.size());
    if (!port.empty()) {
        // The size includes the colon, so 2 to 6 means one to five digits; a lone colon is
        // refused.
        if (port.size() == 1 || port.size() > 6) return "the address has a bad port";
        for (char c : port.substr(1))
            if (c < '0' || c > '9') return "the address has a bad port";
    }
    return {};
}

std::string UrlPolicy::quoted(std::string_view url) {
    std::string out = "\"";
    for (unsigned char c : url.substr(0, maxLength)) {
        // The quote and the backslash are escaped too, so the text can't seem to end early and a
        // written "\x0a" differs from an escaped newline.
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > maxLength) out += "...";
    return out + "\"";
}

} // namespace sdk
