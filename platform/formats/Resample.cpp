/*
 * Chooses a window of the wanted aspect in a photo and resamples it to an exact size. FitQuarter
 * chains the two: FaceCrop adjusts the window from CenterCrop, then Resize builds weights for each
 * axis and applies them across and then down. Reduction works beforehand on sizes alone, telling a
 * decoder how far it may shrink.
 */
#include "platform/formats/Resample.h"

#include <algorithm>
#include <cmath>

namespace ff::pack {

namespace {

struct Tap {
  int index;
  float weight;
};

// For each of n outputs, the source samples (offset by `start`, count `len`)
// it is made of, with weights adding up to 1.
std::vector<std::vector<Tap>> Weights(int start, int len, int n) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(n));
  double scale = static_cast<double>(len) / n;
  for (int i = 0; i < n; ++i) {
    auto& t = taps[static_cast<size_t>(i)];
    // Shrinking: each output averages the stretch it covers. Five samples to two gives a scale of
    // 2.5, so output 0 takes samples 0, 1 and half of 2, weighted 0.4, 0.4 and 0.2.
    if (len >= n) {
      double a = i * scale, b = (i + 1) * scale;
      for (int s = static_cast<int>(a); s < len && s < b; ++s) {
        double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
        // Slivers left by rounding in a and b are dropped.
        if (cover > 1e-9) t.push_back({start + s, static_cast<float>(cover / scale)});
      }
    } else {
      // Growing: pixel centres are lined up, then held inside the window. Two samples to four
      // gives -0.25, 0.25, 0.75 and 1.25, the outer two clamped to 0 and 1.
      double c = (i + 0.5) * scale - 0.5;
      c = std::clamp(c, 0.0, static_cast<double>(len - 1));
      int s0 = static_cast<int>(c);
      int s1 = std::min(s0 + 1, len - 1);
      float f = static_cast<float>(c - s0);
      t.push_back({start + s0, 1 - f});
      if (s1 != s0) t.push_back({start + s1, f});
    }
  }
  return taps;
}

}  // namespace

Crop CenterCrop(int w, int h, int aw, int ah) {
  Crop c{0, 0, w, h};
  // Compare w/h with aw/ah without rounding.
  if (static_cast<long long>(w) * ah > static_cast<long long>(h) * aw) {
    // Adding half the divisor rounds to nearest; at least one pixel is kept for very thin photos.
    c.w = std::max(1, static_cast<int>((static_cast<long long>(h) * aw + ah / 2) / ah));
    c.x = (w - c.w) / 2;
  } else {
    c.h = std::max(1, static_cast<int>((static_cast<long long>(w) * ah + aw / 2) / aw));
    c.y = (h - c.h) / 2;
  }
  return c;
}

Crop FaceCrop(int w, int h, int aw, int ah) {
  Crop c = CenterCrop(w, h, aw, ah);
  // A 3000x4000 photo cropped square has 1000 rows to spare, so the window starts at row 100.
  if (c.h < h) c.y = (h - c.h) / 10;
  return c;
}

Pixels Resize(const Pixels& in, const Crop& from, int w, int h) {
  auto xs = Weights(from.x, from.w, w);
  auto ys = Weights(from.y, from.h, h);
  // Horizontal pass over the rows the window covers, then vertical.
  std::vector<float> mid(static_cast<size_t>(from.h) * w * 3);
  for (int y = 0; y < from.h; ++y) {
    const uint8_t* row = in.At(0, from.y + y);
    float* dst = &mid[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      float acc[3] = {0, 0, 0};
      for (const Tap& t : xs[static_cast<size_t>(x)])
        for (int c = 0; c < 3; ++c) acc[c] += t.weight * row[t.index * 3 + c];
      for (int c = 0; c < 3; ++c) dst[x * 3 + c] = acc[c];
    }
  }
  Pixels out;
  out.w = w;
  out.h = h;
  out.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = out.At(0, y);
    for (int x = 0; x < w * 3; ++x) {
      float acc = 0;
      // mid holds only the window's rows, so the photo's row index is shifted back by from.y.
      for (const Tap& t : ys[static_cast<size_t>(y)]) acc += t.weight * mid[static_cast<size_t>(t.index - from.y) * w * 3 + x];
      dst[x] = static_cast<uint8_t>(std::clamp(std::lround(acc), 0L, 255L));
    }
  }
  return out;
}

Pixels FitQuarter(const Pixels& in, int w, int h) { return Resize(in, FaceCrop(in.w, in.h, w, h), w, h); }

int Reduction(int w, int h, int minW, int minH) {
  // For 4000x3000 and a minimum of 600x600 the crop is 3000 square: 8 leaves 375, too few, and 4
  // leaves 750, so 4 is returned.
  Crop crop = CenterCrop(w, h, minW, minH);
  for (int d : {8, 4, 2})
    if (crop.w / d >= minW && crop.h / d >= minH) return d;
  return 1;
}

int Reduction(int w, int h, int minW, int minH, int keepSide) {
  int d = Reduction(w, h, minW, minH);
  // A photo already shorter than keepSide must keep its full side, which brings d down to 1.
  const int side = std::max(w, h), keep = std::min(side, keepSide);
  while (d > 1 && side / d < keep) d /= 2;
  return d;
}

}  // namespace ff::pack
