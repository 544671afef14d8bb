// Checked reading of values out of content: numbers that must fit the field
// they fill, and text that must be valid UTF-8 of a bounded line length. The
// callers turn a refusal into a ContentError naming the file and the field.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ff {

// Scene numbers (positions, sizes, colours, durations) stay within this
// magnitude, so that arithmetic and pixel conversions on them never overflow.
inline constexpr double kLargestContentNumber = 1e6;
// The longest line of text content shows: a fact, a label, a name.
inline constexpr size_t kLongestTextLine = 1000;

// The value when `j` is a number of magnitude at most kLargestContentNumber.
std::optional<float> FloatOf(const nlohmann::json& j);
// The value when `j` is a whole number within [lo, hi].
std::optional<long long> WholeOf(const nlohmann::json& j, long long lo, long long hi);
std::optional<int> IntOf(const nlohmann::json& j);

// What is wrong with `text` as shown text: invalid UTF-8 ("not valid UTF-8 at
// byte 12") or a line longer than kLongestTextLine characters ("line 3 is
// 12000 characters long ..."); empty when it is fine.
std::string TextProblem(const std::string& text);

}  // namespace ff
