// Progressdata in the real game scene: paid and charged by the board, asking
// for interstitials, opening locks, hints, the mode choice and the finale,
// driven as a player would through the headless driver.
#include <gtest/gtest.h>

#include <string>

#include "tests/SimFixture.h"

namespace ff {
namespace {

using test::Sim;

std::string Label(Sim& sim, const std::string& object) { return sim.Find(object)->text->text; }

// The option slot (1-6) whose label names the photo of quarter q, or 0.
int RightSlot(Sim& sim, int q) {
  const Sprite* s = sim.Find("photo " + std::to_string(q))->image->sprite;
  if (!s) return 0;
  for (int k = 1; k <= 6; ++k)
    if (sim.Find("btn " + std::to_string(k))->Shown() && Label(sim, "label " + std::to_string(k)) == s->name) return k;
  return 0;
}

// A slot whose label names none of the four photos, or 0.
int WrongSlot(Sim& sim) {
  for (int k = 1; k <= 6; ++k) {
    bool right = false;
    for (int q = 1; q <= 4; ++q) right = right || RightSlot(sim, q) == k;
    if (!right && sim.Find("btn " + std::to_string(k))->Shown()) return k;
  }
  return 0;
}

void Drag(Sim& sim, int slot, int q) {
  sim.Run("drag btn " + std::to_string(slot) + " photo " + std::to_string(q));
}

// Male category, six options (two of them wrong); the photos have slid in.
void StartPlay(Sim& sim) {
  sim.Run("frames 2\ncall GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(3)\nseconds 2");
}

// Names all four quarters; the next board comes 3 s later. A rating request
// that has come up is put off first, as a player would.
void SolveBoard(Sim& sim) {
  if (sim.Find("rate")->Shown()) sim.Run("tap rate later");
  for (int q = 1; q <= 4; ++q) {
    int k = RightSlot(sim, q);
    ASSERT_NE(k, 0) << "no option names photo " << q;
    Drag(sim, k, q);
  }
}

TEST(ProgressPlay, RightDropRaisesBothLabelsOneAFrameAndTheStoreFollows) {
  Sim sim;
  StartPlay(sim);
  int k = RightSlot(sim, 2);
  ASSERT_NE(k, 0);
  Drag(sim, k, 2);
  // The drop is judged in the release frame, whose count step already ran.
  int shown = std::stoi(Label(sim, "coins"));
  EXPECT_EQ(shown, 1);
  for (int f = 0; f < 30; ++f) {
    sim.Frames(1);
    int now = std::stoi(Label(sim, "coins"));
    ASSERT_EQ(now, std::min(shown + 1, 25)) << "frame " << f;
    ASSERT_EQ(Label(sim, "coins2"), Label(sim, "coins"));
    ASSERT_EQ(sim.Prefs().ReadInt("koins", -1), now);
    shown = now;
  }
}

TEST(ProgressPlay, WrongDropCostsTwentyAndAFifthOfTheHearts) {
  Sim sim;
  sim.Run("pref koins 10");
  StartPlay(sim);
  int wrong = WrongSlot(sim);
  ASSERT_NE(wrong, 0);
  Drag(sim, wrong, 1);
  sim.Run("frames 30");
  EXPECT_EQ(Label(sim, "coins"), "-10");
  EXPECT_EQ(sim.Prefs().ReadInt("koins", 0), -10);
  EXPECT_NEAR(sim.Find("heart bar")->image->fill, 0.8f, 1e-5);
}

TEST(ProgressPlay, FiveWrongDropsShowTheFailurePanelWithTheResult) {
  Sim sim;
  StartPlay(sim);
  sim.Run("tap mode hearts");
  EXPECT_TRUE(sim.Find("hearts")->Shown());
  EXPECT_FALSE(sim.Find("mode bar")->Shown());
  int k = RightSlot(sim, 1);
  Drag(sim, k, 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(sim.Find("failed")->Shown()) << "after " << i << " wrong drops";
    Drag(sim, WrongSlot(sim), 3);
    sim.Run("seconds 0.7");
  }
  EXPECT_TRUE(sim.Find("failed")->Shown());
  EXPECT_EQ(Label(sim, "failed title"), "Out of hearts");
  sim.Run("seconds 5");
  EXPECT_EQ(Label(sim, "Fcoins"), "-75");
}

TEST(ProgressPlay, TimerModeRunsOutOnTheBoard) {
  Sim sim;
  StartPlay(sim);
  EXPECT_TRUE(sim.Find("mode bar")->Shown());
  sim.Run("tap mode timer");
  EXPECT_FALSE(sim.Find("mode bar")->Shown());
  EXPECT_TRUE(sim.Find("handle")->Shown());
  EXPECT_EQ(sim.Inspect("Progressdata")["letcount"], true);
  sim.Run("seconds 4");
  EXPECT_EQ(Label(sim, "timer"), "6");
  sim.Run("seconds 6");
  EXPECT_TRUE(sim.Find("failed")->Shown());
  EXPECT_EQ(Label(sim, "failed title"), "Time's up");
  EXPECT_FALSE(sim.Find("handle")->Shown());
  // The panel's button leaves the board: the scene loads afresh on the menu.
  sim.Run("tap failed menu\nframes 2");
  EXPECT_FALSE(sim.Find("failed")->Shown());
  EXPECT_FALSE(sim.Find("game")->Shown());
  EXPECT_TRUE(sim.Find("menu")->Shown());
  EXPECT_EQ(sim.Inspect("Progressdata")["letcount"], false);
}

// The clock pauses at the fourth right drop and the next board gets a fresh,
// green 10 s, also after a wrong drop on the way.
TEST(ProgressPlay, TimerRestartsGreenForTheNextBoard) {
  Sim sim;
  StartPlay(sim);
  sim.Run("tap mode timer");
  Drag(sim, WrongSlot(sim), 4);
  sim.Run("seconds 5.5");
  EXPECT_EQ(sim.Find("timer")->text->color, Color::Red());
  SolveBoard(sim);
  float paused = sim.Inspect("Progressdata")["count"];
  sim.Run("seconds 1");
  EXPECT_EQ(sim.Inspect("Progressdata")["count"].get<float>(), paused);
  sim.Run("seconds 2.1");
  auto pd = sim.Inspect("Progressdata");
  EXPECT_EQ(pd["letcount"], true);
  EXPECT_GT(pd["count"].get<float>(), 9.8f);
  EXPECT_NE(sim.Find("timer")->text->color, Color::Red());
  EXPECT_GT(sim.Find("timer bar")->image->material.g, 0.9f);
}

TEST(ProgressPlay, InterstitialsFollowTheSecondFifthAndEighthLevel) {
  Sim sim;
  sim.Run("frames 10");
  sim.GetEngine().Ads().TakeCalls();
  for (int level = 1; level <= 9; ++level) {
    sim.Run("call Progressdata.Lvlincrease");
    int shows = 0;
    for (const std::string& c : sim.GetEngine().Ads().TakeCalls()) shows += c.rfind("ShowInterstitial", 0) == 0;
    bool expected = level == 2 || level == 5 || level == 8;
    EXPECT_EQ(shows, expected ? 1 : 0) << "level " << level;
    sim.Run("ad close\nframes 2");
  }
}

TEST(ProgressPlay, KeypassPaysFiveThousandAndRunsUnlocking) {
  for (int coins : {4999, 5000}) {
    Sim sim;
    sim.Run("pref koins " + std::to_string(coins) + "\npref u1 1\nframes 1\ncall Firstmenu.Unlock(119)");
    ASSERT_TRUE(sim.Find("g1")->SelfShown());
    sim.Run("call Progressdata.Keypass");
    bool paid = coins == 5000;
    EXPECT_EQ(Label(sim, "coins"), paid ? "0" : "4999");
    EXPECT_EQ(sim.Prefs().ReadInt("koins", -1), paid ? 0 : 4999);
    EXPECT_EQ(sim.Find("g1")->SelfShown(), !paid) << "Unlocking opens the lock stored as paid";
  }
}

TEST(ProgressPlay, HintTakesOneOnlyWhileAQuarterIsOpen) {
  Sim sim;
  sim.Run("pref m3 3");  // past the tutorial
  StartPlay(sim);
  sim.Run("tap bulb\nframes 70");
  EXPECT_EQ(Label(sim, "hint"), "4");
  EXPECT_EQ(sim.Prefs().ReadInt("hint", -1), 4);
  EXPECT_TRUE(sim.Find("pointer")->Shown());
  SolveBoard(sim);
  EXPECT_FALSE(sim.Find("pointer")->Shown());
  sim.Run("tap bulb\nframes 70");
  EXPECT_EQ(Label(sim, "hint"), "4") << "no quarter left to point at";
  EXPECT_FALSE(sim.Find("pointer")->Shown());
}

TEST(ProgressPlay, NoHintLeftOpensTheShop) {
  Sim sim;
  sim.Run("pref hint 0\npref m3 3");
  StartPlay(sim);
  sim.Dump();
  sim.Run("tap bulb");
  auto anims = sim.Dump()["animations"];
  bool shop = false;
  for (const auto& a : anims) shop = shop || a.get<std::string>().find("shop1") != std::string::npos;
  EXPECT_TRUE(shop) << anims.dump();
  EXPECT_EQ(Label(sim, "hint"), "0");
}

// A hundred boards played through: the 100th shows the finale with the run's
// result rolling from "1"; the level record advances once per board.
TEST(ProgressPlay, HundredthBoardShowsTheFinale) {
  Sim sim;
  StartPlay(sim);
  for (int board = 1; board <= 100; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    ASSERT_FALSE(sim.Find("winning")->Shown());
    SolveBoard(sim);
    sim.Run("seconds 4");
  }
  EXPECT_TRUE(sim.Find("winning")->Shown());
  EXPECT_EQ(sim.Inspect("Progressdata")["l"], 0);
  const int result = 100 * (4 * 25 + 100);
  EXPECT_EQ(sim.Inspect("Progressdata")["scoins"], std::to_string(result));
  EXPECT_EQ(sim.Prefs().ReadInt("m3", 0), 101);
  sim.Run("seconds 6");
  EXPECT_EQ(Label(sim, "Wcoins"), std::to_string(result));
  EXPECT_EQ(Label(sim, "coins"), std::to_string(result));
  sim.Run("tap winning continue");
  EXPECT_FALSE(sim.Find("winning")->Shown());
}

TEST(ProgressPlay, FinaleNearTheEndShowsTheRollFromOne) {
  Sim sim;
  StartPlay(sim);
  sim.Run("call Progressdata.Lchange(100)");
  SolveBoard(sim);
  int f = 0;
  while (!sim.Find("winning")->Shown() && f++ < 300) sim.Frames(1);
  ASSERT_TRUE(sim.Find("winning")->Shown());
  EXPECT_EQ(Label(sim, "Wcoins"), "1") << "the frame the panel opens";
  sim.Run("seconds 5.1");
  EXPECT_EQ(Label(sim, "Wcoins"), "200");
  EXPECT_EQ(sim.Inspect("Progressdata")["l"], 0);
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// The bar row shows the one bar that counts, and once the choice is gone a
// caption names the mode that plays: nothing drawn over anything else.
TEST(ProgressModes, OneBarCountsAndACaptionNamesTheMode) {
  struct Case {
    const char* choice;  // the mode control tapped, or none
    const char* bar;     // the bar in the row
    const char* hidden;  // the bar that must not show
    const char* caption;
  } cases[] = {
      {"", "hearts", "timer slider", "Hearts"},
      {"mode hearts", "hearts", "timer slider", "Hearts"},
      {"mode timer", "timer slider", nullptr, "10 s timer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.choice ? c.choice : "no choice");
    Sim sim;
    StartPlay(sim);
    EXPECT_TRUE(sim.Find("mode bar")->Shown());
    EXPECT_FALSE(sim.Find("mode caption")->Shown());
    EXPECT_TRUE(sim.Find("hearts")->Shown()) << "wrong drops cost hearts from the start";
    EXPECT_FALSE(sim.Find("timer")->Shown()) << "a clock that does not run";
    if (*c.choice) sim.Run(std::string("tap ") + c.choice + "\nframes 2");
    int k = WrongSlot(sim);
    ASSERT_NE(k, 0);
    Drag(sim, k, 1);
    sim.Run("frames 2");
    EXPECT_FALSE(sim.Find("mode bar")->Shown());
    ASSERT_TRUE(sim.Find("mode caption")->Shown()) << "the mode choice went without a word";
    EXPECT_EQ(Label(sim, "mode caption"), c.caption);
    EXPECT_TRUE(sim.Find(c.bar)->Shown());
    if (c.hidden) {
      EXPECT_FALSE(sim.Find(c.hidden)->Shown());
      EXPECT_FALSE(sim.Find("timer")->Shown());
    }
    // Whatever shows in the bar rows overlaps nothing else there.
    std::vector<Object*> shown;
    for (const char* n : {"timer", "timer slider", "hearts", "mode caption", "pause btn", "bulb", "back"})
      if (Object* o = sim.Find(n); o->Shown()) shown.push_back(o);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i]->WorldRect().Overlaps(shown[j]->WorldRect()))
            << shown[i]->Name() << " overlaps " << shown[j]->Name();
    // The hearts' own parts too: the heart icon and bar against the clock.
    if (sim.Find("timer slider")->Shown())
      for (const char* n : {"heart bar", "heart icon"})
        EXPECT_FALSE(sim.Find(n)->WorldRect().Overlaps(sim.Find("timer slider")->WorldRect())) << n;
  }
}

}  // namespace
}  // namespace ff
