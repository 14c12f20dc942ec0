/*
 * Parses JSON text, then checks it one value at a time and turns the first mismatch into a message
 * made of source, place and reason. Callers fetch fields with optional() or required() and pass
 * each value to the check for its kind, which returns it typed. The place is a path that the
 * caller builds up and hands in; the field checks add the key to it. Failures end in the supplied
 * raise function, which must throw, because the code after a failed check counts on not being
 * reached.
 */
#include "engine/data/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Not derived from Json::exception, so parse() can tell its own depth limit from the library's
// errors.
struct TooDeep {};

// Six significant digits, without trailing zeros: 0.5 stays "0.5", while 1234567 becomes
// "1.23457e+06".
std::string shortNumber(double x) {
    std::ostringstream s;
    s.precision(6);
    s << x;
    return s.str();
}

// JSON pointer text of a key (RFC 6901), cut short for messages.
std::string pointerKey(const std::string& key) {
    // Escaping keeps a slash inside a key from looking like a path step: "a/b" becomes "a~1b". The
    // limit of 40 counts bytes of the raw key, so the escaped text can be longer.
    std::string out;
    for (char c : key.substr(0, 40)) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    if (key.size() > 40) out += "...";
    return out;
}

// nlohmann's what() reads "[json.exception.parse_error.101] parse error at
// line 3, column 5: syntax error ..."; keep the part after the bracket.
std::string plainReason(const char* what) {
    std::string s = what;
    if (!s.empty() && s.front() == '[') {
        // A text without the closing bracket and blank is kept whole.
        const auto close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}

} // namespace

std::string NumberRange::rule() const {
    if (aboveLow) return "must be above " + shortNumber(low) + " and at most " + shortNumber(high);
    return "must be from " + shortNumber(low) + " to " + shortNumber(high);
}

JsonReader::JsonReader(std::string source, Raise raise) : source_(std::move(source)), raise_(raise) {}

// Must not return: required(), for one, would go on to read through an end iterator. An empty
// place means the document's root and is shown as "/".
void JsonReader::fail(const std::string& where, const std::string& why) const {
    raise_(source_ + ": " + (where.empty() ? "/" : where) + ": " + why);
    std::abort(); // Raise must throw
}

Json JsonReader::parse(std::string_view text) const {
    try {
        // The callback sees every opening bracket with its depth; a file
        // nested deeper than any of ours is refused before it is built, so
        // nothing later (messages, copies) recurses without bound.
        return Json::parse(text, [](int depth, Json::parse_event_t event, Json&) {
            // The outermost bracket has depth 0, so maxDepth levels pass and the next one is
            // refused.
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= maxDepth)
                throw TooDeep{};
            // Returning false would drop the value from the result.
            return true;
        });
    } catch (const TooDeep&) {
        raise_(source_ + ": too deeply nested: lists and objects nest deeper than " + std::to_string(maxDepth) + " levels");
    } catch (const Json::exception& e) {
        raise_(source_ + ": not valid JSON: " + plainReason(e.what()));
    }
    std::abort();
}

std::string JsonReader::describe(const Json& v) {
    std::string s;
    // Objects and lists are named by kind, not printed, which keeps messages short. Other values
    // are printed as JSON, with invalid UTF-8 replaced because the default handling would throw
    // while the message is being built.
    if (v.is_object()) s = "an object";
    else if (v.is_array()) s = "a list of " + std::to_string(v.size());
    else s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() <= 40) return s;
    // 37 bytes and three dots make 40. If a two-byte letter fills bytes 36 and 37, the cut moves
    // back to 36 and the letter is left out whole.
    std::size_t cut = 37;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut; // not inside a UTF-8 letter
    return s.substr(0, cut) + "...";
}

void JsonReader::object(const Json& v, const std::string& where, std::initializer_list<std::string_view> keys) const {
    if (!v.is_object()) fail(where, "must be an object (got " + describe(v) + ")");
    // Refuses unknown fields only; a missing one is found when required() asks for it.
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        if (!known) fail(where + "/" + pointerKey(it.key()), "is not a field of this object (a typo?)");
    }
}

void JsonReader::list(const Json& v, const std::string& where, std::size_t least, std::size_t most) const {
    if (!v.is_array()) fail(where, "must be a list (got " + describe(v) + ")");
    // Both limits are inclusive, so equal limits demand an exact length.
    if (v.size() < least) fail(where, "must hold at least " + std::to_string(least) + (least == 1 ? " entry" : " entries"));
    if (v.size() > most) fail(where, "holds " + std::to_string(v.size()) + " entries; at most " + std::to_string(most) + " are allowed");
}

const Json* JsonReader::optional(const Json& obj, const std::string& where, const char* key) const {
    // On a value that is not an object, find() gives end() and the field just looks absent, so
    // object() should check the value first. The pointer returned leads into obj and is good only
    // while obj lives unchanged.
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (it->is_null()) fail(where + "/" + key, "is null (leave the field out to get its default)");
    return &*it;
}

const Json& JsonReader::required(const Json& obj, const std::string& where, const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where + "/" + key, "is missing");
    if (it->is_null()) fail(where + "/" + key, "is null; a value is required");
    // A reference into obj, not a copy, so obj must outlive its use.
    return *it;
}

double JsonReader::number(const Json& v, const std::string& where, NumberRange range) const {
    if (!v.is_number()) fail(where, "must be a number (got " + describe(v) + ")");
    // Integers are accepted too, but beyond 2^53 they may be rounded: 9007199254740993 becomes
    // 9007199254740992.
    const double x = v.get<double>();
    // Comes before the range test, so holds() is asked about finite numbers only.
    if (!std::isfinite(x)) fail(where, "must be a finite number (got " + describe(v) + ")");
    if (!range.holds(x)) fail(where, range.rule() + " (got " + describe(v) + ")");
    return x;
}

long long JsonReader::whole(const Json& v, const std::string& where, long long low, long long high) const {
    // Goes by how the number is stored: 3 passes, while 3.0 and 1e3 are parsed as floating point
    // and refused.
    if (!v.is_number_integer()) fail(where, "must be a whole number (got " + describe(v) + ")");
    const std::string rule = "must be from " + std::to_string(low) + " to " + std::to_string(high) + " (got " + describe(v) + ")";
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Has to come before the signed read below: 9223372036854775808 would turn negative there
        // and could slip into a range that allows negative numbers.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) fail(where, rule);
    }
    const auto n = v.get<long long>();
    if (n < low || n > high) fail(where, rule);
    return n;
}

std::string JsonReader::text(const Json& v, const std::string& where, bool nonEmpty, std::size_t most) const {
    if (!v.is_string()) fail(where, "must be a text (got " + describe(v) + ")");
    const auto& s = v.get_ref<const std::string&>();
    if (nonEmpty && s.empty()) fail(where, "must not be empty");
    // Counts bytes, not letters: an accented letter stored in two bytes counts twice.
    if (s.size() > most) fail(where, "is " + std::to_string(s.size()) + " bytes long; at most " + std::to_string(most) + " are allowed");
    return s;
}

bool JsonReader::flag(const Json& v, const std::string& where) const {
    // No conversion is made: 0, 1 and the text "true" are all refused.
    if (!v.is_boolean()) fail(where, "must be true or false (got " + describe(v) + ")");
    return v.get<bool>();
}

} // namespace engine
