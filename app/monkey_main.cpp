// fourfaces-monkey: seeded random play over every category and tier with the
// game's invariants checked after every step (make stress).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/OptionValues.h"
#include "testkit/BoardProbe.h"
#include "platform/engine/Content.h"
#include "testkit/Monkey.h"
#include "platform/headless/SimDriver.h"
#include "testkit/WalletCheck.h"

namespace {

constexpr const char* kUsage =
    "usage: fourfaces-monkey [--frames N] [--seeds N] [--per-seed N] [--first-seed S]\n"
    "Seeded random play over every category and tier, the game's invariants checked after every step.\n"
    "  --frames N      frames over all seeds (default 1000000; with --seeds, no limit but the seeds')\n"
    "  --seeds N       play N seeds, from the first one on\n"
    "  --per-seed N    frames of one seed at most (default 20000)\n"
    "  --first-seed S  the first seed (default 1)\n"
    "A failure names its seed and step, writes monkey-seed-S.sim to replay it and exits 1.\n";

// More frames than a day of monkey play is a typing slip.
constexpr uint64_t kMostFrames = 100'000'000'000ull;

}  // namespace

// Exit status: 0 when every seed passed, 1 for a broken invariant, 2 for a bad command line, 3
// when the content raises ContentError.
int main(int argc, char** argv) {
  uint64_t total = 1000000;  // frames over all seeds
  uint64_t perSeed = 20000;  // frames of one seed
  // A seedCount of 0 means --seeds was not given and only the frame total ends the run; an
  // explicit 0 is refused below, so the two cannot be confused.
  uint64_t first = 1, seedCount = 0;
  bool totalGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The pointer says both where the number goes and, compared with &first or &total further
    // down, which option is being read. Null marks an unknown option.
    uint64_t* into = a == "--frames" ? &total : a == "--per-seed" ? &perSeed : a == "--first-seed" ? &first
                   : a == "--seeds" ? &seedCount : nullptr;
    if (!into) {
      std::fprintf(stderr, "fourfaces-monkey: unknown option '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
    const char* v = i + 1 < argc ? argv[++i] : nullptr;
    // A seed may be any 64-bit number, 0 included; the other three are counts and must be from 1
    // to kMostFrames. The zero test reads what ReadWhole has just stored, so it has to come
    // second.
    if (!ff::ReadWhole(v, into == &first ? UINT64_MAX : kMostFrames, *into) || (into != &first && *into == 0)) {
      std::fprintf(stderr, "fourfaces-monkey: %s needs a whole number%s, not '%s'\n", a.c_str(),
                   into == &first ? "" : " from 1 to 100000000000", v ? v : "");
      return 2;
    }
    totalGiven = totalGiven || into == &total;
  }
  // With --seeds 5 alone, up to 5 x 20000 frames are played. With --frames 30000 as well, the run
  // stops at whichever limit comes first.
  if (seedCount > 0 && !totalGiven) total = UINT64_MAX;
  const int categories[] = {121, 119, 240};
  uint64_t frames = 0;
  long checks = 0, deals = 0, steps = 0;
  uint64_t seeds = 0;
  try {
    // The test on frames also keeps total - frames above zero where the seed's share is worked out
    // below.
    for (uint64_t seed = first; frames < total && (seedCount == 0 || seeds < seedCount); ++seed, ++seeds) {
      ff::SimDriver::Options o;
      o.seed = seed;
      // The same remainder picks the category, so ratio fill goes with 121 and constant fill with
      // 119 and 240.
      o.adFill = seed % 3 == 0 ? "ratio:0.5" : "always";
      o.answers = ff::BoardProbe::FindAnswer;
      ff::SimDriver driver(o);
      ff::Monkey monkey(driver, seed);
      ff::WalletCheck wallet(driver.GetEngine());
      // Holds wallet by reference, which is sound because Run is called within the same pass of
      // the loop.
      monkey.extraChecks.push_back([&](ff::SimDriver&) { return wallet.Check(); });
      int category = categories[seed % 3];
      // The remainder picks the category and the quotient the tier: seed 7 gives 7 % 3 = 1,
      // category 119, and 7 / 3 = 2, tier 3. Nine seeds in a row cover all nine pairs.
      int tier = static_cast<int>((seed / 3) % 3) + 1;
      // The last seed gets only what is left of the total. The sum below adds the frames really
      // played, which Run reports, not the number asked for.
      ff::Monkey::Result r = monkey.Run(category, tier, static_cast<long>(std::min(perSeed, total - frames)));
      frames += static_cast<uint64_t>(r.frames);
      checks += r.checks;
      deals += r.deals;
      steps += r.steps;
      // The first failure ends the whole run. The file goes to the working directory and replaces
      // one of the same name.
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
  // The loop has run at least once, since total is never 0, so first + seeds - 1 does not fall
  // below first: 50 seeds from 1 read "1 to 50".
  std::printf("monkey: %llu frames, %llu seeds (%llu to %llu), %ld steps, %ld deals, %ld invariant checks, 0 failures\n",
              static_cast<unsigned long long>(frames), static_cast<unsigned long long>(seeds),
              static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + seeds - 1), steps, deals,
              checks);
  return 0;
}
