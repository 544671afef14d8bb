/*
 * Recognises a photo by its first bytes, words the refusals for oversized ones, and handles the
 * turn a camera records beside the pixels. ExifOrientation yields a code from 1 to 8, which Orient
 * uses to copy the pixels upright. Both fall back to 1, meaning no turn, when the code is absent
 * or out of range.
 */
#include "platform/formats/Pixels.h"

#include <cstring>

namespace ff::pack {

namespace {

// Works in either byte order: 01 12 read big and 12 01 read little both give 0x0112.
uint32_t Read(const uint8_t* p, int n, bool big) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[big ? i : n - 1 - i]) << (8 * (n - 1 - i));
  return v;
}

}  // namespace

std::string PixelLimitError(uint64_t w, uint64_t h) {
  return "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
         std::to_string(kMaxPixels / 1'000'000) + " megapixels are taken";
}

std::string FileSizeError(uintmax_t size, uintmax_t limit) {
  return "the file is " + std::to_string(size / (1u << 20)) + " MB; at most " + std::to_string(limit >> 20) +
         " MB are read";
}

PhotoKind SniffPhoto(const uint8_t* head, size_t n, std::string* error) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (n >= 8 && std::memcmp(head, kPng, 8) == 0) return PhotoKind::kPng;
  if (n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return PhotoKind::kJpeg;
  if (error) *error = n == 0 ? "the file is empty" : "the file is not a JPEG or PNG picture";
  return PhotoKind::kNone;
}

int ExifOrientation(const uint8_t* d, size_t n) {
  // Six bytes of marker plus the eight-byte TIFF header; anything shorter could not hold the
  // header fields read below.
  if (n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0) return 1;
  const uint8_t* t = d + 6;
  size_t len = n - 6;
  bool big = t[0] == 'M' && t[1] == 'M';
  if (!big && !(t[0] == 'I' && t[1] == 'I')) return 1;
  uint32_t ifd = Read(t + 4, 4, big);
  if (ifd + 2 > len) return 1;
  uint32_t count = Read(t + ifd, 2, big);
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = ifd + 2 + static_cast<size_t>(i) * 12;
    if (e + 12 > len) return 1;
    // Type 3 is a 16-bit value, stored in the first two bytes of the entry's value field in either
    // byte order.
    if (Read(t + e, 2, big) == 0x0112 && Read(t + e + 2, 2, big) == 3) {
      uint32_t v = Read(t + e + 8, 2, big);
      return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
    }
  }
  return 1;
}

Pixels Orient(const Pixels& in, int o) {
  if (o < 2 || o > 8) return in;
  bool turned = o >= 5;
  Pixels out;
  out.w = turned ? in.h : in.w;
  out.h = turned ? in.w : in.h;
  out.rgb.resize(in.rgb.size());
  int w = in.w, h = in.h;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      int sx = x, sy = y;
      // Maps each output pixel back to its source. With code 6 a 4x3 photo becomes 3x4, and output
      // (0,0) comes from (0,2), the bottom left corner: a clockwise quarter turn.
      switch (o) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
      }
      std::memcpy(out.At(x, y), in.At(sx, sy), 3);
    }
  return out;
}

}  // namespace ff::pack
