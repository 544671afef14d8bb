// The wallet, the hint count and the run's level counter of Progressdata, on
// the small progress scene.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "tests/fixtures/progress/ProgressSim.h"

namespace ff {
namespace {

using test::ProgressScene;
using test::ProgressSim;

constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();

// With nothing stored, the wallet starts at 0 coins and the hints at 5, on both copies of each
// label.
TEST(ProgressWallet, EmptyStoreStartsWithNoCoinsAndFiveHints) {
  ProgressSim p;
  p.Frames(1);
  for (const char* label : {"coins", "coins2"}) EXPECT_EQ(p.Label(label), "0") << label;
  for (const char* label : {"hint", "hint2"}) EXPECT_EQ(p.Label(label), "5") << label;
  EXPECT_EQ(p.Stored("koins"), 0);
  EXPECT_EQ(p.Field("l"), 1);
  EXPECT_FLOAT_EQ(p.HeartFill(), 1);
}

TEST(ProgressWallet, StoredBalanceAndHintsAreShownAtStart) {
  ProgressSim p;
  p.sim.Run("pref koins 731\npref hint 2");
  p.Frames(1);
  EXPECT_EQ(p.Label("coins"), "731");
  EXPECT_EQ(p.Label("coins2"), "731");
  EXPECT_EQ(p.Label("hint2"), "2");
  EXPECT_EQ(p.Field("kains"), 731);
}

// Label, second label and store are compared after each single frame, so the store may not wait
// for the count to finish.
TEST(ProgressWallet, RightDropCountsUpOneCoinPerFrameAndTheStoreFollows) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Coinschange(0)");
  for (int i = 1; i <= 25; ++i) {
    p.Frames(1);
    ASSERT_EQ(p.Label("coins"), std::to_string(i)) << "frame " << i;
    ASSERT_EQ(p.Label("coins2"), std::to_string(i)) << "frame " << i;
    ASSERT_EQ(p.Stored("koins"), i) << "frame " << i;
  }
  // Extra frames after the 25th show that the count really stops.
  p.Frames(5);
  EXPECT_EQ(p.Label("coins"), "25");
  EXPECT_EQ(p.Field("canim"), false);
  EXPECT_EQ(p.Field("oc"), 0);
  EXPECT_EQ(p.Field("dc"), 0);
  EXPECT_EQ(p.Field("sc"), 25);
}

// The balance has no floor at zero: 10 less 20 ends at -10, and the negative value is stored as
// well.
TEST(ProgressWallet, WrongDropFromTenEndsBelowZero) {
  ProgressSim p;
  p.sim.Run("pref koins 10");
  p.Frames(1);
  p.Call("Coinschange(1)");
  for (int i = 1; i <= 20; ++i) {
    p.Frames(1);
    ASSERT_EQ(p.Label("coins"), std::to_string(10 - i)) << "frame " << i;
  }
  p.Frames(5);
  EXPECT_EQ(p.Label("coins"), "-10");
  EXPECT_EQ(p.Label("coins2"), "-10");
  EXPECT_EQ(p.Stored("koins"), -10);
  EXPECT_EQ(p.Field("banim"), false);
  EXPECT_EQ(p.Field("sc"), -20);
}

TEST(ProgressWallet, UnknownCoinChangeCodeOnlyRearmsTheRoll) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Coinschange(7)");
  // Longer than either known count, 25 up or 20 down, so a late change would show.
  p.Frames(30);
  EXPECT_EQ(p.Label("coins"), "0");
  EXPECT_EQ(p.Field("sc"), 0);
  EXPECT_EQ(p.Field("m"), 7);
}

// One call with the wallet before it and after it. The end values are expected on the labels and
// in the store alike.
struct AmountCase {
  const char* op;
  int startCoins, startHints;
  int coins, hints;  // shown and stored at once
  friend std::ostream& operator<<(std::ostream& o, const AmountCase& c) {
    return o << c.op << " from " << c.startCoins << " coins, " << c.startHints << " hints";
  }
};

class ProgressAmounts : public ::testing::TestWithParam<AmountCase> {};

// The single frame comes before the call, so that the stored start values are loaded. None comes
// after it, which sets grants apart from drops, whose coins are counted frame by frame.
TEST_P(ProgressAmounts, ShowAndStoreAtOnce) {
  const AmountCase c = GetParam();
  ProgressSim p;
  p.sim.Run("pref koins " + std::to_string(c.startCoins) + "\npref hint " + std::to_string(c.startHints));
  p.Frames(1);
  p.Call(c.op);
  // No frame has run: the change is not a count.
  EXPECT_EQ(p.Label("coins"), std::to_string(c.coins));
  EXPECT_EQ(p.Label("coins2"), std::to_string(c.coins));
  EXPECT_EQ(p.Stored("koins"), c.coins);
  EXPECT_EQ(p.Label("hint"), std::to_string(c.hints));
  EXPECT_EQ(p.Label("hint2"), std::to_string(c.hints));
  EXPECT_EQ(p.Stored("hint", 5), c.hints);
  EXPECT_EQ(p.Field("sc"), 0) << "coins granted outside play are not the run's result";
}

// The codes for coins are +100, +1000 and -5000, for hints -1, +1 and +10; other codes change
// nothing. Keypass takes 5000 only from a balance of at least 5000, so 4999 stays and 5000 becomes
// 0. At the limits, kMax - 400 plus 1000 stops at kMax, and kMin + 4000 less 5000 stops at kMin.
INSTANTIATE_TEST_SUITE_P(
    Codes, ProgressAmounts,
    ::testing::Values(AmountCase{"Addcoins(1)", 40, 5, 140, 5}, AmountCase{"Addcoins(2)", 40, 5, 1040, 5},
                      AmountCase{"Addcoins(3)", 6000, 5, 1000, 5}, AmountCase{"Addcoins(0)", 40, 5, 40, 5},
                      AmountCase{"Addcoins(4)", 40, 5, 40, 5}, AmountCase{"Addhints(1)", 40, 5, 40, 4},
                      AmountCase{"Addhints(2)", 40, 5, 40, 6}, AmountCase{"Addhints(3)", 40, 5, 40, 15},
                      AmountCase{"Addhints(9)", 40, 5, 40, 5}, AmountCase{"Keypass", 4999, 5, 4999, 5},
                      AmountCase{"Keypass", 5000, 5, 0, 5}, AmountCase{"Keypass", 12000, 5, 7000, 5},
                      // At the 32-bit limits the counts stop instead of wrapping.
                      AmountCase{"Addcoins(2)", kMax - 400, 5, kMax, 5}, AmountCase{"Addcoins(1)", kMax, 5, kMax, 5},
                      AmountCase{"Addcoins(3)", kMin + 4000, 5, kMin, 5},
                      AmountCase{"Addhints(3)", 40, kMax - 3, 40, kMax}, AmountCase{"Addhints(2)", 40, kMax, 40, kMax},
                      AmountCase{"Addhints(1)", 40, kMin, 40, kMin}));

// Counted awards stop at the limits too, and the store keeps what is shown.
TEST(ProgressWallet, CountsStopAtTheIntegerLimits) {
  struct Case {
    int start;
    const char* op;
    int end;
  } cases[] = {{kMax - 10, "Coinschange(0)", kMax}, {kMin + 5, "Coinschange(1)", kMin}, {kMax - 99, "Lvlincrease", kMax}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    ProgressSim p;
    p.sim.Run("pref koins " + std::to_string(c.start));
    p.Frames(1);
    p.Call(c.op);
    // More frames than the longest count, the 100 of a level.
    p.Frames(120);
    EXPECT_EQ(p.Label("coins"), std::to_string(c.end));
    EXPECT_EQ(p.Stored("koins"), c.end);
    // Both flags must drop although part of the award could not be counted; otherwise the count
    // would run on at the limit.
    EXPECT_EQ(p.Field("canim"), false);
    EXPECT_EQ(p.Field("banim"), false);
  }
}

// A level counter set to the top by a control still finishes into the finale.
TEST(ProgressLevels, ALevelCounterAtTheTopGoesToTheFinale) {
  // One more than kMax does not fit an int, so the counter has to reach the finale without that
  // addition.
  ProgressSim p;
  p.Frames(1);
  p.Call("Lchange(" + std::to_string(kMax) + ")");
  p.Call("Lvlincrease");
  p.Frames(1);
  EXPECT_TRUE(p.Shown("winning"));
  EXPECT_EQ(p.Field("l"), 0);
}

// Unknown codes write nothing: "hint" stays absent from the store.
TEST(ProgressWallet, UnknownHintCodeWritesNothing) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Addhints(0)");
  // The fallback of -1 tells an absent entry from a stored count; the default of 5 would hide the
  // difference.
  EXPECT_EQ(p.Stored("hint", -1), -1);
}

TEST(ProgressLevels, LevelAwardCountsUpAHundredAndStoresAtOnce) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Lvlincrease");
  EXPECT_EQ(p.Field("l"), 2);
  // The run's result takes the whole award at the call, while the balance needs 100 frames to
  // catch up.
  EXPECT_EQ(p.Field("sc"), 100);
  p.Frames(100);
  EXPECT_EQ(p.Label("coins"), "100");
  EXPECT_EQ(p.Stored("koins"), 100);
  EXPECT_EQ(p.Field("canim"), false);
}

// A right drop soon after a finished level lands inside the level's count;
// the balance must still end at exactly both awards.
TEST(ProgressLevels, RightDropDuringALevelCountAddsBoth) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Lvlincrease");
  // Ninety of the level's 100 coins are counted here. The drop raises what is still due to 35, so
  // 10 frames later the label reads 100, and it needs 25 more to reach 125.
  p.Frames(90);
  p.Call("Coinschange(0)");
  p.Frames(10);
  EXPECT_EQ(p.Label("coins"), "100") << "still counting";
  p.Frames(30);
  EXPECT_EQ(p.Label("coins"), "125");
  EXPECT_EQ(p.Stored("koins"), 125);
}

TEST(ProgressLevels, EveryFifthLevelPlaysTheEffectAndHidesItFiveSecondsLater) {
  ProgressSim p;
  p.Frames(1);
  Particles& fx = *p.sim.Find("sparkles")->particles;
  for (int level = 1; level <= 10; ++level) {
    int before = fx.plays;
    // The order matters: the counter starts at 1, so before Lvlincrease it still equals the level
    // being finished, and afterwards it is one higher.
    p.Call("Playpar");
    p.Call("Lvlincrease");
    bool fifth = level % 5 == 0;
    EXPECT_EQ(fx.plays - before, fifth ? 1 : 0) << "level " << level;
    EXPECT_EQ(p.Shown("sparkles"), fifth) << "level " << level;
    if (fifth) {
      // The two waits, 4.9 s and 0.2 s, bracket the moment 5 s after the effect started.
      p.sim.Run("seconds 4.9");
      EXPECT_TRUE(p.Shown("sparkles")) << "level " << level;
      p.sim.Run("seconds 0.2");
    } else {
      p.Frames(10);
    }
    EXPECT_FALSE(p.Shown("sparkles")) << "level " << level;
  }
}

// Two lost hearts leave 0.6. Level 8 is even and gives back 0.2, level 9 gives nothing, level 10
// fills the bar to 1, and level 12 would make it 1.2 without the cap.
TEST(ProgressLevels, LchangeThenALevelRefillsAHeartOnEvenNumbers) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Heartfill(1)");
  p.Call("Heartfill(1)");
  p.Call("Lchange(7)");
  p.Call("Lvlincrease");
  EXPECT_EQ(p.Field("l"), 8);
  EXPECT_NEAR(p.HeartFill(), 0.8f, 1e-5);
  p.Call("Lvlincrease");  // 9: odd, no refill
  EXPECT_NEAR(p.HeartFill(), 0.8f, 1e-5);
  p.Call("Lvlincrease");
  p.Call("Lvlincrease");
  p.Call("Lvlincrease");
  p.Call("Lvlincrease");
  EXPECT_FLOAT_EQ(p.HeartFill(), 1) << "the bar never fills past full";
}

TEST(ProgressLevels, FinaleAfterTheHundredthLevelRollsTheResultFromOne) {
  ProgressSim p;
  p.Frames(1);
  // A loss before the finale makes the result differ from the bare level award: -20 + 100 = 80.
  p.Call("Coinschange(1)");
  p.Call("Lchange(100)");
  p.Call("Lvlincrease");
  EXPECT_EQ(p.Field("l"), 0);
  EXPECT_TRUE(p.Shown("winning"));
  EXPECT_TRUE(p.Shown("sparkles"));
  EXPECT_EQ(p.Label("Doopcoins"), "1");
  EXPECT_EQ(p.Field("scoins"), "80");
  EXPECT_EQ(p.Field("letcount"), false);
  EXPECT_EQ(p.Field("tanim"), true);
  // The panel opens on "1", before the roll's first step.
  EXPECT_EQ(p.Label("Wcoins"), "1");
  EXPECT_EQ(p.Label("Fcoins"), "1");
  p.Frames(2);
  std::string rolling = p.Label("Wcoins");
  ASSERT_EQ(rolling.find_first_not_of("0123456789"), std::string::npos) << rolling;
  EXPECT_GE(std::stoi(rolling), 1);
  EXPECT_LT(std::stoi(rolling), 80);
  EXPECT_EQ(p.Label("Fcoins"), rolling);
  p.sim.Run("seconds 5.1");
  EXPECT_EQ(p.Label("Wcoins"), "80");
  EXPECT_EQ(p.Label("Fcoins"), "80");
  EXPECT_EQ(p.Field("tanim"), false);
  EXPECT_FALSE(p.Shown("sparkles"));
  // Balance and result agree here only because the wallet started at 0.
  EXPECT_EQ(p.Label("coins"), "80") << "the finale's 100 is counted onto the balance";
  // The run goes on: the next level is number 1 again.
  p.Call("Lvlincrease");
  EXPECT_EQ(p.Field("l"), 1);
}

// Any mix of right drops, wrong drops, level awards and granted coins, at any
// pace, moves the balance by exactly their sum; the labels never jump by more
// than a coin a frame except at a grant; every count ends.
TEST(ProgressWallet, InterleavedAwardsKeepTheBalanceExact) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ProgressSim p(ProgressScene(seed));
    p.sim.Run("pref koins 300");
    p.Frames(1);
    // The seed fixes the whole sequence, so a failing seed can be replayed. Plain remainders are
    // used because the standard distributions may give different numbers on another library.
    std::mt19937 rng(seed);
    int expected = 300, result = 0;
    int shown = 300;
    for (int step = 0; step < 150; ++step) {
      bool granted = false;
      switch (rng() % 6) {
        case 0: case 1: p.Call("Coinschange(0)"); expected += 25; result += 25; break;
        case 2: p.Call("Coinschange(1)"); expected -= 20; result -= 20; break;
        case 3: p.Call("Lvlincrease"); expected += 100; result += 100; break;
        // A grant belongs to the balance but not to the run's result, and it is the one change
        // that may move the label by more than a coin.
        case 4: p.Call("Addcoins(1)"); expected += 100; granted = true; break;
        // Pays nothing itself, but sends the next level award through the finale, which must still
        // pay its 100.
        default: if (rng() % 4 == 0) p.Call("Lchange(100)"); break;
      }
      // A gap of 0 puts calls in the same frame, and even 39 frames are too few for a level's 100
      // coins, so counts often overlap.
      int gap = static_cast<int>(rng() % 40);
      for (int f = 0; f < gap; ++f) {
        p.Frames(1);
        int now = std::stoi(p.Label("coins"));
        if (!granted) ASSERT_LE(std::abs(now - shown), 1) << "step " << step;
        granted = false;
        shown = now;
        auto pd = p.sim.Inspect("Progressdata");
        // Holds on every frame, also in the middle of a count: no award may be lost or counted
        // twice while several are under way.
        ASSERT_EQ(pd["c"].get<int>() + pd["oc"].get<int>() - pd["dc"].get<int>(), expected) << "step " << step;
      }
      // With no frame to absorb it, the grant's jump is already on the label; without this the
      // next step's first frame would look like an illegal jump.
      if (gap == 0 && granted) shown = std::stoi(p.Label("coins"));
    }
    // A step owes about 28 coins on average but runs only about 20 frames, so a backlog can build
    // up; these frames let it drain.
    p.Frames(5000);
    EXPECT_EQ(p.Label("coins"), std::to_string(expected));
    EXPECT_EQ(p.Label("coins2"), std::to_string(expected));
    EXPECT_EQ(p.Stored("koins"), expected);
    EXPECT_EQ(p.Field("sc"), result);
    EXPECT_EQ(p.Field("canim"), false);
    EXPECT_EQ(p.Field("banim"), false);
    EXPECT_EQ(p.Field("oc"), 0);
    EXPECT_EQ(p.Field("dc"), 0);
  }
}

}  // namespace
}  // namespace ff
