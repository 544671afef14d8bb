/*
 * Turns the bytes of a JPEG or PNG into RGB pixels, or into the reason they were refused.
 * DecodePhoto reads the file and passes its bytes to DecodePhotoBytes, which picks a decoder by
 * what SniffPhoto finds in them. On the JPEG path a fatal libjpeg error jumps back to
 * GuardedReadJpeg, while warnings only set flags that DecodeJpeg weighs once the read is over. The
 * PNG path reports through return values instead. Both hold the pixel count against kMaxPixels
 * before making room for the picture.
 */
#include "packs/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/formats/Resample.h"

// The native decoders: libjpeg and libpng.
namespace ff::pack {

namespace {

// `mgr` has to stay the first member: libjpeg hands the callbacks a pointer to it, which they cast
// back to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated = false;
  bool damaged = false;
};

// Stands in for libjpeg's error_exit, which must not return and by default ends the process.
void JpegFail(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  c->err->format_message(c, e->message);
  std::longjmp(e->jump, 1);
}

// Camera files often carry harmless stray bytes between segments; a file
// that ends early or whose picture data breaks off is refused, since part of
// the photo would be grey or smeared.
void JpegMessage(j_common_ptr c, int level) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  // A warning comes with level -1; 0 and above are trace messages.
  if (level >= 0) return;
  int code = c->err->msg_code;
  if (code == JWRN_JPEG_EOF) e->truncated = true;
  if (code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) {
    e->damaged = true;
    c->err->format_message(c, e->message);
  }
}

// Everything the decode changes lives here, outside the frame that calls
// setjmp, so a jump back from libjpeg finds it intact.
struct JpegJob {
  const std::vector<uint8_t>* bytes;
  int minW, minH, keepSide;
  Decoded out;
  Pixels px;
  std::vector<uint8_t> row;
  int orientation = 1;
  bool cmyk = false;
};

// The decoding proper; false when the size is refused before decoding.
bool ReadJpeg(JpegJob& job, jpeg_decompress_struct& cinfo) {
  jpeg_mem_src(&cinfo, job.bytes->data(), static_cast<unsigned long>(job.bytes->size()));
  // Has to come before jpeg_read_header, which otherwise skips APP1, the marker that carries Exif.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xffff);
  jpeg_read_header(&cinfo, TRUE);
  // A file can hold several APP1 segments (XMP uses the same marker), so the search goes on until
  // one gives an orientation other than 1.
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && job.orientation == 1) job.orientation = ExifOrientation(m->data, m->data_length);
  // Orientations 5 to 8 swap the sides, and sizes are reckoned for the upright photo: 4000 x 3000
  // stored with orientation 6 counts as 3000 x 4000.
  bool turned = job.orientation >= 5;
  uint64_t fw = turned ? cinfo.image_height : cinfo.image_width;
  uint64_t fh = turned ? cinfo.image_width : cinfo.image_height;
  job.out.fullW = static_cast<int>(fw);
  job.out.fullH = static_cast<int>(fh);
  auto denom = static_cast<unsigned>(Reduction(job.out.fullW, job.out.fullH, job.minW, job.minH, job.keepSide));
  // The limit applies to the reduced picture: with a denom of 4, a sixteenth of the pixels count.
  if (fw * fh / (denom * denom) > kMaxPixels) {
    job.out.error = PixelLimitError(fw, fh);
    return false;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = denom;
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so these files come out with four
  // components and are converted row by row below.
  job.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = job.cmyk ? JCS_CMYK : JCS_RGB;
  // Works out the scaled output size the buffers depend on, rounded up: 1001 pixels at a denom of
  // 2 give 501.
  jpeg_start_decompress(&cinfo);
  job.px.w = static_cast<int>(cinfo.output_width);
  job.px.h = static_cast<int>(cinfo.output_height);
  job.px.rgb.resize(static_cast<size_t>(job.px.w) * job.px.h * 3);
  job.row.resize(static_cast<size_t>(job.px.w) * cinfo.output_components);
  // Adobe writes CMYK inverted, which is what nearly every CMYK JPEG is.
  bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    uint8_t* dst = job.px.At(0, static_cast<int>(cinfo.output_scanline));
    JSAMPROW rows[1] = {job.row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    if (!job.cmyk) {
      std::memcpy(dst, job.row.data(), job.row.size());
      continue;
    }
    for (int x = 0; x < job.px.w; ++x) {
      const uint8_t* s = &job.row[static_cast<size_t>(x) * 4];
      // Both cases are brought to 255 meaning no ink, so colour times black gives RGB. With the
      // Adobe marker, s[ch] = 200 and k = 128 give (25600 + 127) / 255 = 100; the 127 rounds to
      // the nearest.
      int k = inverted ? s[3] : 255 - s[3];
      for (int ch = 0; ch < 3; ++ch) {
        int v = inverted ? s[ch] : 255 - s[ch];
        dst[x * 3 + ch] = static_cast<uint8_t>((v * k + 127) / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

// A fatal error lands here and becomes false. The jump skips destructors, so ReadJpeg must keep no
// local that has one alive across a libjpeg call; its buffers belong to `job`.
bool GuardedReadJpeg(JpegJob& job, jpeg_decompress_struct& cinfo, JpegError& err) {
  if (setjmp(err.jump)) return false;
  return ReadJpeg(job, cinfo);
}

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes, int minW, int minH, int keepSide) {
  JpegJob job{&bytes, minW, minH, keepSide, {}, {}, {}};
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.emit_message = JpegMessage;
  err.message[0] = 0;
  jpeg_create_decompress(&cinfo);
  bool ok = GuardedReadJpeg(job, cinfo, err);
  jpeg_destroy_decompress(&cinfo);
  Decoded out;
  out.fullW = job.out.fullW;
  out.fullH = job.out.fullH;
  if (!ok) {
    // A refused size left its own text in job.out.error; otherwise JpegFail left one in
    // err.message.
    out.error = !job.out.error.empty() ? job.out.error : std::string("the JPEG is corrupt (") + err.message + ")";
  } else if (err.truncated) {
    out.error = "the JPEG is cut short (the file ends before the picture does)";
  } else if (err.damaged) {
    out.error = std::string("the JPEG is damaged (") + err.message + ")";
  } else {
    out.pixels = job.orientation == 1 ? std::move(job.px) : Orient(job.px, job.orientation);
  }
  return out;
}

Decoded DecodePng(const std::vector<uint8_t>& bytes) {
  Decoded out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = std::string("the PNG is corrupt (") + image.message + ")";
    return out;
  }
  out.fullW = static_cast<int>(image.width);
  out.fullH = static_cast<int>(image.height);
  if (static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
    // png_image_finish_read, which would release the image, is not reached on this path.
    png_image_free(&image);
    out.error = PixelLimitError(image.width, image.height);
    return out;
  }
  // A 16-bit PNG without gamma information holds sRGB values like an 8-bit
  // one (what editors and cameras write); read as linear, mid grey would come
  // out far too light.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  // Must be set before PNG_IMAGE_SIZE, which reckons the buffer from it at 3 bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  Pixels px;
  px.w = out.fullW;
  px.h = out.fullH;
  px.rgb.resize(PNG_IMAGE_SIZE(image));
  png_color white = {255, 255, 255};
  // The format has no alpha, so transparency is blended onto `white`. A row stride of 0 means rows
  // packed without gaps, as the buffer is sized.
  if (!png_image_finish_read(&image, &white, px.rgb.data(), 0, nullptr)) {
    out.error = std::string("the PNG is corrupt (") + image.message + ")";
    png_image_free(&image);
    return out;
  }
  out.pixels = std::move(px);
  return out;
}

}  // namespace

// For any other kind `out` goes back without pixels, with whatever reason SniffPhoto wrote into
// it. The size wishes reach only the JPEG decoder; a PNG is decoded whole.
Decoded DecodePhotoBytes(const std::vector<uint8_t>& bytes, int minW, int minH, int keepSide) {
  Decoded out;
  PhotoKind kind = SniffPhoto(bytes.data(), bytes.size(), &out.error);
  if (kind == PhotoKind::kPng) return DecodePng(bytes);
  if (kind == PhotoKind::kJpeg) return DecodeJpeg(bytes, minW, minH, keepSide);
  return out;
}

Decoded DecodePhoto(const std::string& path, int minW, int minH, int keepSide) {
  std::string text;
  if (std::string why = ReadSmallFile(path, kLargestPhotoFile, text); !why.empty()) {
    Decoded out;
    out.error = why;
    return out;
  }
  return DecodePhotoBytes(std::vector<uint8_t>(text.begin(), text.end()), minW, minH, keepSide);
}

}  // namespace ff::pack
