// The library-free JPEG encoder the browser build writes its pictures with:
// what it writes must read back, through libjpeg, as the picture it was given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/pack_photos.h"
#include "platform/formats/BaselineJpeg.h"
#include "packs/Image.h"
#include "packs/JpegWrite.h"

namespace ff::pack {
namespace {

// Smooth gradients with a hard edge and a saturated patch: what portraits
// hold, and the hard cases of colour subsampling.
Pixels Portrait(int w, int h) {
  Pixels p = test::Solid(w, h, 0, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.At(x, y);
      px[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      px[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      px[2] = static_cast<uint8_t>(x < w / 2 ? 40 : 220);
      if (x > w / 4 && x < w / 3 && y > h / 4 && y < h / 2) px[0] = 255, px[1] = 255, px[2] = 255;
    }
  return p;
}

// Read back at full size: asked for less, libjpeg shrinks as it decodes.
Decoded ReadBack(const std::vector<uint8_t>& bytes, const Pixels& like) { return DecodePhotoBytes(bytes, like.w, like.h); }

double MeanError(const Pixels& a, const Pixels& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

TEST(PackBaselineJpeg, ReadsBackAsThePictureAtAnySize) {
  // The quarter itself, sizes that leave part of a macroblock over, one
  // pixel, and a strip.
  struct Case {
    int w, h;
  };
  for (Case c : {Case{336, 264}, Case{17, 9}, Case{1, 1}, Case{640, 8}, Case{15, 33}}) {
    Pixels in = Portrait(c.w, c.h);
    std::string error;
    std::vector<uint8_t> bytes = EncodeBaselineJpeg(in, kJpegQuality, &error);
    ASSERT_TRUE(error.empty()) << error;
    Decoded d = ReadBack(bytes, in);
    ASSERT_TRUE(d.error.empty()) << c.w << "x" << c.h << ": " << d.error;
    ASSERT_EQ(d.pixels.w, c.w);
    ASSERT_EQ(d.pixels.h, c.h);
    // As close to the picture as libjpeg's own at that quality; a wrong
    // table, a wrong zigzag or a lost bit would be far off.
    Decoded ref = ReadBack(EncodeJpeg(in, kJpegQuality), in);
    EXPECT_LT(MeanError(in, d.pixels), MeanError(in, ref.pixels) + 1.0) << c.w << "x" << c.h;
  }
}

TEST(PackBaselineJpeg, SizeAndQualityFollowLibjpeg) {
  Pixels in = Portrait(336, 264);
  std::vector<uint8_t> ours = EncodeBaselineJpeg(in, kJpegQuality);
  std::vector<uint8_t> theirs = EncodeJpeg(in, kJpegQuality);
  ASSERT_FALSE(ours.empty());
  Decoded a = ReadBack(ours, in), b = ReadBack(theirs, in);
  ASSERT_TRUE(a.error.empty() && b.error.empty());
  // Standard tables against optimised ones: somewhat bigger, never far.
  EXPECT_LT(ours.size(), theirs.size() * 3 / 2);
  // Quality matters as in libjpeg: lower quality, fewer bytes, more error.
  std::vector<uint8_t> low = EncodeBaselineJpeg(in, 30);
  Decoded c = ReadBack(low, in);
  ASSERT_TRUE(c.error.empty());
  EXPECT_LT(low.size(), ours.size());
  EXPECT_GT(MeanError(in, c.pixels), MeanError(in, a.pixels));
}

TEST(PackBaselineJpeg, SamePixelsGiveTheSameBytesAndNoPixelsAreRefused) {
  Pixels in = Portrait(64, 48);
  EXPECT_EQ(EncodeBaselineJpeg(in, 82), EncodeBaselineJpeg(in, 82));
  // Noise makes 0xFF bytes in the entropy data, which must be stuffed.
  Pixels noise = test::Solid(64, 64, 0, 0, 0);
  uint32_t seed = 12345;
  for (uint8_t& v : noise.rgb) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  Decoded n = ReadBack(EncodeBaselineJpeg(noise, 95), noise);
  EXPECT_TRUE(n.error.empty()) << n.error;
  std::string error;
  EXPECT_TRUE(EncodeBaselineJpeg(Pixels{}, 82, &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ff::pack
