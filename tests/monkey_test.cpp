#include <gtest/gtest.h>

#include "testkit/BoardProbe.h"
#include "testkit/Monkey.h"
#include "platform/headless/SimDriver.h"
#include "testkit/WalletCheck.h"

namespace ff {
namespace {

struct MonkeyCase {
  int category, tier;
};

class MonkeyPlay : public ::testing::TestWithParam<MonkeyCase> {};

// A short run of random play per category and tier; make stress runs a
// million frames of the same.
TEST_P(MonkeyPlay, KeepsEveryInvariant) {
  const MonkeyCase c = GetParam();
  long deals = 0;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    SimDriver::Options o;
    o.seed = seed * 1000 + static_cast<uint64_t>(c.category + c.tier);
    // Seed 2 plays with a fill ratio of 0.5, so play with ads missing is covered too.
    o.adFill = seed == 2 ? "ratio:0.5" : "always";
    SimDriver driver(o);
    Monkey monkey(driver, o.seed);
    WalletCheck wallet(driver.GetEngine());
    // The lambda holds `wallet` by reference, so the wallet must outlive the Run call below.
    monkey.extraChecks.push_back([&](SimDriver&) { return wallet.Check(); });
    Monkey::Result r = monkey.Run(c.category, c.tier, 4000);
    ASSERT_TRUE(r.failures.empty()) << r.failures.front();
    EXPECT_GT(r.checks, 0);
    deals += r.deals;
  }
  // Summed over the seeds: a run without a deal may pass, but three such runs would have tested
  // nothing.
  EXPECT_GT(deals, 0);
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyPlay,
                         ::testing::Values(MonkeyCase{121, 1}, MonkeyCase{121, 2}, MonkeyCase{121, 3},
                                           MonkeyCase{119, 1}, MonkeyCase{119, 2}, MonkeyCase{119, 3},
                                           MonkeyCase{240, 1}, MonkeyCase{240, 2}, MonkeyCase{240, 3}));

// Seeds whose play once looked like breaks that were the monkey's own: a red
// name lying on the right one it pressed (the finger rightly takes the top
// one), and a name picked up again by a tap while its clock home ran on.
// Each played as fourfaces-monkey plays it, to the step it once failed at.
TEST(MonkeyPlay, SeedsThatOnceCriedWolfPlayClean) {
  const int categories[] = {121, 119, 240};
  for (uint64_t seed : {126, 682, 857, 1039, 1044, 1118, 1876, 2044, 2098, 2124, 2743, 2910}) {
    SCOPED_TRACE(seed);
    SimDriver::Options o;
    o.seed = seed;
    o.adFill = seed % 3 == 0 ? "ratio:0.5" : "always";
    o.answers = BoardProbe::FindAnswer;
    SimDriver driver(o);
    Monkey monkey(driver, seed);
    WalletCheck wallet(driver.GetEngine());
    monkey.extraChecks.push_back([&](SimDriver&) { return wallet.Check(); });
    Monkey::Result r = monkey.Run(categories[seed % 3], static_cast<int>((seed / 3) % 3) + 1, 20000);
    EXPECT_TRUE(r.failures.empty()) << r.failures.front();
    EXPECT_GT(r.checks, 100);
  }
}

}  // namespace
}  // namespace ff
