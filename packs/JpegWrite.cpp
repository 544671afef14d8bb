/*
 * Compresses RGB pixels to JPEG bytes in memory. EncodeJpeg sets up the error manager and the Job,
 * Encode drives libjpeg, and a fatal error jumps from Fail back into Encode, which returns false.
 * EncodeJpeg then releases everything on either outcome.
 */
#include "packs/JpegWrite.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace ff::pack {

namespace {

// `mgr` must stay first, as Fail casts a pointer to it back to Failure.
struct Failure {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void Fail(j_common_ptr c) {
  auto* f = reinterpret_cast<Failure*>(c->err);
  c->err->format_message(c, f->message);
  std::longjmp(f->jump, 1);
}

// Everything the encode changes lives outside the frame that calls setjmp.
struct Job {
  const Pixels* px;
  int quality;
  unsigned char* out = nullptr;
  unsigned long size = 0;
};

bool Encode(Job& job, jpeg_compress_struct& c, Failure& f) {
  if (setjmp(f.jump)) return false;
  jpeg_create_compress(&c);
  // With `out` null, libjpeg allocates the buffer itself and leaves it to the caller to free.
  jpeg_mem_dest(&c, &job.out, &job.size);
  c.image_width = static_cast<JDIMENSION>(job.px->w);
  c.image_height = static_cast<JDIMENSION>(job.px->h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Reads in_color_space, so that is set before; it also resets the settings below, so they come
  // after.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, job.quality, TRUE);
  c.dct_method = JDCT_ISLOW;  // exact integer maths: the same bytes on every machine
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // libjpeg's signature wants a non-const row, though it only reads it.
    JSAMPROW row = const_cast<JSAMPROW>(job.px->At(0, static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Pixels& px, int quality, std::string* error) {
  if (px.w <= 0 || px.h <= 0) {
    if (error) *error = "no pixels to encode";
    return {};
  }
  jpeg_compress_struct c{};
  Failure f{};
  c.err = jpeg_std_error(&f.mgr);
  f.mgr.error_exit = Fail;
  Job job{&px, quality};
  bool ok = Encode(job, c, f);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> bytes;
  if (ok && job.out) bytes.assign(job.out, job.out + job.size);
  // The buffer came from malloc inside libjpeg, hence free; null is fine.
  std::free(job.out);
  if (!ok && error) *error = f.message;
  return bytes;
}

}  // namespace ff::pack
