/*
 * Turns a photo's bytes into upright RGB pixels, or into a plain reason why it cannot. The file is
 * read whole under a size limit, its first bytes choose the JPEG or PNG decoder, and either one
 * reports failure through Decoded::error, leaving the pixels empty. A JPEG may be decoded at a
 * fraction of its size, so fullW and fullH keep the original dimensions, already turned upright,
 * for callers that judge the photo's resolution. Each decode keeps its state in its own call,
 * since the pack builder runs several at once.
 */
#include "tools/pack/Image.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "tools/pack/Resample.h"

namespace ff::pack {

namespace {

// Nothing bigger is a photo anyone means; refusing it keeps memory bounded.
constexpr uint64_t kMaxPixels = 120'000'000;
// The largest camera files are a few tens of megabytes.
constexpr uintmax_t kLargestPhotoFile = 256u << 20;

std::string SizeError(uint64_t w, uint64_t h) {
  return "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
         std::to_string(kMaxPixels / 1'000'000) + " megapixels are taken";
}

// mgr must stay the first member: libjpeg hands the callbacks only a jpeg_error_mgr pointer, and
// they cast it back to reach the rest.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated = false;
  bool damaged = false;
};

// libjpeg requires error_exit not to return, and its default ends the process. The message is
// formatted first, while the error's details are at hand, then control lands in GuardedReadJpeg.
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
  // Warnings come with level -1; 0 and up is trace text. A warning only sets a flag here: decoding
  // runs on, and DecodeJpeg refuses the picture afterwards.
  if (level >= 0) return;
  int code = c->err->msg_code;
  if (code == JWRN_JPEG_EOF) e->truncated = true;
  if (code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) {
    e->damaged = true;
    c->err->format_message(c, e->message);
  }
}

// Joins n bytes, at most 4, into a number; the caller checks that they exist. The bytes 01 12 read
// as big-endian and 12 01 read as little-endian both give 0x0112.
uint32_t Read(const uint8_t* p, int n, bool big) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[big ? i : n - 1 - i]) << (8 * (n - 1 - i));
  return v;
}

// Everything the decode changes lives here, outside the frame that calls
// setjmp, so a jump back from libjpeg finds it intact.
struct JpegJob {
  const std::vector<uint8_t>* bytes;
  int minW, minH;
  Decoded out;
  Pixels px;
  std::vector<uint8_t> row;
  int orientation = 1;
  bool cmyk = false;
};

// The decoding proper; false when the size is refused before decoding.
bool ReadJpeg(JpegJob& job, jpeg_decompress_struct& cinfo) {
  jpeg_mem_src(&cinfo, job.bytes->data(), static_cast<unsigned long>(job.bytes->size()));
  // Must come before the header is read, since libjpeg skips APP1 segments it was not told to
  // keep, and the orientation would be lost.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xffff);
  jpeg_read_header(&cinfo, TRUE);
  // APP1 also carries data other than Exif, for which ExifOrientation gives 1, so the search goes
  // on until a segment yields a turn.
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && job.orientation == 1) job.orientation = ExifOrientation(m->data, m->data_length);
  // Orientations 5 to 8 swap the axes. The crop is worked out on the upright size, because minW
  // and minH describe the upright picture.
  bool turned = job.orientation >= 5;
  uint64_t fw = turned ? cinfo.image_height : cinfo.image_width;
  uint64_t fh = turned ? cinfo.image_width : cinfo.image_height;
  job.out.fullW = static_cast<int>(fw);
  job.out.fullH = static_cast<int>(fh);
  Crop crop = CenterCrop(job.out.fullW, job.out.fullH, job.minW, job.minH);
  unsigned denom = 1;
  // Takes the strongest reduction whose crop still covers the minimum. For a crop of 1200x942 and
  // a minimum of 336x264, 8 leaves a width of 150 and 4 leaves 300, both too narrow; 2 leaves
  // 600x471, so denom is 2. A smaller crop stays at 1.
  for (unsigned d : {8u, 4u, 2u})
    if (crop.w / static_cast<int>(d) >= job.minW && crop.h / static_cast<int>(d) >= job.minH) {
      denom = d;
      break;
    }
  // The limit counts pixels as decoded: 16000x12500 is 200 million, but at half scale only 50
  // million are held, so it passes.
  if (fw * fh / (denom * denom) > kMaxPixels) {
    job.out.error = SizeError(fw, fh);
    return false;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = denom;
  // libjpeg turns YCCK into CMYK but neither into RGB, so that last step is done by hand below.
  job.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = job.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  job.px.w = static_cast<int>(cinfo.output_width);
  job.px.h = static_cast<int>(cinfo.output_height);
  job.px.rgb.resize(static_cast<size_t>(job.px.w) * job.px.h * 3);
  job.row.resize(static_cast<size_t>(job.px.w) * cinfo.output_components);
  // Adobe writes CMYK inverted, which is what nearly every CMYK JPEG is.
  bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    // The row's place is taken before the read, because jpeg_read_scanlines advances
    // output_scanline.
    uint8_t* dst = job.px.At(0, static_cast<int>(cinfo.output_scanline));
    JSAMPROW rows[1] = {job.row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    if (!job.cmyk) {
      std::memcpy(dst, job.row.data(), job.row.size());
      continue;
    }
    for (int x = 0; x < job.px.w; ++x) {
      const uint8_t* s = &job.row[static_cast<size_t>(x) * 4];
      // Both k and v become amounts of light, 255 meaning no ink, and their product is scaled back
      // with rounding: v 200 and k 128 give (25600 + 127) / 255 = 100.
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

// The jump skips destructors, so the buffers belong to the job in DecodeJpeg, which frees them
// normally after a failure too.
bool GuardedReadJpeg(JpegJob& job, jpeg_decompress_struct& cinfo, JpegError& err) {
  if (setjmp(err.jump)) return false;
  return ReadJpeg(job, cinfo);
}

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes, int minW, int minH) {
  JpegJob job{&bytes, minW, minH, {}, {}, {}};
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
    // Only the size refusal fills job.out.error; any other failure came through JpegFail, which
    // left its text in err.message.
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
  // Checked before the pixel buffer is allocated. PNGs are decoded at full size, so here every
  // pixel counts. The early return must free the image itself, as the finishing read is never
  // reached.
  if (static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    out.error = SizeError(image.width, image.height);
    return out;
  }
  // A 16-bit PNG without gamma information holds sRGB values like an 8-bit
  // one (what editors and cameras write); read as linear, mid grey would come
  // out far too light.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = PNG_FORMAT_RGB;
  Pixels px;
  px.w = out.fullW;
  px.h = out.fullH;
  // PNG_IMAGE_SIZE depends on image.format, so the format has to be set first.
  px.rgb.resize(PNG_IMAGE_SIZE(image));
  // The output has no alpha channel, so libpng blends transparent parts onto this white.
  png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, &white, px.rgb.data(), 0, nullptr)) {
    out.error = std::string("the PNG is corrupt (") + image.message + ")";
    png_image_free(&image);
    return out;
  }
  out.pixels = std::move(px);
  return out;
}

}  // namespace

// Gives 1, meaning upright, for whatever it cannot make sense of, so a bad Exif block never costs
// the photo. The 14 bytes are the 6 of the Exif prefix and the 8 of the TIFF header, from which
// the offsets inside are counted.
int ExifOrientation(const uint8_t* d, size_t n) {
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
    // A count that promises more entries than the data holds ends the search here.
    if (e + 12 > len) return 1;
    // Tag 0x0112 is the orientation and type 3 a 16-bit number, small enough to sit in the entry
    // itself, 8 bytes in.
    if (Read(t + e, 2, big) == 0x0112 && Read(t + e + 2, 2, big) == 3) {
      uint32_t v = Read(t + e + 8, 2, big);
      return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
    }
  }
  return 1;
}

// Works backwards, finding for each output pixel the input pixel it comes from. With o = 6 and a
// 4x3 input the output is 3x4, and its top left takes sx 0, sy 2, the input's bottom left: a
// quarter turn clockwise. Values outside 2 to 8 return a plain copy.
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

Decoded DecodePhotoBytes(const std::vector<uint8_t>& bytes, int minW, int minH) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  // The content decides, not the file's extension; the length tests keep short files from being
  // read past their end.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return DecodePng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    return DecodeJpeg(bytes, minW, minH);
  Decoded out;
  out.error = bytes.empty() ? "the file is empty" : "the file is not a JPEG or PNG picture";
  return out;
}

// Returns an empty string on success, else the reason. The limit is checked before memory is
// taken, and anything but a regular file is refused before it is opened.
std::string ReadSmallFile(const std::filesystem::path& path, uintmax_t limit, std::string& out) {
  std::error_code ec;
  auto st = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(st)) return "the file cannot be read (" + (ec ? ec.message() : "missing") + ")";
  if (!std::filesystem::is_regular_file(st)) return "the file cannot be read (not a regular file)";
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "the file cannot be read (" + ec.message() + ")";
  if (size > limit)
    return "the file is " + std::to_string(size / (1u << 20)) + " MB; at most " + std::to_string(limit >> 20) +
           " MB are read";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("the file cannot be read (") + std::strerror(errno) + ")";
  out.assign(static_cast<size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk since its size was taken; only the bytes that really arrived are
  // kept, and a short read is no error.
  out.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) return "the file cannot be read";
  return "";
}

Decoded DecodePhoto(const std::string& path, int minW, int minH) {
  std::string text;
  if (std::string why = ReadSmallFile(path, kLargestPhotoFile, text); !why.empty()) {
    Decoded out;
    out.error = why;
    return out;
  }
  return DecodePhotoBytes(std::vector<uint8_t>(text.begin(), text.end()), minW, minH);
}

}  // namespace ff::pack
