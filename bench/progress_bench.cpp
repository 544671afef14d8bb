// Progressdata's per-frame work on its busiest frames: a coin count, the
// countdown with its label, slider and colour fade, and the store write.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/headless/SimDriver.h"
#include "progress/Progressdata.h"

namespace {

ff::SimDriver::Options Scene() {
  ff::SimDriver::Options o;
  o.content = FF_SOURCE_DIR "/tests/fixtures/progress";
  o.pack = FF_SOURCE_DIR "/content/pools";
  return o;
}

void BM_ProgressUpdateBusy(benchmark::State& state) {
  ff::SimDriver sim(Scene());
  sim.Frames(1);
  auto* pd = sim.GetEngine().Current()->Find<ff::Progressdata>();
  pd->Heartfill(4);
  pd->Lcount();
  long i = 0;
  for (auto _ : state) {
    // A right drop every 25 frames keeps the count running; a level every
    // 500 frames gives the countdown a fresh 10 s before it runs out.
    if (i % 25 == 0) pd->Coinschange(0);
    if (i % 500 == 499) pd->Lvlincrease();
    pd->Update();
    ++i;
  }
  benchmark::DoNotOptimize(pd);
}
BENCHMARK(BM_ProgressUpdateBusy);

// A whole frame of the small progress scene with the same work going on.
void BM_ProgressSceneFrame(benchmark::State& state) {
  ff::SimDriver sim(Scene());
  sim.Frames(1);
  auto* pd = sim.GetEngine().Current()->Find<ff::Progressdata>();
  pd->Heartfill(4);
  pd->Lcount();
  long i = 0;
  for (auto _ : state) {
    if (i % 25 == 0) pd->Coinschange(0);
    if (i % 500 == 499) pd->Lvlincrease();
    sim.Frames(1);
    ++i;
  }
}
BENCHMARK(BM_ProgressSceneFrame);

}  // namespace
