// Playing from the keyboard alone: Tab and the arrows move the focus over
// the names and photos, Enter or Space taps what has it, so a name is placed
// by choosing it and then its photo, as with taps.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FocusRing.h"
#include "platform/engine/Object.h"
#include "tests/SimFixture.h"
#include "app/SimAds.h"

namespace ff::test {
namespace {

// Presses `key` until `name` has the focus; fails after a full round.
void FocusOn(Sim& sim, const std::string& name, const char* key = "tab") {
  Object* want = sim.Find(name);
  size_t round = FocusRing::Stops(sim.GetEngine()).size() + 1;
  for (size_t i = 0; i < round && sim.GetEngine().Focused() != want; ++i) sim.Run(std::string("key ") + key);
  ASSERT_EQ(sim.GetEngine().Focused(), want) << name << " is never reached by " << key;
}

TEST(KeyboardPlay, ALevelIsPlayedWithKeysOnly) {
  Sim sim;
  // From the main menu to a board of four, keys only.
  FocusOn(sim, "play btn");
  sim.Run("key enter\nframes 5");
  FocusOn(sim, "category men");
  sim.Run("key space\nframes 5");
  FocusOn(sim, "tier 1");
  sim.Run("key enter\nframes 30");
  ASSERT_TRUE(sim.Find("game")->Shown()) << "the board is on screen";
  int coins = sim.Prefs().ReadInt("koins", 0);
  for (int q = 1; q <= 4; ++q) {
    SCOPED_TRACE("photo " + std::to_string(q));
    int slot = sim.RightSlot(q, 4);
    ASSERT_NE(slot, 0);
    FocusOn(sim, "btn " + std::to_string(slot));
    sim.Run("key enter\nframes 2");
    FocusOn(sim, "photo " + std::to_string(q), "shift-tab");
    sim.Run("key enter\nframes 10");
    EXPECT_EQ(sim.Find("btn " + std::to_string(slot))->BackgroundImage()->color, Color::Green()) << "placed";
  }
  sim.Run("seconds 7");  // the board's bonus comes 3 s later and counts up a coin a frame
  EXPECT_EQ(sim.Prefs().ReadInt("m1", 0), 2) << "the level record advanced";
  EXPECT_EQ(sim.Prefs().ReadInt("koins", 0), coins + 4 * 25 + 100) << "nothing was charged";
}

// A board of four dealt from the menu.
void ToBoard(Sim& sim) {
  sim.Run("pref ads 3\nframes 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 30");
  ASSERT_TRUE(sim.Find("game")->Shown()) << "the board is on screen";
}

// Enter on a name, then Enter again: the focus went to the photo still
// without its name, so a board is named from the keyboard with no walk
// round the top bar (where Enter on the back button leaves the board).
TEST(KeyboardPlay, AChosenNameHandsTheFocusToTheFirstPhotoWithoutItsName) {
  Sim sim;
  ToBoard(sim);
  for (int q = 1; q <= 4; ++q) {
    SCOPED_TRACE("photo " + std::to_string(q));
    int slot = sim.RightSlot(q, 4);
    ASSERT_NE(slot, 0);
    FocusOn(sim, "btn " + std::to_string(slot));
    sim.Run("key enter\nframes 2");
    EXPECT_EQ(sim.GetEngine().Focused(), sim.Find("photo " + std::to_string(q))) << "the focus is on the photo to name";
    sim.Run("key enter\nframes 10");
    EXPECT_EQ(sim.Find("btn " + std::to_string(slot))->BackgroundImage()->color, Color::Green()) << "placed";
  }
}

// A finger's choice leaves the focus where it was: nobody is steering it.
TEST(KeyboardPlay, ANameChosenByATapLeavesTheFocusAlone) {
  Sim sim;
  ToBoard(sim);
  FocusOn(sim, "bulb");
  sim.Run("tap btn " + std::to_string(sim.RightSlot(2, 4)) + "\nframes 2");
  EXPECT_EQ(sim.GetEngine().Focused(), sim.Find("bulb"));
}

// How often the focus's gold frame is drawn around object `name`, as a
// backend paints the frame: its top edge 10 px out from the object's box.
int FocusFramesAround(Sim& sim, const std::string& name) {
  Engine& engine = sim.GetEngine();
  DrawList l(&engine.GetContent());
  l.AddScene(*engine.Current());
  const Box b = DrawList::ToCanvas(sim.Find(name)->WorldRect(), engine.camera.CanvasH());
  const Box top{b.x - 10, b.y - 10, b.w + 20, 7};
  int n = 0;
  for (const DrawCmd& c : l.Commands()) n += c.kind == DrawCmd::kRect && c.color == ink::kGold && c.box == top;
  return n;
}

// The pause panel comes over a focused photo: no focus is drawn on top of
// the panel where the photo lies under it, and the next key moves the focus
// into the panel.
TEST(KeyboardPlay, AControlAPanelCoversShowsNoFocusOverThePanel) {
  Sim sim;
  ToBoard(sim);
  FocusOn(sim, "photo 1", "shift-tab");
  ASSERT_GT(FocusFramesAround(sim, "photo 1"), 0) << "the focused photo shows its focus";
  sim.Run("key back\nseconds 1");
  ASSERT_TRUE(sim.Find("pause panel") && sim.Find("pause panel")->Shown()) << "the board is paused";
  EXPECT_EQ(FocusFramesAround(sim, "photo 1"), 0) << "a focus is drawn over the pause panel";
  sim.Run("key tab");
  Object* f = sim.GetEngine().Focused();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, sim.Find("photo 1"));
  EXPECT_GT(FocusFramesAround(sim, f->Name()), 0) << f->Name() << " shows its focus";
}

TEST(KeyboardPlay, ArrowsMoveToTheNeighbourThatWay) {
  Sim sim;
  sim.Run("call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(3)\nframes 30");
  // The tray: btn 1 2 / 3 4 / 5 6; the photos 1 2 / 3 4 above it.
  struct Step {
    const char* key;
    const char* lands;
  } steps[] = {{"right", "btn 2"}, {"down", "btn 4"}, {"left", "btn 3"}, {"down", "btn 5"},
               {"down", "btn 5"},  // nothing below: the focus stays
               {"up", "btn 3"},   {"up", "btn 1"},   {"up", "photo 3"}, {"right", "photo 4"},
               {"up", "photo 2"}};
  FocusOn(sim, "btn 1");
  for (const Step& s : steps) {
    sim.Run(std::string("key ") + s.key);
    EXPECT_EQ(sim.GetEngine().Focused(), sim.Find(s.lands)) << "after " << s.key;
  }
}

TEST(KeyboardPlay, HiddenAndCoveredControlsAreNotStops) {
  Sim sim;
  sim.Run("frames 5");
  auto stops = FocusRing::Stops(sim.GetEngine());
  ASSERT_FALSE(stops.empty());
  for (Object* o : stops) {
    EXPECT_TRUE(o->Shown()) << o->Name();
    EXPECT_NE(o->Name(), "category men") << "a control of a hidden screen";
  }
  // With the shop open, the menu under its shade is out of reach.
  sim.Run("tap shop btn\nseconds 1");
  for (Object* o : FocusRing::Stops(sim.GetEngine())) EXPECT_NE(o->Name(), "play btn");
  FocusOn(sim, "shop close");
  sim.Run("key enter\nseconds 1");
  bool menuBack = false;
  for (Object* o : FocusRing::Stops(sim.GetEngine())) menuBack |= o->Name() == "play btn";
  EXPECT_TRUE(menuBack) << "closed by its key press, the menu is in reach again";
}

// An ad card covers the whole screen: nothing under it is a stop while it
// shows, and the menu is in reach again once it has closed by itself.
TEST(KeyboardPlay, NothingUnderAnAdCardIsAStop) {
  Sim sim;
  sim.Run("frames 10\ncall Admobads.Addingvid(1)\nframes 1");
  const auto* ads = dynamic_cast<const SimAds*>(&sim.GetEngine().Ads());
  ASSERT_TRUE(ads && ads->CurrentCard().kind == SimAds::Card::kRewarded);
  for (Object* o : FocusRing::Stops(sim.GetEngine())) ADD_FAILURE() << o->Name() << " lies under the card";
  sim.Run("key tab\nkey enter\nframes 1");
  EXPECT_EQ(sim.GetEngine().Focused(), nullptr);
  sim.Run("seconds 5");
  ASSERT_EQ(ads->CurrentCard().kind, SimAds::Card::kNone);
  FocusOn(sim, "play btn");
}

}  // namespace
}  // namespace ff::test
