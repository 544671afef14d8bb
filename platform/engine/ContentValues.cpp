/*
 * Turns JSON values into range-checked numbers and scans text for bad UTF-8 or overlong lines.
 * Nothing here throws: the number readers return nullopt on a wrong type or range, and the text
 * scan returns its first problem as a message.
 */
#include "platform/engine/ContentValues.h"

#include <cmath>
#include <limits>

namespace ff {

std::optional<float> FloatOf(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  double v = j.get<double>();
  // NaN compares false with any limit, so the magnitude test alone would let it through.
  if (!std::isfinite(v) || std::fabs(v) > kLargestContentNumber) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<long long> WholeOf(const nlohmann::json& j, long long lo, long long hi) {
  if (j.is_number_integer()) {
    // A huge unsigned value would wrap if read as signed.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return std::nullopt;
    long long v = j.get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
  }
  if (j.is_number_float()) {
    double v = j.get<double>();
    // 3.0 is a whole number as written by tools that only know doubles.
    if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
      return std::nullopt;
    return static_cast<long long>(v);
  }
  return std::nullopt;
}

std::optional<int> IntOf(const nlohmann::json& j) {
  // The int limits passed here make the narrowing cast below lossless; 3.0 gives 3, while 3.5 is
  // refused.
  auto v = WholeOf(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

std::string TextProblem(const std::string& s) {
  // Smallest code point for each count of continuation bytes; anything lower is an overlong form,
  // such as C0 80 for 0.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  size_t line = 1, chars = 0;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    bool ok = extra >= 0 && s.size() - i > static_cast<size_t>(extra);
    // The mask keeps the lead byte's payload: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
    char32_t cp = ok ? (extra == 0 ? b : b & (0x3f >> extra)) : 0;
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (c & 0xc0) == 0x80;
      cp = (cp << 6) | (c & 0x3f);
    }
    // `!ok` must be tested first, since `extra` may be -1 and would index before kMin.
    if (!ok || cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
      return "not valid UTF-8 at byte " + std::to_string(i) + " (line " + std::to_string(line) + ")";
    i += static_cast<size_t>(extra) + 1;
    // Counts code points, not bytes, and leaves out the newline; the 1001st character on a line is
    // refused.
    if (cp == '\n') {
      ++line;
      chars = 0;
    } else if (++chars > kLongestTextLine) {
      return "line " + std::to_string(line) + " is longer than " + std::to_string(kLongestTextLine) + " characters";
    }
  }
  return "";
}

}  // namespace ff
