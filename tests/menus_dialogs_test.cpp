// Dialogs over the board, played by keys and taps: the keyboard's focus
// stays within the dialog on top, the back key closes the top layer first,
// and a control that cannot act looks so and takes no tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "platform/engine/FocusRing.h"

namespace ff {
namespace {

bool Within(const Object* o, const Object* outer) {
  for (; o; o = o->Parent())
    if (o == outer) return true;
  return false;
}

// Every stop Tab reaches in two rounds lies within one of `dialogs`, and
// Enter on each opens nothing behind them.
void FocusStaysWithin(test::Sim& sim, std::vector<const char*> dialogs) {
  std::vector<Object*> outers;
  for (const char* d : dialogs) outers.push_back(sim.Find(d));
  auto stops = FocusRing::Stops(sim.GetEngine());
  ASSERT_FALSE(stops.empty()) << "nothing to focus in " << dialogs[0];
  for (size_t i = 0; i < 2 * stops.size() + 2; ++i) {
    sim.Run("key tab\nframes 1");
    Object* f = sim.GetEngine().Focused();
    ASSERT_NE(f, nullptr);
    bool in = false;
    for (Object* o : outers) in = in || Within(f, o);
    EXPECT_TRUE(in) << f->Name() << " lies behind " << dialogs[0];
  }
}

constexpr const char* kBoard = "frames 2\ntap play btn\ntap category men\ntap tier 1\nseconds 1";

TEST(Dialogs, FocusStaysWithinTheDialogOnTop) {
  struct Case {
    const char* what;
    const char* open;
    std::vector<const char*> dialogs;
  } cases[] = {
      {"time's up", "tap mode timer\nseconds 12", {"failed"}},
      {"paused", "tap pause btn\nseconds 1", {"pause panel"}},
      {"the shop over the pause card", "tap pause btn\nseconds 1\ntap pause shop\nseconds 1", {"shop panel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Sim sim;
    sim.Run(kBoard);
    sim.Run(c.open);
    ASSERT_TRUE(sim.Find(c.dialogs[0])->Shown());
    FocusStaysWithin(sim, c.dialogs);
    sim.Run("key enter\nframes 2");
    if (std::string(c.what) == "time's up") EXPECT_FALSE(sim.Find("pause panel")->Shown()) << "Enter opened Paused";
  }
}

// Tab on the board visits names, photos and the board's controls, never the
// whole board under them.
// On every menu screen Tab walks the screen's own controls before the
// floating reward offer, whose Enter would start a video: the first Tab
// lands on the control the screen is for, and the offer comes last.
TEST(Dialogs, TabReachesTheMenuControlsBeforeTheOffer) {
  struct Case {
    const char* screen;
    const char* go;
    const char* first;
  } cases[] = {
      {"menu", "", "play btn"},
      {"categories", "tap play btn\n", "category men"},
      {"tiers", "tap play btn\ntap category women\n", "tier 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    test::Sim sim;
    sim.Run("frames 2\n" + std::string(c.go) + "frames 1");
    Object* offer = sim.Find("offer");
    offer->SetShown(true);
    sim.Run("frames 1");
    auto stops = FocusRing::Stops(sim.GetEngine());
    ASSERT_NE(std::find(stops.begin(), stops.end(), offer), stops.end()) << "the offer is no stop";
    EXPECT_EQ(stops.back(), offer);
    sim.Run("key tab\nframes 1");
    ASSERT_NE(sim.GetEngine().Focused(), nullptr);
    EXPECT_EQ(sim.GetEngine().Focused()->Name(), c.first);
    // Tab through everything else, then the offer, then round to the start.
    for (size_t k = 1; k + 1 < stops.size(); ++k) sim.Run("key tab\nframes 1");
    EXPECT_NE(sim.GetEngine().Focused(), offer);
    sim.Run("key tab\nframes 1");
    EXPECT_EQ(sim.GetEngine().Focused(), offer);
    sim.Run("key tab\nframes 1");
    EXPECT_EQ(sim.GetEngine().Focused()->Name(), c.first);
    // Shift-Tab from the first stop goes back to the offer.
    sim.Run("key shift-tab\nframes 1");
    EXPECT_EQ(sim.GetEngine().Focused(), offer);
  }
}

// The offer's card, once open, keeps its place at the end too.
TEST(Dialogs, TheOffersCardComesAfterTheMenuControls) {
  test::Sim sim;
  sim.Run("frames 2");
  sim.Find("offer")->SetShown(true);
  sim.Run("frames 1\ntap offer\nframes 2");
  ASSERT_TRUE(sim.Find("offer card")->Shown());
  auto stops = FocusRing::Stops(sim.GetEngine());
  ASSERT_GE(stops.size(), 2u);
  bool late = false;
  for (Object* s : stops) {
    bool inOffer = Within(s, sim.Find("offer"));
    EXPECT_FALSE(late && !inOffer) << s->Name() << " comes after the offer";
    late = late || inOffer;
  }
  EXPECT_TRUE(late);
}

TEST(Dialogs, TabOnTheBoardNeverFramesTheWholeBoard) {
  test::Sim sim;
  sim.Run(kBoard);
  auto stops = FocusRing::Stops(sim.GetEngine());
  for (size_t i = 0; i < stops.size() + 2; ++i) {
    sim.Run("key tab\nframes 1");
    ASSERT_NE(sim.GetEngine().Focused(), nullptr);
    EXPECT_NE(sim.GetEngine().Focused()->Name(), "board");
  }
}

// With no hint left the bulb opens the shop as the menu's Shop does, on the
// first board and later ones: the board dims, and the back key closes the
// shop, not opening Paused under it.
TEST(Dialogs, TheBulbWithNoHintOpensTheShopAndTheBackKeyClosesIt) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    test::Sim sim;
    sim.Prefs().WriteInt("hint", 0);
    sim.Run(kBoard);
    if (level == 2) {
      for (int q = 1; q <= 4; ++q) sim.Run("answer " + std::to_string(q));
      sim.Run("seconds 4");
    }
    sim.Run("tap bulb\nseconds 1");
    auto d = sim.Dump();
    EXPECT_TRUE(sim.Find("shop shade")->Shown()) << "the board is not dimmed under the shop";
    Rect panel = sim.Find("shop panel")->WorldRect();
    EXPECT_LT(std::abs(panel.cy), 200) << "the shop did not come up";
    EXPECT_TRUE(sim.Find("shop close")->Shown());
    sim.Run("key back\nseconds 1");
    EXPECT_FALSE(sim.Find("pause panel")->Shown()) << "the back key opened Paused under the shop";
    EXPECT_FALSE(sim.Find("shop shade")->Shown()) << "the back key left the shop open";
  }
}

// Once every photo is named the bulb has nothing to point at: it looks
// dimmed and takes no tap; the next board gives it back.
TEST(Dialogs, TheBulbLooksAsItCanAct) {
  test::Sim sim;
  sim.Run(kBoard);
  Object* bulb = sim.Find("bulb");
  EXPECT_TRUE(bulb->button->interactable);
  EXPECT_FLOAT_EQ(bulb->image->color.a, 1);
  for (int q = 1; q <= 4; ++q) sim.Run("answer " + std::to_string(q));
  sim.Run("frames 2");
  EXPECT_FALSE(bulb->button->interactable);
  EXPECT_LT(bulb->image->color.a, 0.5f);
  int hints = sim.Prefs().ReadInt("hint", 5);
  sim.Run("tap bulb\nframes 2");
  EXPECT_EQ(sim.Prefs().ReadInt("hint", 5), hints);
  sim.Run("seconds 4");
  EXPECT_TRUE(bulb->button->interactable);
  EXPECT_FLOAT_EQ(bulb->image->color.a, 1);
}

}  // namespace
}  // namespace ff
