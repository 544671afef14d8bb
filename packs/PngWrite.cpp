/*
 * Turns 8-bit RGB pixels into a PNG held in memory. EncodePng owns the libpng structs and a Sink;
 * Write drives libpng, whose callbacks add output to the Sink or store an error there and jump
 * back into Write.
 */
#include "packs/PngWrite.h"

#include <csetjmp>

#include <png.h>

namespace ff::pack {

namespace {

struct Sink {
  std::vector<uint8_t> bytes;
  std::string error;
};

void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* s = static_cast<Sink*>(png_get_io_ptr(png));
  s->bytes.insert(s->bytes.end(), data, data + n);
}

void Flush(png_structp) {}

void Fail(png_structp png, png_const_charp msg) {
  auto* s = static_cast<Sink*>(png_get_error_ptr(png));
  s->error = msg;
  // libpng requires that an error handler never return; this lands in the setjmp in Write, which
  // then returns false.
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

bool Write(png_structp png, png_infop info, const Pixels& px) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(px.w), static_cast<png_uint_32>(px.h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  // Each row must hold 3 * px.w contiguous bytes, as the header declares RGB at 8 bits.
  for (int y = 0; y < px.h; ++y) png_write_row(png, px.At(0, y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Pixels& px, std::string* error) {
  Sink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, Fail, Warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok) {
    png_set_write_fn(png, &sink, Append, Flush);
    ok = Write(png, info, px);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) {
    // No message was stored if creating a struct merely returned null, hence the fallback text.
    if (error) *error = sink.error.empty() ? "out of memory" : sink.error;
    return {};
  }
  return std::move(sink.bytes);
}

}  // namespace ff::pack
