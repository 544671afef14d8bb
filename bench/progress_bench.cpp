// Progressdata's per-frame work on its busiest frames: a coin count, the
// countdown with its label, slider and colour fade, and the store write.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/headless/SimDriver.h"
#include "progress/Progressdata.h"

namespace {

ff::SimDriver::Options Scene() {
  ff::SimDriver::Options o;
  o.content = FF_SOURCE_DIR "/tests/fixtures/progress";
  o.pack = FF_SOURCE_DIR "/content/pools";
  o.requirePeers = false;  // Progressdata alone, without the board, menus and ads it calls
  return o;
}

// The wallet kept busy: the countdown runs, a right drop every 25 frames
// keeps the coin count going, and a level every 500 frames gives the
// countdown a fresh 10 s before it runs out. `step` is one frame's work.
template <class Step>
void Busy(benchmark::State& state, Step step) {
  ff::SimDriver sim(Scene());
  sim.Frames(1);
  auto* pd = sim.GetEngine().Current()->Find<ff::Progressdata>();
  pd->Heartfill(4);
  pd->Lcount();
  long i = 0;
  for (auto _ : state) {
    if (i % 25 == 0) pd->Coinschange(0);
    if (i % 500 == 499) pd->Lvlincrease();
    step(sim, *pd);
    ++i;
  }
  benchmark::DoNotOptimize(pd);
}

void BM_ProgressUpdateBusy(benchmark::State& state) {
  Busy(state, [](ff::SimDriver&, ff::Progressdata& pd) { pd.Update(); });
}
BENCHMARK(BM_ProgressUpdateBusy);

// A whole frame of the small progress scene with the same work going on.
void BM_ProgressSceneFrame(benchmark::State& state) {
  Busy(state, [](ff::SimDriver& sim, ff::Progressdata&) { sim.Frames(1); });
}
BENCHMARK(BM_ProgressSceneFrame);

}  // namespace
