// fourfaces-monkey: seeded random play over every category and tier with the
// game's invariants checked after every step (make stress).
#include <cstdio>
#include <fstream>
#include <string>

#include "testkit/BoardProbe.h"
#include "platform/engine/Content.h"
#include "testkit/Monkey.h"
#include "platform/headless/SimDriver.h"
#include "testkit/WalletCheck.h"

int main(int argc, char** argv) {
  long total = 1000000;   // frames over all seeds
  long perSeed = 20000;   // frames of one seed
  uint64_t first = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--frames") total = std::stol(argv[i + 1]);
    else if (a == "--per-seed") perSeed = std::stol(argv[i + 1]);
    else if (a == "--first-seed") first = std::stoull(argv[i + 1]);
    else {
      std::fprintf(stderr, "usage: fourfaces-monkey [--frames N] [--per-seed N] [--first-seed S]\n");
      return 2;
    }
  }
  const int categories[] = {121, 119, 240};
  long frames = 0, checks = 0, deals = 0, steps = 0;
  int seeds = 0;
  try {
    for (uint64_t seed = first; frames < total; ++seed, ++seeds) {
      ff::SimDriver::Options o;
      o.seed = seed;
      o.adFill = seed % 3 == 0 ? "ratio:0.5" : "always";
      o.answers = ff::BoardProbe::FindAnswer;
      ff::SimDriver driver(o);
      ff::Monkey monkey(driver, seed);
      ff::WalletCheck wallet(driver.GetEngine());
      monkey.extraChecks.push_back([&](ff::SimDriver&) { return wallet.Check(); });
      int category = categories[seed % 3];
      int tier = static_cast<int>((seed / 3) % 3) + 1;
      ff::Monkey::Result r = monkey.Run(category, tier, std::min(perSeed, total - frames));
      frames += r.frames;
      checks += r.checks;
      deals += r.deals;
      steps += r.steps;
      if (!r.failures.empty()) {
        std::string file = "monkey-seed-" + std::to_string(seed) + ".sim";
        std::ofstream out(file);
        for (const auto& line : monkey.Script()) out << line << "\n";
        std::fprintf(stderr, "FAIL %s (category %d, tier %d)\nreplay: fourfaces-sim --seed %llu %s\n",
                     r.failures.front().c_str(), category, tier, static_cast<unsigned long long>(seed), file.c_str());
        return 1;
      }
    }
  } catch (const ff::ContentError& e) {
    std::fprintf(stderr, "fourfaces-monkey: %s\n", e.what());
    return 3;
  }
  std::printf("monkey: %ld frames, %d seeds, %ld steps, %ld deals, %ld invariant checks, 0 failures\n", frames, seeds,
              steps, deals, checks);
  return 0;
}
