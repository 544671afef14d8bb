// Study mode works between boards and at every judged drop, and sharing a
// pack runs while the player waits: a study deal, made between boards, must
// stay far inside one frame; a study save (an atomic replace, synced) must
// not cost a drop its frame; a class's pack must go out and come in at once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packs/Studybook.h"
#include "packs/Studydeal.h"
#include "platform/io/FileSink.h"
#include "platform/engine/Log.h"
#include "packs/PackArchive.h"
#include "platform/engine/Random.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Faces(int n) {
  std::vector<std::string> f;
  for (int i = 0; i < n; ++i) f.push_back("Person " + std::to_string(i));
  return f;
}

// A schedule in mid-study: every face seen, a third of them missed.
ff::Studydeal Studied(const std::vector<std::string>& pool) {
  ff::Studydeal d;
  for (size_t i = 0; i < pool.size(); ++i) {
    if (i % 3 == 0) d.Missed(pool[i], 1'766'577'600);
    else d.Right(pool[i], 1'766'577'600);
  }
  return d;
}

void BM_StudyDeal(benchmark::State& state) {
  auto pool = Faces(static_cast<int>(state.range(0)));
  ff::Studydeal d = Studied(pool);
  ff::Random rng(1);
  for (auto _ : state) benchmark::DoNotOptimize(d.Next(pool, 4, rng, 1'766'577'600 + 3 * 86400));
}
BENCHMARK(BM_StudyDeal)->Arg(240)->Arg(2000)->Arg(12000)->Unit(benchmark::kMicrosecond);

// The study file's text alone, the part of a save that is not the disk's.
void BM_StudyText(benchmark::State& state) {
  auto pool = Faces(static_cast<int>(state.range(0)));
  ff::Studydeal d = Studied(pool);
  for (auto _ : state) benchmark::DoNotOptimize(d.Text());
}
BENCHMARK(BM_StudyText)->Arg(2000)->Arg(12000)->Unit(benchmark::kMicrosecond);

std::string TempDir(const char* tag) {
  std::string t = std::string("/tmp/ffbench-") + tag + "-XXXXXX";
  return mkdtemp(t.data());
}

void BM_StudySave(benchmark::State& state) {
  const std::string dir = TempDir("study");
  auto pool = Faces(static_cast<int>(state.range(0)));
  ff::Log log;
  ff::Studybook book(std::make_unique<ff::FileSink>(dir + "/study.txt"), pool, log);
  book.Deal() = Studied(pool);
  for (auto _ : state) book.Save();
  fs::remove_all(dir);
}
BENCHMARK(BM_StudySave)->Arg(240)->Arg(2000)->Arg(12000)->Unit(benchmark::kMicrosecond);

// The sample cast is a pack of 240 faces.
const std::string kCast = std::string(FF_SOURCE_DIR) + "/content/pools";

void BM_PackExport240(benchmark::State& state) {
  const std::string dir = TempDir("zip");
  for (auto _ : state)
    if (!ff::PackArchive::Export(kCast, dir + "/cast.zip", false).ok()) state.SkipWithError("export failed");
  fs::remove_all(dir);
}
BENCHMARK(BM_PackExport240)->Unit(benchmark::kMillisecond);

void BM_PackImport240(benchmark::State& state) {
  const std::string dir = TempDir("unzip");
  if (!ff::PackArchive::Export(kCast, dir + "/cast.zip", false).ok()) state.SkipWithError("export failed");
  for (auto _ : state) {
    if (!ff::PackArchive::Import(dir + "/cast.zip", dir + "/shelf/cast", true).ok()) state.SkipWithError("import failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PackImport240)->Unit(benchmark::kMillisecond);

}  // namespace
