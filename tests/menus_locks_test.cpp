// The tier locks of the main menu, the reward offer and the plain menu
// actions, through the real game scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SimFixture.h"

namespace ff {
namespace {

using nlohmann::json;

bool Shown(const json& d, const char* name) { return d["objects"][name]["shown"].get<bool>(); }
// A cover's own switch: the tiers panel holding it may be hidden meanwhile.
bool Open(test::Sim& sim, const char* cover) { return !sim.Find(cover)->SelfShown(); }
int Stored(const json& d, const char* key, int def = -1) {
  return d["store"].contains(key) ? d["store"][key].get<int>() : def;
}

TEST(MenusLocks, ExactlyFiveThousandCoinsOpenTheFirstLock) {
  test::Sim sim;
  sim.Run("pref koins 5000\nframes 2\ncall GameMenu.Sizedeclare(119)\ncall Firstmenu.Lock\nframes 1");
  auto d = sim.Dump();
  EXPECT_EQ(Stored(d, "koins"), 0);
  EXPECT_EQ(d["objects"]["coins2"]["text"], "0");
  EXPECT_TRUE(Open(sim, "g1"));
  EXPECT_FALSE(Open(sim, "g2"));
  EXPECT_EQ(Stored(d, "u1"), 1);
  EXPECT_EQ(Stored(d, "u2"), -1);
}

TEST(MenusLocks, OneCoinShortChangesNothing) {
  test::Sim sim;
  sim.Run("pref koins 4999\nframes 2\ncall GameMenu.Sizedeclare(119)\ncall Firstmenu.Lock\ncall Firstmenu.Lock2\nframes 1");
  auto d = sim.Dump();
  EXPECT_EQ(Stored(d, "koins"), 4999);
  EXPECT_FALSE(Open(sim, "g1"));
  EXPECT_FALSE(Open(sim, "g2"));
  EXPECT_EQ(Stored(d, "u1"), -1);
  EXPECT_EQ(Stored(d, "u2"), -1);
}

TEST(MenusLocks, SecondLockOfTheMixedCategory) {
  test::Sim sim;
  sim.Run("pref koins 12000\nframes 2\ncall GameMenu.Sizedeclare(240)\ncall Firstmenu.Lock2\nframes 1");
  auto d = sim.Dump();
  EXPECT_EQ(Stored(d, "koins"), 7000);
  EXPECT_FALSE(Open(sim, "g1"));
  EXPECT_TRUE(Open(sim, "g2"));
  EXPECT_EQ(Stored(d, "u6"), 1);
  EXPECT_EQ(Stored(d, "u5"), -1);
}

// A lock video's half on this side: Unlocking after a Lock that lacked coins.
TEST(MenusLocks, UnlockingAfterAFailedLockOpensThatLock) {
  struct Case {
    int category;
    const char* key;
  } cases[] = {{119, "u1"}, {240, "u5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    test::Sim sim;
    sim.Run("frames 2\ncall GameMenu.Sizedeclare(" + std::to_string(c.category) +
            ")\ncall Firstmenu.Lock\nframes 1");
    EXPECT_FALSE(Open(sim, "g1"));
    sim.Run("call Firstmenu.Unlocking\nframes 1");
    auto d = sim.Dump();
    EXPECT_TRUE(Open(sim, "g1"));
    EXPECT_FALSE(Open(sim, "g2"));
    EXPECT_EQ(Stored(d, c.key), 1);
    EXPECT_EQ(Stored(d, "koins"), 0);
  }
}

// Rewarded cards stay until closed, as a player who watches to the end.
SimDriver::Options Watching(uint64_t seed = 1) {
  SimDriver::Options o;
  o.seed = seed;
  o.adAutoClose = 0;
  return o;
}

TEST(MenusLocks, LockVideoAfterAFailedLockOpensIt) {
  test::Sim sim(Watching());
  sim.Run("frames 2\ntap play btn\ntap category women\ntap g1\nframes 10");
  auto d = sim.Dump();
  ASSERT_TRUE(Shown(d, "video lock"));
  sim.Run("tap video lock\nseconds 4\nad close\nframes 5");
  d = sim.Dump();
  EXPECT_TRUE(Open(sim, "g1"));
  EXPECT_FALSE(Open(sim, "g2"));
  EXPECT_EQ(Stored(d, "u1"), 1);
}

TEST(MenusLocks, ACodeOfOneCategoryNeverOpensTheOther) {
  test::Sim sim;
  sim.Run("frames 2\ncall GameMenu.Sizedeclare(119)\ncall Firstmenu.Lock\ncall GameMenu.Sizedeclare(240)\n"
          "call Firstmenu.Unlocking\nframes 1");
  auto d = sim.Dump();
  EXPECT_FALSE(Open(sim, "g1"));
  EXPECT_FALSE(Open(sim, "g2"));
  EXPECT_EQ(Stored(d, "u1"), -1);
  EXPECT_EQ(Stored(d, "u5"), -1);
}

TEST(MenusLocks, ChoosingACategoryShowsExactlyItsOwnStoredLocksOpen) {
  // Each visit of the tiers shows the chosen category's covers only: what
  // another category opened (or the men's choice hid) does not carry over.
  test::Sim sim;
  sim.Run("pref u2 1\npref u5 1\nframes 2\ntap play btn");
  struct Step {
    const char* category;
    bool g1, g2;
  } steps[] = {{"category women", true, false}, {"category everyone", false, true},
               {"category men", false, false}, {"category women", true, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.category);
    sim.Run(std::string("tap ") + s.category);
    auto d = sim.Dump();
    ASSERT_TRUE(Shown(d, "m3"));
    EXPECT_EQ(Shown(d, "g1"), s.g1);
    EXPECT_EQ(Shown(d, "g2"), s.g2);
    EXPECT_EQ(Stored(d, "u1"), -1);
    EXPECT_EQ(Stored(d, "u6"), -1);
    sim.Run("tap m3 back");
  }
}

TEST(MenusLocks, MenChoiceHidesBothCoversAndStoresNothing) {
  test::Sim sim;
  sim.Run("frames 2\ntap play btn\ntap category men");
  auto d = sim.Dump();
  EXPECT_TRUE(Open(sim, "g1"));
  EXPECT_TRUE(Open(sim, "g2"));
  for (const char* k : {"u1", "u2", "u5", "u6"}) EXPECT_EQ(Stored(d, k), -1) << k;
}

// The note on how to open a level stands under a tier that is locked, and
// only there: with both tiers open (the men's, or every lock paid) it goes.
TEST(MenusLocks, TheLockNoteShowsOnlyWhereATierIsLocked) {
  struct Case {
    const char* what;
    const char* prefs;
    const char* category;
    bool note;
  } cases[] = {
      {"men, no locks", "", "category men", false},
      {"women, both locked", "", "category women", true},
      {"women, one open", "pref u1 1\n", "category women", true},
      {"women, both open", "pref u1 1\npref u2 1\n", "category women", false},
      {"everyone, both open", "pref u5 1\npref u6 1\n", "category everyone", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Sim sim;
    sim.Run(std::string(c.prefs) + "frames 2\ntap play btn\ntap " + c.category + "\nframes 1");
    ASSERT_TRUE(sim.Find("m3")->Shown());
    EXPECT_EQ(sim.Find("m3 caption")->Shown(), c.note);
    // Back and into the women's tiers, whose first lock is shut here.
    if (std::string(c.prefs).empty()) {
      sim.Run("tap m3 back\ntap category women\nframes 1");
      EXPECT_TRUE(sim.Find("m3 caption")->Shown()) << "after coming back to locked tiers";
    }
  }
}

TEST(MenusLocks, PayingTheLastLockTakesTheNoteAway) {
  test::Sim sim;
  sim.Run("pref koins 10000\npref u2 1\nframes 2\ntap play btn\ntap category women\nframes 1");
  ASSERT_TRUE(sim.Find("m3 caption")->Shown());
  sim.Run("call Firstmenu.Lock\nframes 1");
  EXPECT_TRUE(Open(sim, "g1"));
  EXPECT_FALSE(sim.Find("m3 caption")->Shown());
}

TEST(MenusLocks, NoCoinsTakenWhenThereIsNothingToOpen) {
  struct Case {
    const char* setup;
    const char* op;
  } cases[] = {
      {"call GameMenu.Sizedeclare(121)", "Lock"},
      {"call GameMenu.Sizedeclare(121)", "Lock2"},
      {"call GameMenu.Sizedeclare(37)", "Lock"},
      {"pref u1 1\ncall GameMenu.Sizedeclare(119)", "Lock"},
      {"pref u6 1\ncall GameMenu.Sizedeclare(240)", "Lock2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setup) + " " + c.op);
    test::Sim sim;
    sim.Run("pref koins 6000\nframes 2\n" + std::string(c.setup) + "\ncall Firstmenu." + c.op + "\nframes 1");
    EXPECT_EQ(Stored(sim.Dump(), "koins"), 6000);
  }
}

TEST(MenusLocks, ReturnToTheMenuShowsTheCoversAgain) {
  test::Sim sim;
  sim.Run("frames 2\ncall GameMenu.Sizedeclare(121)\nframes 1");
  ASSERT_TRUE(Open(sim, "g1"));
  sim.Run("call Firstmenu.Locking\nframes 1");
  auto d = sim.Dump();
  EXPECT_FALSE(Open(sim, "g1"));
  EXPECT_FALSE(Open(sim, "g2"));
}

// A failed attempt leaves its cover's code behind; choosing the category
// again (whose control runs Unlocking for the stored locks) must not open it.
TEST(MenusLocks, AFailedAttemptOpensNothingWhenTheCategoryComesBack) {
  struct Case {
    const char* category;
    const char* cover;
    const char* tier;
    const char* key;
  } cases[] = {{"category women", "g1", "tier 2", "u1"}, {"category everyone", "g2", "tier 3", "u6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cover);
    test::Sim sim;
    sim.Run(std::string("tap play btn\ntap ") + c.category + "\ntap " + c.cover + "\ntap m3 back\ntap " + c.category +
            "\nframes 1\ntap " + c.tier + "\nframes 2");
    auto d = sim.Dump();
    EXPECT_FALSE(Shown(d, "game")) << "the locked tier was played";
    EXPECT_TRUE(Shown(d, "m3"));
    EXPECT_FALSE(Open(sim, c.cover));
    EXPECT_EQ(Stored(d, c.key), -1);
    EXPECT_EQ(Stored(d, "koins"), 0);
  }
}

// One payment opens the cover it paid for, even after the other cover was
// tried without enough coins.
TEST(MenusLocks, OnePaymentOpensOnlyTheLockPaidFor) {
  test::Sim sim;
  sim.Run("pref koins 4999\ntap play btn\ntap category women\ntap g1\ncall Progressdata.Addcoins(1)\ntap g2\nframes 1");
  auto d = sim.Dump();
  EXPECT_EQ(Stored(d, "koins"), 99);
  EXPECT_TRUE(Open(sim, "g2"));
  EXPECT_EQ(Stored(d, "u2"), 1);
  EXPECT_FALSE(Open(sim, "g1")) << "the first lock opened with the second one's payment";
  EXPECT_EQ(Stored(d, "u1"), -1);
}

// Both covers tried with no coins, then one lock video watched to the end:
// the cover whose video it was opens, the other stays shut.
TEST(MenusLocks, OneLockVideoOpensOnlyItsOwnLock) {
  struct Case {
    const char* category;
    const char* video;
    const char* opens;
    const char* shut;
    const char* key;
    const char* otherKey;
  } cases[] = {{"category women", "video lock 2", "g2", "g1", "u2", "u1"},
               {"category women", "video lock", "g1", "g2", "u1", "u2"},
               {"category everyone", "video lock", "g1", "g2", "u5", "u6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.video);
    test::Sim sim(Watching());
    sim.Run(std::string("frames 10\ntap play btn\ntap ") + c.category + "\ntap g1\ntap g2\nframes 10");
    ASSERT_TRUE(Shown(sim.Dump(), c.video));
    sim.Run(std::string("tap ") + c.video + "\nseconds 4\nad close\nframes 5");
    auto d = sim.Dump();
    EXPECT_TRUE(Open(sim, c.opens));
    EXPECT_EQ(Stored(d, c.key), 1);
    EXPECT_FALSE(Open(sim, c.shut));
    EXPECT_EQ(Stored(d, c.otherKey), -1);
  }
}

// Too few coins on a cover: a short notice says why, naming the video only
// where videos are on offer; it hides itself and takes no coins.
TEST(MenusLocks, TooFewCoinsSaysWhy) {
  struct Case {
    const char* ads;
    const char* text;
  } cases[] = {{"0", "5000 coins needed \u2014 or watch a video"}, {"3", "5000 coins needed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    test::Sim sim;
    sim.Run(std::string("pref ads ") + c.ads + "\npref koins 4999\ntap play btn\ntap category everyone\ntap g2");
    auto d = sim.Dump();
    ASSERT_TRUE(Shown(d, "coin note"));
    EXPECT_EQ(d["objects"]["coin note text"]["text"], c.text);
    EXPECT_EQ(Stored(d, "koins"), 4999);
    sim.Run("seconds 3");
    EXPECT_FALSE(Shown(sim.Dump(), "coin note")) << "the notice stays for good";
  }
  // Enough coins: the lock opens and nothing is said.
  test::Sim rich;
  rich.Run("pref koins 5000\ntap play btn\ntap category women\ntap g1");
  EXPECT_FALSE(Shown(rich.Dump(), "coin note"));
  EXPECT_TRUE(Open(rich, "g1"));
}

TEST(MenusOffer, DrawsCoinsOrAHintAndNamesWhatItGrants) {
  test::Sim sim(test::Seeded(11));
  sim.Run("frames 2");
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    sim.Run("call Firstmenu.Rewarding");
    json f = sim.Inspect("Firstmenu");
    std::string text = sim.Dump()["objects"]["offer text"]["text"];
    int rb = f["rb"];
    ASSERT_TRUE(rb == 1 || rb == 2) << rb;
    EXPECT_EQ(text, rb == 1 ? "+100 Coins" : "+1 Hint");
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(MenusOffer, ACoinsOfferGrantsAHundredCoins) {
  // Find a seed whose first draw offers coins, then watch the video.
  for (uint64_t seed = 1; seed < 40; ++seed) {
    test::Sim sim(Watching(seed));
    sim.Run("frames 30\ncall Firstmenu.Rewarding");
    if (sim.Inspect("Firstmenu")["rb"] != 1) continue;
    sim.Run("call Firstmenu.RewardMenu\nseconds 4\nad close\nframes 5");
    auto d = sim.Dump();
    EXPECT_EQ(Stored(d, "koins"), 100);
    return;
  }
  FAIL() << "no seed offered coins";
}

TEST(MenusActions, ResetTurnsAdsOnAndQuitEndsTheApplication) {
  test::Sim sim;
  sim.Run("frames 2\ncall Firstmenu.Reset\nframes 1");
  EXPECT_EQ(Stored(sim.Dump(), "ads"), 1);
  sim.Run("tap quit btn");
  auto d = sim.Dump();
  ASSERT_EQ(d["system"].size(), 1u);
  EXPECT_EQ(d["system"][0], "quit");
}

}  // namespace
}  // namespace ff
