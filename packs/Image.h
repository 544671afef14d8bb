// Photos in and out of memory: 8-bit RGB pixels, decoded from JPEG or PNG.
// The decoders themselves (DecodePhoto, DecodePhotoBytes) are libjpeg and
// libpng, in the native builds only; the browser decodes with its own and
// hands the builder the pixels. The limits and checks here hold for both.
#pragma once
#include <cstdint>
#include <filesystem>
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

// Reads a JPEG or PNG by its content, not its extension. JPEG orientation
// tags are applied; a transparent PNG is laid on white. A JPEG may be decoded
// reduced by 2, 4 or 8 when the centre crop to the quarter's aspect stays at
// least minW x minH, which is what a big camera photo needs to be quick.
Decoded DecodePhoto(const std::string& path, int minW, int minH);

// The same, from bytes already read.
Decoded DecodePhotoBytes(const std::vector<uint8_t>& bytes, int minW, int minH);

// Reads a regular file of at most `limit` bytes into `out`; why not, else
// empty. A FIFO, a device or a link to one (/dev/zero) is refused unread.
std::string ReadSmallFile(const std::filesystem::path& path, uintmax_t limit, std::string& out);

// Reorients pixels by an EXIF orientation code (1 .. 8; anything else is 1).
Pixels Orient(const Pixels& in, int orientation);

// The EXIF orientation code found in an APP1 segment's payload, 1 when none.
int ExifOrientation(const uint8_t* data, size_t size);

}  // namespace ff::pack
