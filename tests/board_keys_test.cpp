// Playing from the keyboard alone: Tab and the arrows move the focus over
// the names and photos, Enter or Space taps what has it, so a name is placed
// by choosing it and then its photo, as with taps.
#include <gtest/gtest.h>

#include <string>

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
