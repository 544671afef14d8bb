// A deal happens between boards and must not show; a frame while the player
// drags, and an idle frame of the game scene, must leave the frame budget
// nearly whole. Each benchmark builds the real game once, outside the timing.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "board/Randomgenerate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/headless/SimDriver.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// The game on the board screen of the mixed category with six options; a
// stored record keeps the free tutorial away. The store lives in memory.
std::unique_ptr<ff::SimDriver> Playing() {
  ff::SimDriver::Options o;
  o.seed = 3;
  auto sim = std::make_unique<ff::SimDriver>(o);
  std::ostringstream out, err;
  std::istringstream script(
      "pref ads 3\npref mf3 5\ncall GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(3)\nframes 120\n");
  if (!sim->Run(script, out, err)) throw std::runtime_error(err.str());
  return sim;
}

ff::Vec2 Screen(ff::Engine& e, float x, float y) { return e.camera.WorldToScreen({x, y, 0}); }

void BM_Quizgen(benchmark::State& state) {
  auto sim = Playing();
  ff::Randomgenerate* rg = sim->GetEngine().Current()->Find<ff::Randomgenerate>();
  for (auto _ : state) {
    rg->Quizgen();
    rg->Update();  // the per-frame refill of the no-repeat list, as between real deals
  }
}
BENCHMARK(BM_Quizgen);

// An option in hand going to and fro over the quarters: the drag follows the
// pointer and the zones report every crossing.
void BM_FrameWhileDragging(benchmark::State& state) {
  auto sim = Playing();
  ff::Engine& e = sim->GetEngine();
  e.PointerDown(Screen(e, -142, -298));
  e.Frame(kDt);
  e.PointerMove(Screen(e, -142, -250));
  e.Frame(kDt);
  const ff::Vec2 path[] = {Screen(e, -180, 268), Screen(e, 0, 268), Screen(e, 180, 268), Screen(e, 180, -20),
                           Screen(e, -180, -20), Screen(e, 0, -200)};
  size_t k = 0;
  for (auto _ : state) {
    e.PointerMove(path[k]);
    k = (k + 1) % std::size(path);
    e.Frame(kDt);
  }
}
BENCHMARK(BM_FrameWhileDragging);

void BM_IdleFrame(benchmark::State& state) {
  auto sim = Playing();
  ff::Engine& e = sim->GetEngine();
  for (auto _ : state) e.Frame(kDt);
}
BENCHMARK(BM_IdleFrame);

}  // namespace
