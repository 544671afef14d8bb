// Photos in memory: 8-bit RGB pixels, the limits every photo is held to,
// what a file's first bytes say it is, and the EXIF turn. The decoders
// (packs/Image.h) are libjpeg and libpng in the native builds; the browser
// decodes with its own and hands the builder the pixels. The limits and
// checks here hold for both.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ff::pack {

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // row after row, 3 bytes a pixel
  uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

struct Decoded {
  Pixels pixels;      // upright, as a viewer shows the photo
  std::string error;  // why it cannot be used; pixels are empty then
  int fullW = 0, fullH = 0;  // upright size before any decode-time reduction
};

// Nothing bigger is a photo anyone means; refusing it keeps memory bounded.
inline constexpr uint64_t kMaxPixels = 120'000'000;
// The largest camera files are a few tens of megabytes.
inline constexpr uintmax_t kLargestPhotoFile = 256u << 20;

// Why a picture of w x h pixels is refused.
std::string PixelLimitError(uint64_t w, uint64_t h);
// Why a file of `size` bytes is refused when at most `limit` are read.
std::string FileSizeError(uintmax_t size, uintmax_t limit);

enum class PhotoKind { kNone, kJpeg, kPng };
// What the first bytes of a file say it is; kNone with `error` set when it
// is neither picture.
PhotoKind SniffPhoto(const uint8_t* head, size_t n, std::string* error);

// Reorients pixels by an EXIF orientation code (1 .. 8; anything else is 1).
Pixels Orient(const Pixels& in, int orientation);

// The EXIF orientation code found in an APP1 segment's payload, 1 when none.
int ExifOrientation(const uint8_t* data, size_t size);

}  // namespace ff::pack
