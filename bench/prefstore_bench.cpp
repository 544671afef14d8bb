// The controllers write "koins" every frame and read prefs on every screen;
// both must stay far below a frame's budget (WriteInt of a known key: 50 ns).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/io/FileSink.h"
#include "platform/engine/PrefStore.h"

namespace {

// The keys a played-in save holds, so lookups search a realistic table.
void Fill(ff::PrefStore& s) {
  for (const char* k : {"backbn", "facts", "hint", "koins", "sound", "music", "ads", "daily"}) s.WriteInt(k, 1);
  for (int i = 1; i <= 40; ++i) s.WriteInt("m" + std::to_string(i), i);
}

void BM_WriteIntKoins(benchmark::State& state) {
  ff::PrefStore s;
  Fill(s);
  int v = 0;
  for (auto _ : state) s.WriteInt("koins", ++v);
  benchmark::DoNotOptimize(s.ReadInt("koins", 0));
}
BENCHMARK(BM_WriteIntKoins);

// A frame that writes two keys misses the last-key shortcut every time.
void BM_WriteIntTwoKeys(benchmark::State& state) {
  ff::PrefStore s;
  Fill(s);
  int v = 0;
  for (auto _ : state) {
    s.WriteInt("koins", ++v);
    s.WriteInt("m17", v);
  }
  benchmark::DoNotOptimize(s.ReadInt("koins", 0));
}
BENCHMARK(BM_WriteIntTwoKeys);

void BM_ReadInt(benchmark::State& state) {
  ff::PrefStore s;
  Fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.ReadInt("koins", 0));
}
BENCHMARK(BM_ReadInt);

// The hitch of the frame on which Tick saves (write, fsync, rename, fsync).
void BM_FlushDirty(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "prefbench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  {
    ff::PrefStore s(std::make_unique<ff::FileSink>(dir + "/prefs.txt"));
    Fill(s);
    int v = 0;
    for (auto _ : state) {
      s.WriteInt("koins", ++v);
      if (!s.Flush()) state.SkipWithError("flush failed");
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushDirty)->Unit(benchmark::kMicrosecond);

}  // namespace
