// Photos made on the spot for the pack tests: solid or patterned pixels,
// saved as PNG (the pack's own encoder) or JPEG (libjpeg), optionally with an
// EXIF orientation tag as cameras write it.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "packs/Image.h"
#include "packs/PngWrite.h"

namespace ff::test {

// Fills a w by h picture with one colour, three bytes a pixel and no padding between rows. 336 x
// 264 takes 266112 bytes.
inline pack::Pixels Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  pack::Pixels p;
  p.w = w;
  p.h = h;
  // The cast comes first so that the whole product is worked out in size_t rather than int.
  p.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < p.rgb.size(); i += 3) {
    p.rgb[i] = r;
    p.rgb[i + 1] = g;
    p.rgb[i + 2] = b;
  }
  return p;
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so it
// is closed before the function returns.
inline void SaveBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline void SavePng(const std::filesystem::path& path, const pack::Pixels& px) { SaveBytes(path, pack::EncodePng(px)); }

// An APP1 payload holding only an orientation tag, little- or big-endian.
inline std::vector<uint8_t> ExifWithOrientation(int orientation, bool bigEndian) {
  // Writes the low 16 bits in the chosen order: 0x0112 becomes 01 12 big-endian and 12 01
  // little-endian.
  auto u16 = [&](std::vector<uint8_t>& v, int x) {
    if (bigEndian) v.insert(v.end(), {uint8_t(x >> 8), uint8_t(x)});
    else v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)});
  };
  auto u32 = [&](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (bigEndian ? 24 - 8 * i : 8 * i)));
  };
  // The six-byte Exif prefix stands outside the TIFF data, whose offsets count from the byte-order
  // mark after it.
  std::vector<uint8_t> d = {'E', 'x', 'i', 'f', 0, 0};
  d.insert(d.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
  u16(d, 42);
  // The first directory follows the header directly: 2 bytes of mark, 2 of magic number and 4 of
  // this offset make 8.
  u32(d, 8);
  u16(d, 2);                       // two entries: an unrelated one first
  // Each entry is 12 bytes: tag, type, count, value. Four ASCII bytes fit in the value field
  // itself, so the last zero is text, not an offset.
  u16(d, 0x010f), u16(d, 2), u32(d, 4), u32(d, 0);  // Make
  u16(d, 0x0112), u16(d, 3), u32(d, 1);
  // A 16-bit value fills the first half of the four-byte field in either byte order, so it is
  // written before its padding.
  u16(d, orientation), u16(d, 0);
  u32(d, 0);
  return d;
}

// Orientation 0 writes no tag. Otherwise even values give big-endian EXIF and odd ones
// little-endian, so a run over several values covers both. The pixels are stored unturned.
inline std::vector<uint8_t> JpegBytes(const pack::Pixels& px, int quality = 92, int orientation = 0) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // Null and zero make libjpeg allocate the buffer itself.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(px.w);
  c.image_height = static_cast<JDIMENSION>(px.h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Reads the input colour space set above, and must precede the quality call, whose tables it
  // would otherwise reset.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  if (orientation) {
    auto exif = ExifWithOrientation(orientation, orientation % 2 == 0);
    // A marker is accepted only after compression starts and before the first scanline.
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  while (c.next_scanline < c.image_height) {
    // libjpeg's row type isn't const, though compression only reads the row. Each write advances
    // next_scanline, which ends the loop.
    JSAMPROW row = const_cast<JSAMPROW>(px.At(0, static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // Copied only after finishing, when the buffer pointer and size are final.
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  // Destroying the compressor doesn't release the memory destination's buffer; the caller owns it.
  std::free(mem);
  return out;
}

inline void SaveJpeg(const std::filesystem::path& path, const pack::Pixels& px, int orientation = 0) {
  SaveBytes(path, JpegBytes(px, 92, orientation));
}

}  // namespace ff::test
