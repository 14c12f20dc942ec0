#pragma once
// The one checked reader behind every JSON data file of the game (levels,
// car tunings, the car catalog). Whatever is wrong with a file, the reader
// raises one error naming the file, the place (a JSON pointer such as
// /props/3/size/0, or a line and column for text that is not JSON) and the
// fault. Beyond plain JSON it refuses:
//   - nesting deeper than maxDepth (nothing of ours nests past 5),
//   - numbers that are not finite or fall outside the range the field allows,
//   - whole numbers outside their range (never wrapped or cut),
//   - null for any field: leave a field out to get its default.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Inclusive range of a number; `aboveLow` makes the low end exclusive
// ("above 0").
struct NumberRange {
    double low;
    double high;
    bool aboveLow = false;

    static NumberRange between(double low, double high) { return {low, high, false}; }
    static NumberRange above(double low, double high) { return {low, high, true}; }
    bool holds(double x) const { return (aboveLow ? x > low : x >= low) && x <= high; }
    // "must be from 0 to 1", "must be above 0 and at most 500".
    std::string rule() const;
};

class JsonReader {
public:
    using Json = nlohmann::json;
    // Throws the caller's own error type; it must not return.
    using Raise = void (*)(const std::string& message);
    static constexpr int maxDepth = 32;

    JsonReader(std::string source, Raise raise);

    const std::string& source() const { return source_; }

    // Parses a whole file; any JSON fault (syntax, a number too large for a
    // double, invalid UTF-8, too deep) is raised as "source: line L, column C: ...".
    Json parse(std::string_view text) const;

    [[noreturn]] void fail(const std::string& where, const std::string& why) const;

    // `v` must be an object holding only the given keys.
    void object(const Json& v, const std::string& where, std::initializer_list<std::string_view> keys) const;
    // A list of at most `most` entries (and at least `least`).
    void list(const Json& v, const std::string& where, std::size_t least, std::size_t most) const;
    // The field `key` of an object; null when it is absent. An explicit null
    // is an error: it is never read as "absent".
    const Json* optional(const Json& obj, const std::string& where, const char* key) const;
    const Json& required(const Json& obj, const std::string& where, const char* key) const;

    double number(const Json& v, const std::string& where, NumberRange range) const;
    // Ranges of float fields stay inside what a float holds.
    float real(const Json& v, const std::string& where, NumberRange range) const {
        return static_cast<float>(number(v, where, range));
    }
    long long whole(const Json& v, const std::string& where, long long low, long long high) const;
    // A text of at most `most` bytes, never empty when `nonEmpty`.
    std::string text(const Json& v, const std::string& where, bool nonEmpty = true, std::size_t most = 200) const;
    bool flag(const Json& v, const std::string& where) const;

    template <int N>
    glm::vec<N, float> vec(const Json& v, const std::string& where, NumberRange range) const {
        if (!v.is_array() || v.size() != N)
            fail(where, "must be a list of " + std::to_string(N) + " numbers (got " + describe(v) + ")");
        glm::vec<N, float> out{};
        for (int i = 0; i < N; ++i) out[i] = real(v[static_cast<std::size_t>(i)], where + "/" + std::to_string(i), range);
        return out;
    }

    // A short, always valid, one-line rendering of a value for messages.
    static std::string describe(const Json& v);

private:
    std::string source_;
    Raise raise_;
};

template <class Error>
[[noreturn]] void raiseAs(const std::string& message) {
    throw Error(message);
}

} // namespace engine
