// Numbers given on a front end's command line, read whole and strictly:
// "12abc", "-3", " 5", "" and values out of range are refused (std::stoi
// would take the prefix, std::stoull would wrap a minus sign round), so the
// caller can print its usage and exit 2 instead of playing with a number
// nobody typed.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace ff {

// A whole number from 0 to `most`.
inline bool ReadWhole(const char* text, uint64_t most, uint64_t& out) {
  if (!text || !*text) return false;
  const char* end = text + std::strlen(text);
  uint64_t v = 0;
  auto [at, ec] = std::from_chars(text, end, v);
  if (ec != std::errc() || at != end || v > most) return false;
  out = v;
  return true;
}

// A finite decimal number, such as 0.5 or 2.
inline bool ReadDecimal(const char* text, double& out) {
  if (!text || !*text) return false;
  const char* end = text + std::strlen(text);
  double v = 0;
  auto [at, ec] = std::from_chars(text, end, v);
  if (ec != std::errc() || at != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace ff
