/*
 * Runs a whole build. BuildPack sets up a PackBuild with the chosen encoder, MakeAll decodes and
 * makes the photos on worker threads while the calling thread reports progress, and Finish gives
 * the return value. Finish also runs when opening failed, with MakeAll left out.
 */
#include "packs/Pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "packs/JpegWrite.h"
#include "packs/PngWrite.h"

namespace ff::pack {

namespace {

std::vector<uint8_t> Jpeg(const Pixels& px, std::string* error) { return EncodeJpeg(px, kJpegQuality, error); }
std::vector<uint8_t> Png(const Pixels& px, std::string* error) { return EncodePng(px, error); }

// Makes every photo on all cores, each written as soon as it is made; the
// results keep the input order, so the threads change nothing in the output.
void MakeAll(PackBuild& build, const Options& o, std::ostream& report) {
  size_t count = build.Count();
  std::atomic<size_t> next{0}, done{0};
  unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
  // Never more threads than photos, but at least one.
  n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(1, count)));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < n; ++t)
    workers.emplace_back([&] {
      // next++ hands each index to one worker; done rises only after Make returns.
      for (size_t i; (i = next++) < count; ++done)
        build.Make(i, DecodePhoto(build.PhotoPath(i).string(), kQuarterW, kQuarterH,
                                  o.keepSources ? manifest::kSourceSide : 0));
    });
  auto show = [&](size_t k) {
    if (o.progress) report << "\rprocessing " << k << "/" << count << std::flush;
    if (o.onProgress) o.onProgress(k, count);
  };
  if (o.progress || o.onProgress) {
    // No real count equals SIZE_MAX, so the first pass shows its number even when it is 0.
    size_t shown = SIZE_MAX;
    while (done < count) {
      if (done != shown) show(shown = done);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The workers use build and the locals by reference, so they must end before this returns.
  for (auto& w : workers) w.join();
  if (o.progress || o.onProgress) {
    show(count);
    if (o.progress) report << "\n";
  }
}

}  // namespace

int BuildPack(const Options& o, std::ostream& report) {
  PackBuild build(o.src, o.out, o.png ? ".png" : ".jpg", o.png ? Png : Jpeg, o.keepSources && !o.png);
  if (!build.OpenFailed()) MakeAll(build, o, report);
  return build.Finish(report);
}

}  // namespace ff::pack
