// From a photo file to the quarter's pixels: decoding by content, camera
// orientation, the centre crop and the resampling filters.
#include <gtest/gtest.h>

#include <cstdlib>

#include <png.h>

#include "tests/pack_photos.h"
#include "packs/Image.h"
#include "packs/PngWrite.h"
#include "platform/formats/Resample.h"

namespace ff::pack {
namespace {

using test::JpegBytes;
using test::Solid;

// Pixel (x, y) of a 3 x 2 picture has red x and green y, so every position is
// recognisable after a turn or a flip.
Pixels Marked() {
  Pixels p = Solid(3, 2, 0, 0, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      p.At(x, y)[0] = static_cast<uint8_t>(x);
      p.At(x, y)[1] = static_cast<uint8_t>(y);
    }
  return p;
}

TEST(PackImage, OrientationsShowThePhotoUpright) {
  // For each EXIF code: the size shown, then the source (x, y) seen at the
  // top-left and the top-right corner.
  struct Case {
    int code, w, h, tlx, tly, trx, try_;
  };
  const Case cases[] = {
      {1, 3, 2, 0, 0, 2, 0}, {2, 3, 2, 2, 0, 0, 0}, {3, 3, 2, 2, 1, 0, 1}, {4, 3, 2, 0, 1, 2, 1},
      {5, 2, 3, 0, 0, 0, 1}, {6, 2, 3, 0, 1, 0, 0}, {7, 2, 3, 2, 1, 2, 0}, {8, 2, 3, 2, 0, 2, 1},
  };
  for (const auto& c : cases) {
    Pixels o = Orient(Marked(), c.code);
    ASSERT_EQ(o.w, c.w) << c.code;
    ASSERT_EQ(o.h, c.h) << c.code;
    EXPECT_EQ(o.At(0, 0)[0], c.tlx) << c.code;
    EXPECT_EQ(o.At(0, 0)[1], c.tly) << c.code;
    EXPECT_EQ(o.At(o.w - 1, 0)[0], c.trx) << c.code;
    EXPECT_EQ(o.At(o.w - 1, 0)[1], c.try_) << c.code;
  }
}

TEST(PackImage, ExifOrientationIsFoundInBothByteOrders) {
  for (bool big : {false, true})
    for (int code : {1, 3, 6, 8}) {
      auto exif = test::ExifWithOrientation(code, big);
      EXPECT_EQ(ExifOrientation(exif.data(), exif.size()), code) << big;
    }
  auto bad = test::ExifWithOrientation(9, false);
  EXPECT_EQ(ExifOrientation(bad.data(), bad.size()), 1);
  auto cut = test::ExifWithOrientation(6, false);
  EXPECT_EQ(ExifOrientation(cut.data(), 20), 1);  // entries past the end are not read
}

TEST(PackImage, CentreCropKeepsTheQuarterAspect) {
  struct Case {
    int w, h;
    Crop want;
  };
  const Case cases[] = {
      {336, 264, {0, 0, 336, 264}}, {672, 528, {0, 0, 672, 528}},
      {1000, 264, {332, 0, 336, 264}},  // wide: sides cut
      {336, 1000, {0, 368, 336, 264}},  // tall: top and bottom cut
      {3000, 4000, {0, 821, 3000, 2357}},  // a phone portrait
      {1, 1, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    Crop got = CenterCrop(c.w, c.h, 336, 264);
    EXPECT_EQ(got.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(got.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(got.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(got.h, c.want.h) << c.w << "x" << c.h;
  }
}

// A phone portrait whose head fills the upper third: the default frame keeps
// the whole head (crown and chin inside the picture), where the centre cut
// would take the crown off; a wide photo is still cut at its centre.
TEST(PackImage, ThePortraitFrameKeepsAHeadInTheUpperThird) {
  Pixels photo = Solid(1200, 1600, 30, 90, 160);
  const int cx = 600, cy = 300, r = 210;  // rows 90 to 510: the upper third is 0 to 533
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) photo.At(x, y)[0] = 250, photo.At(x, y)[2] = 20;
  auto red = [](const Pixels& p, int y) {
    int n = 0;
    for (int x = 0; x < p.w; ++x) n += p.At(x, y)[0] > 200 && p.At(x, y)[2] < 60;
    return n;
  };
  Pixels q = FitQuarter(photo, 336, 264);
  int first = -1, last = -1;
  for (int y = 0; y < q.h; ++y)
    if (red(q, y) > 0) last = y, first = first < 0 ? y : first;
  EXPECT_GT(first, 0) << "the crown is inside the frame";
  EXPECT_LT(last, q.h - 1) << "the chin is inside the frame";
  EXPECT_EQ(red(q, 0), 0);
  Pixels centred = Resize(photo, CenterCrop(1200, 1600, 336, 264), 336, 264);
  EXPECT_GT(red(centred, 0), 0) << "the centre cut takes the crown off (the case this frame is for)";
  Crop wide = FaceCrop(1600, 1200, 336, 264);
  Crop centre = CenterCrop(1600, 1200, 336, 264);
  EXPECT_EQ(wide.x, centre.x);
  EXPECT_EQ(wide.y, centre.y);
}

TEST(PackImage, ShrinkingAveragesTheCoveredArea) {
  // One-pixel stripes of 0 and 255: a point sampler gives all black or all
  // white, an area average gives mid grey everywhere.
  Pixels stripes = Solid(8, 8, 0, 0, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 1; x < 8; x += 2) stripes.At(x, y)[0] = stripes.At(x, y)[1] = stripes.At(x, y)[2] = 255;
  Pixels half = Resize(stripes, {0, 0, 8, 8}, 4, 4);
  for (uint8_t v : half.rgb) EXPECT_EQ(v, 128);
  // A 3:1 shrink of a ramp 0, 3, 6 ... gives the mean of each triple.
  Pixels ramp = Solid(9, 1, 0, 0, 0);
  for (int x = 0; x < 9; ++x) ramp.At(x, 0)[0] = static_cast<uint8_t>(3 * x);
  Pixels third = Resize(ramp, {0, 0, 9, 1}, 3, 1);
  EXPECT_EQ(third.At(0, 0)[0], 3);
  EXPECT_EQ(third.At(1, 0)[0], 12);
  EXPECT_EQ(third.At(2, 0)[0], 21);
}

TEST(PackImage, GrowingInterpolates) {
  Pixels two = Solid(2, 1, 0, 0, 0);
  two.At(1, 0)[0] = 200;
  Pixels four = Resize(two, {0, 0, 2, 1}, 4, 1);
  EXPECT_EQ(four.At(0, 0)[0], 0);    // edges hold the end values
  EXPECT_EQ(four.At(1, 0)[0], 50);   // a quarter of the way
  EXPECT_EQ(four.At(2, 0)[0], 150);
  EXPECT_EQ(four.At(3, 0)[0], 200);
}

TEST(PackImage, ResizeReadsOnlyTheCropWindow) {
  Pixels p = Solid(30, 10, 255, 0, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) p.At(x, y)[0] = 0, p.At(x, y)[2] = 255;
  Pixels out = Resize(p, {10, 0, 10, 10}, 5, 5);
  for (size_t i = 0; i < out.rgb.size(); i += 3) {
    EXPECT_EQ(out.rgb[i], 0);
    EXPECT_EQ(out.rgb[i + 2], 255);
  }
}

TEST(PackImage, PngEncodingIsStableAndRoundTrips) {
  Pixels p = Marked();
  auto a = EncodePng(p), b = EncodePng(p);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  Decoded d = DecodePhotoBytes(a, 1, 1);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.pixels.rgb, p.rgb);
  std::string text(a.begin(), a.end());
  for (const char* chunk : {"tIME", "tEXt", "zTXt", "iTXt", "gAMA"}) EXPECT_EQ(text.find(chunk), std::string::npos) << chunk;
}

TEST(PackImage, TransparentPngLiesOnWhite) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = 2;
  img.height = 1;
  img.format = PNG_FORMAT_RGBA;
  const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 0, 0};  // opaque red, then fully clear
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, px, 0, nullptr));
  std::vector<uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&img, bytes.data(), &size, 0, px, 0, nullptr));
  Decoded d = DecodePhotoBytes(bytes, 1, 1);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(std::vector<uint8_t>(d.pixels.rgb.begin(), d.pixels.rgb.end()), (std::vector<uint8_t>{255, 0, 0, 255, 255, 255}));
}

// A 16-bit PNG as editors write it, without gamma information.
std::vector<uint8_t> Png16(int colourType, const std::vector<uint16_t>& samples, int w) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), 1, 16, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row;
  for (uint16_t v : samples) row.insert(row.end(), {uint8_t(v >> 8), uint8_t(v & 0xff)});  // big-endian
  EXPECT_EQ(row.size(), static_cast<size_t>(w * channels * 2));
  png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PackImage, SixteenBitPngsKeepTheirBrightness) {
  Decoded grey = DecodePhotoBytes(Png16(PNG_COLOR_TYPE_GRAY, {0x8080, 0x0000, 0xffff, 0x4040}, 4), 1, 1);
  ASSERT_EQ(grey.error, "");
  EXPECT_EQ(std::vector<uint8_t>(grey.pixels.rgb.begin(), grey.pixels.rgb.end()),
            (std::vector<uint8_t>{128, 128, 128, 0, 0, 0, 255, 255, 255, 64, 64, 64}));
  Decoded colour = DecodePhotoBytes(Png16(PNG_COLOR_TYPE_RGB, {0xffff, 0x0000, 0x4040, 0x8080, 0xc0c0, 0x2020}, 2), 1, 1);
  ASSERT_EQ(colour.error, "");
  EXPECT_EQ(std::vector<uint8_t>(colour.pixels.rgb.begin(), colour.pixels.rgb.end()),
            (std::vector<uint8_t>{255, 0, 64, 128, 192, 32}));
}

TEST(PackImage, JpegIsDecodedUprightAndReducedOnlyAsFarAsTheQuarterAllows) {
  // A landscape sensor image, left half red and right half blue, tagged
  // "turn 90 degrees clockwise": upright, red is on top.
  Pixels sensor = Solid(800, 400, 255, 0, 0);
  for (int y = 0; y < 400; ++y)
    for (int x = 400; x < 800; ++x) sensor.At(x, y)[0] = 0, sensor.At(x, y)[2] = 255;
  Decoded d = DecodePhotoBytes(JpegBytes(sensor, 95, 6), 168, 132);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.fullW, 400);
  EXPECT_EQ(d.fullH, 800);
  // The crop of 400x314 allows a reduction by 2 (200x157 >= 168x132), not by 4.
  EXPECT_EQ(d.pixels.w, 200);
  EXPECT_EQ(d.pixels.h, 400);
  EXPECT_GT(d.pixels.At(100, 10)[0], 200);
  EXPECT_GT(d.pixels.At(100, 390)[2], 200);
  Pixels q = Resize(d.pixels, CenterCrop(d.pixels.w, d.pixels.h, 336, 264), 336, 264);
  EXPECT_GT(q.At(5, 5)[0], 200);     // top left red
  EXPECT_GT(q.At(5, 258)[2], 200);   // bottom left blue
}

TEST(PackImage, BrokenFilesAreRefusedWithAReason) {
  // Noise, so that most of the file is picture data rather than tables.
  Pixels noise = Solid(128, 128, 0, 0, 0);
  for (size_t i = 0; i < noise.rgb.size(); ++i) noise.rgb[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  std::vector<uint8_t> jpeg = JpegBytes(noise);
  std::vector<uint8_t> png = EncodePng(Solid(64, 64, 10, 200, 30));
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"empty", {}, "empty"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a JPEG or PNG"},
      {"jpeg cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "cut short"},
      {"jpeg header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), "corrupt"},
      {"png cut short", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "PNG is corrupt"},
  };
  std::vector<uint8_t> marker = jpeg;  // a marker in the middle of the picture data
  marker[jpeg.size() / 2] = 0xff;
  marker[jpeg.size() / 2 + 1] = 0xd4;
  cases.push_back({"jpeg data breaks off", marker, "damaged"});
  std::vector<uint8_t> badCrc = png;
  badCrc[30] ^= 0xff;  // inside IHDR
  cases.push_back({"png bad header crc", badCrc, "PNG is corrupt"});
  for (const auto& c : cases) {
    Decoded d = DecodePhotoBytes(c.bytes, 1, 1);
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << c.label << ": " << d.error;
    EXPECT_TRUE(d.pixels.rgb.empty()) << c.label;
  }
}

TEST(PackImage, StrayBytesBetweenJpegSegmentsAreHarmless) {
  // Some cameras and editors leave padding before a marker; the picture is whole.
  std::vector<uint8_t> jpeg = JpegBytes(Solid(64, 48, 10, 200, 30));
  size_t sos = 2;
  while (!(jpeg[sos] == 0xff && jpeg[sos + 1] == 0xda)) ++sos;
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(sos), {0, 0, 0});
  Decoded d = DecodePhotoBytes(jpeg, 64, 48);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(d.pixels.w, 64);
  EXPECT_NEAR(d.pixels.At(32, 24)[1], 200, 4);
}

}  // namespace
}  // namespace ff::pack
