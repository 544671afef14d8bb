// Loading the shipped content happens once at every start, before the first
// frame: with every check of files, numbers, texts, picture headers, fonts
// and sounds it must stay a small part of the cold-start budget.
#include <benchmark/benchmark.h>

#include "platform/engine/Content.h"

namespace {

void BM_ContentLoad(benchmark::State& state) {
  const std::string root = ff::Content::DefaultRoot();
  for (auto _ : state) benchmark::DoNotOptimize(ff::Content::Load(root));
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

}  // namespace
