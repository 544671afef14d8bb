// fourfaces-photos: made-up portrait photos for measuring packs of any size.
// Each photo is a camera-sized JPEG with what makes real portraits weigh:
// a soft background, a shaded face, fine hair, a patterned shirt and sensor
// grain. The same index always gives the same photo.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "packs/Image.h"
#include "packs/JpegWrite.h"

namespace {

namespace fs = std::filesystem;
using ff::pack::Pixels;

// A linear congruential generator whose state wraps modulo 2^64. The low bits of such a state
// repeat quickly, so Next returns the top 31. Unit gives steps of 0.0001 from 0 to 0.9999, never
// 1.
struct Rng {
  uint64_t s;
  uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
  float Unit() { return static_cast<float>(Next() % 10000) / 10000.0f; }
};

// Limits before converting, so -4 becomes 0 and 260 becomes 255 instead of wrapping round.
uint8_t Clamp(float v) { return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v)))); }

// Paints each pixel in layers, later ones replacing earlier: background, shirt, then hair or face,
// then grain. The order of the random draws is part of the result; adding or moving one changes
// the picture for every seed.
Pixels Portrait(int w, int h, uint64_t seed, bool headHigh) {
  Rng rng{seed * 2654435761ULL + 12345};
  float bg[3] = {60 + 150 * rng.Unit(), 60 + 150 * rng.Unit(), 60 + 150 * rng.Unit()};
  float skin[3] = {150 + 90 * rng.Unit(), 100 + 80 * rng.Unit(), 70 + 70 * rng.Unit()};
  float hair[3] = {20 + 120 * rng.Unit(), 15 + 80 * rng.Unit(), 10 + 60 * rng.Unit()};
  float shirt[3] = {40 + 200 * rng.Unit(), 40 + 200 * rng.Unit(), 40 + 200 * rng.Unit()};
  float stripe = 6 + 20 * rng.Unit(), hairWave = 2 + 4 * rng.Unit();
  float cx = w * (0.45f + 0.1f * rng.Unit()), cy = h * (0.42f + 0.06f * rng.Unit());
  float rx = w * (0.14f + 0.04f * rng.Unit()), ry = h * (0.24f + 0.04f * rng.Unit());
  // Replaces values already drawn rather than skipping the draws, so the colours for a seed stay
  // the same. At 1200 by 1600, ry is 160 and rx is held to 136, which keeps the head taller than
  // wide.
  if (headHigh) {  // a phone portrait: the head in the upper third
    cy = h * 0.2f;
    ry = h * 0.1f;
    rx = std::fmin(rx, ry * 0.85f);
  }
  Pixels p;
  p.w = w;
  p.h = h;
  p.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float fx = (x - cx) / rx, fy = (y - cy) / ry;
      // Squared distance in head radii: 0 at the centre of the face, 1 on its edge. Hair goes up
      // to 1.35, about 1.16 radii out.
      float d = fx * fx + fy * fy;
      float c[3];
      float shade = 0.75f + 0.25f * static_cast<float>(y) / h;
      for (int k = 0; k < 3; ++k) c[k] = bg[k] * shade + 25 * std::sin(x * 0.004f + k + y * 0.003f);
      // The shoulders widen downwards: the half width is 1.6 rx at the chin (cy + ry) and 2.6 rx
      // one ry lower.
      if (y > cy + ry * 0.9f && std::fabs(x - cx) < rx * (1.6f + (y - cy - ry) / ry)) {
        float band = std::sin((x + y * 0.3f) / stripe) > 0 ? 1.0f : 0.7f;
        for (int k = 0; k < 3; ++k) c[k] = shirt[k] * band;
      }
      // Tested before the face, so hair also covers the forehead where fy is below -0.2.
      if (d < 1.35f && fy < -0.2f) {  // hair, fine strands
        float strand = 0.6f + 0.4f * std::sin(x * hairWave * 0.3f + std::sin(y * 0.05f) * 4);
        for (int k = 0; k < 3; ++k) c[k] = hair[k] * strand;
      } else if (d < 1) {  // face, lit from the left
        // Gives 0.8 at the centre and the left edge but 0.5 at the right edge.
        float light = 0.8f + 0.3f * (-fx) * 0.5f - 0.15f * d;
        for (int k = 0; k < 3; ++k) c[k] = skin[k] * light;
        // fabs folds the face in half, so one ellipse draws both eyes, at fx -0.38 and 0.38.
        float ex = std::fabs(fx) - 0.38f, ey = fy + 0.1f;
        if (ex * ex * 30 + ey * ey * 90 < 1) c[0] = c[1] = c[2] = 35;  // eyes
        float my = fy - 0.45f;
        if (std::fabs(fx) < 0.3f && my * my * 400 < 1) c[0] *= 0.8f, c[1] *= 0.55f, c[2] *= 0.55f;  // mouth
      }
      uint8_t* o = p.At(x, y);
      // One value from about -6 to 6 shared by all three channels, so grain varies the brightness
      // and not the tint.
      float grain = (rng.Unit() - 0.5f) * 12;
      for (int k = 0; k < 3; ++k) o[k] = Clamp(c[k] + grain);
    }
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: fourfaces-photos COUNT DIR LAYOUT [WIDTH HEIGHT DISTINCT]\n"
                 "  LAYOUT: split (DIR/male, DIR/female), one (DIR itself) or camera (DIR itself,\n"
                 "  named IMG_0001.jpg ... as a phone names them, each head in the upper third).\n"
                 "  Photos past DISTINCT (default 400) are hard links to earlier ones.\n";
    return 2;
  }
  int count = std::atoi(argv[1]);
  fs::path dir = argv[2];
  bool split = std::string(argv[3]) == "split", camera = std::string(argv[3]) == "camera";
  // The size counts only when both WIDTH and HEIGHT are given; a width alone leaves 1600 by 1200.
  int w = argc > 5 ? std::atoi(argv[4]) : 1600, h = argc > 5 ? std::atoi(argv[5]) : 1200;
  int distinct = argc > 6 ? std::atoi(argv[6]) : 400;
  for (int i = 0; i < count; ++i) {
    char name[64];
    if (camera) std::snprintf(name, sizeof name, "IMG_%04d.jpg", i + 1);
    else std::snprintf(name, sizeof name, "%s %05d.jpg", split ? (i % 2 ? "Ms" : "Mr") : "Pupil", i);
    fs::path folder = split ? dir / (i % 2 ? "female" : "male") : dir;
    fs::create_directories(folder);
    fs::path file = folder / name;
    // Lets an interrupted run carry on, but photos already there keep their old size when other
    // dimensions are asked for.
    if (fs::exists(file)) continue;
    if (i >= distinct && !camera) {
      char first[64];
      // With 400 distinct photos, number 803 links to number 3. The folder and prefix below come
      // from j, not i, so the link finds its source even when DISTINCT is odd.
      int j = i % distinct;
      std::snprintf(first, sizeof first, "%s %05d.jpg", split ? (j % 2 ? "Ms" : "Mr") : "Pupil", j);
      fs::path from = (split ? dir / (j % 2 ? "female" : "male") : dir) / first;
      std::error_code ec;
      fs::create_hard_link(from, file, ec);
      // When linking fails, as on a file system without hard links, the photo is drawn from its
      // own index instead.
      if (!ec) continue;
    }
    std::vector<uint8_t> jpeg = ff::pack::EncodeJpeg(Portrait(w, h, static_cast<uint64_t>(i), camera), 90);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
  }
  return 0;
}
