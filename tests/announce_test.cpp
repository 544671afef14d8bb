// What the game says for screen readers: the words of what the player would
// otherwise only see, once each, as the board is played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/SimFixture.h"

namespace ff::test {
namespace {

using Words = std::vector<std::string>;

// Taking a Dump also empties the list, so the next one holds just what was said since. Every call
// here therefore closes one stretch of play and opens the next, and a call whose result is dropped
// still matters.
Words Announced(Sim& sim) { return sim.Dump()["announced"].get<Words>(); }

void Deal(Sim& sim) { sim.Run("call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 2"); }

TEST(Announce, ABoardIsToldRightWrongAndTheNextLevel) {
  Sim sim;
  sim.Run("pref m1 3");
  Announced(sim);  // what starting up said
  Deal(sim);
  EXPECT_EQ(Announced(sim), Words{"Level 3"}) << "the stored record, when play starts";

  int right = sim.RightSlot(1, 4);
  ASSERT_NE(right, 0);
  // With four options for four photos no two slots carry the same name, so a slot other than the
  // right one is wrong. Slot 2 is taken when slot 1 is the answer.
  int wrong = right == 1 ? 2 : 1;
  sim.Run("drag btn " + std::to_string(wrong) + " photo 1\nseconds 1");
  EXPECT_EQ(Announced(sim), Words{"Wrong name"});

  Words rights;
  for (int q = 1; q <= 4; ++q) {
    rights.push_back("Right: " + sim.PhotoName(q));
    int slot = sim.RightSlot(q, 4);
    ASSERT_NE(slot, 0);
    sim.Run("drag btn " + std::to_string(slot) + " photo " + std::to_string(q) + "\nframes 10");
  }
  rights.push_back("Level 4");
  EXPECT_EQ(Announced(sim), rights) << "each right name in the order placed, then the record the board advanced";
  sim.Run("seconds 4");
  EXPECT_EQ(Announced(sim), Words{}) << "the next board is the level already said";
}

TEST(Announce, TheEndOfARunIsTold) {
  struct Case {
    const char* what;
    const char* play;
    const char* words;
  };
  for (const Case& c : {Case{"timer", "call Progressdata.Heartfill(4)\ncall Progressdata.Lcount\nseconds 11", "Time's up"},
                        Case{"hearts", "call Progressdata.Heartfill(3)\ncall Progressdata.Heartfill(1)\ncall Progressdata.Heartfill(1)\n"
                                       "call Progressdata.Heartfill(1)\ncall Progressdata.Heartfill(1)\n"
                                       "call Progressdata.Heartfill(1)\nframes 2",
                             "Out of hearts"}}) {
    SCOPED_TRACE(c.what);
    // A new Sim for each case, so that neither the spent hearts nor the run-down timer reaches the
    // next one.
    Sim sim;
    Deal(sim);
    // Clears the level told by the deal. Left in, it would precede the closing words and the exact
    // match below would fail.
    Announced(sim);
    sim.Run(c.play);
    EXPECT_EQ(Announced(sim), Words{c.words});
  }
}

// Each move of the keyboard's focus is said: a menu control by its words, a
// name by its words and place among the names, a photo by its place and
// whether it is named yet.
TEST(Announce, TheFocusIsSaidWhereverItGoes) {
  Sim sim;
  sim.Run("frames 2");
  Announced(sim);
  sim.Run("key tab\nframes 1");
  Words said = Announced(sim);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], Engine::SpokenName(*sim.GetEngine().Focused()));
  EXPECT_FALSE(said[0].empty());

  sim.Run("tap play btn\ntap category men\ntap tier 1\nseconds 1");
  Announced(sim);
  bool name = false, photo = false;
  int slots = 0;
  for (int k = 1; k <= 6; ++k) slots += sim.Find("btn " + std::to_string(k))->Shown() ? 1 : 0;
  for (int i = 0; i < 24; ++i) {
    sim.Run("key tab\nframes 1");
    Words w = Announced(sim);
    ASSERT_EQ(w.size(), 1u) << "a move of the focus said " << w.size() << " things";
    Object* f = sim.GetEngine().Focused();
    const std::string& n = f->Name();
    if (n.rfind("btn ", 0) == 0) {
      name = true;
      const std::string label = sim.Find("label " + n.substr(4))->text->text;
      EXPECT_EQ(w[0].rfind("Name: " + label + ", ", 0), 0u) << w[0];
      EXPECT_NE(w[0].find(" of " + std::to_string(slots)), std::string::npos) << w[0];
    }
    if (n.rfind("photo ", 0) == 0) {
      photo = true;
      EXPECT_EQ(w[0], "Photo " + n.substr(6) + " of 4, not named yet");
    }
  }
  EXPECT_TRUE(name) << "no name was focused";
  EXPECT_TRUE(photo) << "no photo was focused";

  // A named photo says whose it is.
  sim.Run("answer 3\nframes 1");
  std::string who = sim.PhotoName(3);
  EXPECT_EQ(sim.Find("photo 3")->spoken, "Photo 3 of 4, named " + who);
}

}  // namespace
}  // namespace ff::test
