// A shared pack of 1 GB, the most a zip may be, taken in while the game
// draws: the frames must go on (each under 50 ms), so the import runs on the
// pack maker's thread on the desktop and the driver, and in shares of the
// zip between frames on the page.
//   BM_ImportLongestFrame  the longest a frame's look at the import (Poll,
//                          Take) takes while the thread imports
//   BM_ImportLongestStep   the longest share of the import in steps of 4 MB
//                          (the page's share of one frame), natively
//   BM_ImportLongestStepManyFaces  the same for a zip of many small
//                          pictures, where the work is per entry and per
//                          picture checked rather than per byte
// FF_BENCH_IMPORT_MB sets the zip's size (1024; the tests' short run takes
// less); FF_BENCH_IMPORT_FACES the faces of the second zip (6000).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "packs/PackArchive.h"
#include "packs/PackMakerThread.h"
#include "platform/formats/Crc32.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The zips' folders go when the benchmarks end: a gigabyte a run otherwise.
struct Leftovers {
  std::vector<std::string> dirs;
  ~Leftovers() {
    std::error_code ec;
    for (const std::string& d : dirs) fs::remove_all(d, ec);
  }
};
Leftovers& Made() {
  static Leftovers made;
  return made;
}

// The bytes of the sample cast's first picture.
std::string SamplePicture() {
  const std::string pools = std::string(FF_SOURCE_DIR) + "/content/pools/";
  nlohmann::json cast = nlohmann::json::parse(std::ifstream(pools + "manifest.json"));
  std::ifstream in(pools + cast["male"][0]["image"].get<std::string>(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A pack zip of about FF_BENCH_IMPORT_MB megabytes: pictures of 16 MB each
// (a sample-cast picture carrying a chunk of filler), six at least.
const std::string& BigZip() {
  static const std::string zip = [] {
    const char* env = std::getenv("FF_BENCH_IMPORT_MB");
    const int mb = env ? std::max(16, std::atoi(env)) : 1024;
    std::string t = "/tmp/ffbench-bigzip-XXXXXX";
    const std::string dir = mkdtemp(t.data());
    Made().dirs.push_back(dir);
    const std::string sample = SamplePicture();
    const int pictures = std::max(6, mb / 16 - 1);
    nlohmann::json list = nlohmann::json::array();
    fs::create_directories(dir + "/pack/everyone");
    for (int i = 0; i < pictures; ++i) {
      std::string file = "everyone/p" + std::to_string(i) + ".png";
      // The sample picture with a private chunk of filler before its end.
      const std::string data((16u << 20) - sample.size() - 64, static_cast<char>('a' + i % 26));
      std::string chunk = "prVt" + data, length(4, '\0'), crc(4, '\0');
      for (int k = 0; k < 4; ++k) {
        length[k] = static_cast<char>(data.size() >> (24 - 8 * k));
        crc[k] = static_cast<char>(ff::Crc32(chunk) >> (24 - 8 * k));
      }
      std::ofstream out(dir + "/pack/" + file, std::ios::binary);
      out << sample.substr(0, sample.size() - 12) << length << chunk << crc << sample.substr(sample.size() - 12);
      list.push_back({{"name", "Person " + std::to_string(i)}, {"image", file}});
    }
    std::ofstream(dir + "/pack/manifest.json") << nlohmann::json{{"format", "fourfaces-pack"}, {"version", 1}, {"everyone", list}}.dump();
    ff::PackArchive::Result r = ff::PackArchive::Export(dir + "/pack", dir + "/big.zip", false);
    fs::remove_all(dir + "/pack");
    return r.ok() ? dir + "/big.zip" : std::string();
  }();
  return zip;
}

// A pack zip of FF_BENCH_IMPORT_FACES faces, each the sample picture with a
// tail of its own.
const std::string& ManyFacesZip() {
  static const std::string zip = [] {
    const char* env = std::getenv("FF_BENCH_IMPORT_FACES");
    const int faces = env ? std::max(6, std::atoi(env)) : 6000;
    std::string t = "/tmp/ffbench-manyzip-XXXXXX";
    const std::string dir = mkdtemp(t.data());
    Made().dirs.push_back(dir);
    const std::string sample = SamplePicture();
    nlohmann::json list = nlohmann::json::array();
    fs::create_directories(dir + "/pack/everyone");
    for (int i = 0; i < faces; ++i) {
      std::string file = "everyone/p" + std::to_string(i) + ".png";
      std::ofstream(dir + "/pack/" + file, std::ios::binary) << sample << std::to_string(i);
      list.push_back({{"name", "Person " + std::to_string(i)}, {"image", file}});
    }
    std::ofstream(dir + "/pack/manifest.json") << nlohmann::json{{"format", "fourfaces-pack"}, {"version", 1}, {"everyone", list}}.dump();
    ff::PackArchive::Result r = ff::PackArchive::Export(dir + "/pack", dir + "/many.zip", false);
    fs::remove_all(dir + "/pack");
    return r.ok() ? dir + "/many.zip" : std::string();
  }();
  return zip;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ImportLongestFrame(benchmark::State& state) {
  const std::string& zip = BigZip();
  if (zip.empty()) return state.SkipWithError("the zip could not be made");
  const std::string out = fs::path(zip).parent_path() / "shelf" / "in";
  for (auto _ : state) {
    ff::PackMakerThread maker;
    std::string why;
    if (!maker.StartImport(zip, out, why)) return state.SkipWithError(why.c_str());
    double longest = 0;
    ff::PackMaker::Result r;
    for (bool done = false; !done;) {
      auto t0 = Clock::now();
      maker.Poll();
      done = maker.Take(r);
      longest = std::max(longest, Seconds(Clock::now() - t0));
      std::this_thread::sleep_for(std::chrono::milliseconds(16));  // the rest of a frame
    }
    state.SetIterationTime(longest);
    if (!r.ok) return state.SkipWithError(r.lines.empty() ? "the import failed" : r.lines[0].c_str());
    fs::remove_all(out);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(zip) >> 20);
}
BENCHMARK(BM_ImportLongestFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void LongestStep(benchmark::State& state, const std::string& zip) {
  if (zip.empty()) return state.SkipWithError("the zip could not be made");
  const std::string out = fs::path(zip).parent_path() / "shelf" / "steps";
  for (auto _ : state) {
    ff::PackArchive::Importer job(zip, out, false, ff::NativeInflater());
    double longest = 0;
    int steps = 0;
    for (bool more = true; more; ++steps) {
      auto t0 = Clock::now();
      more = job.Step(4ull << 20);
      longest = std::max(longest, Seconds(Clock::now() - t0));
    }
    state.SetIterationTime(longest);
    state.counters["steps"] = steps;
    if (!job.Outcome().ok()) return state.SkipWithError(job.Outcome().message.c_str());
    fs::remove_all(out);
  }
}
void BM_ImportLongestStep(benchmark::State& state) { LongestStep(state, BigZip()); }
BENCHMARK(BM_ImportLongestStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportLongestStepManyFaces(benchmark::State& state) {
  LongestStep(state, ManyFacesZip());
  if (!ManyFacesZip().empty()) state.counters["MB"] = static_cast<double>(fs::file_size(ManyFacesZip()) >> 20);
}
BENCHMARK(BM_ImportLongestStepManyFaces)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
