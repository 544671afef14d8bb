// Fuzzes the pack tool's photo decoder: any bytes decode to pixels of the
// size they claim or to a reason, never a crash, hang or leak.
#include <cstdint>
#include <vector>

#include "packs/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ff::pack::Decoded d = ff::pack::DecodePhotoBytes(std::vector<uint8_t>(data, data + size), 16, 16);
  if (d.error.empty() && d.pixels.rgb.size() != static_cast<size_t>(d.pixels.w) * d.pixels.h * 3) __builtin_trap();
  if (!d.error.empty() && !d.pixels.rgb.empty()) __builtin_trap();
  return 0;
}
