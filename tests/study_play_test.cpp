// Study mode played through the real game scene on a pack: which faces the
// boards bring back, what the pack's study file keeps, and the day rule on
// the game's calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "SimFixture.h"
#include "board/Randomgenerate.h"
#include "packs/Studybook.h"
#include "platform/engine/PackHost.h"
#include "packs/PackShelf.h"

namespace ff {
namespace {

struct Study {
  explicit Study(const std::string& pack, uint64_t seed = 1) : sim(SimDriver::Options{.seed = seed, .pack = pack}) {}
  void Start(int tier = 1) {
    // No interstitial covers the board between the boards studied here, and
    // a level record past 1 keeps the first level's free hint away.
    sim.Run("pref ads 3\npref mf" + std::to_string(tier) + " 5\ncall Randomgenerate.Studymode(1)\ncall GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(" +
            std::to_string(tier) + ")\nframes 2");
  }
  std::vector<std::string> Photos() { return {sim.PhotoName(1), sim.PhotoName(2), sim.PhotoName(3), sim.PhotoName(4)}; }
  // Names every quarter right and waits for the next board; the heart bar
  // is filled again and the rating card put away, so that neither the misses
  // nor the card of a long test end the play.
  void Finish() {
    sim.Run("answer 1\nanswer 2\nanswer 3\nanswer 4\ncall Progressdata.Heartfill(3)\nseconds 4\ncall ShareAndRate.Closerate");
  }
  Studydeal& Deal() { return sim.Get<Randomgenerate>()->Study()->Deal(); }
  test::Sim sim;
};

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(StudyPlay, AFaceMissedOnABoardIsBackWithinTheNextThreeBoards) {
  test::TestPack pack;
  pack.Unsplit(25);
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    std::filesystem::remove(Studybook::FileOf(pack.Dir()));
    Study s(pack.Dir(), seed);
    s.Start();
    for (int round = 0; round < 4; ++round) {
      const std::string missed = s.sim.PhotoName(2);
      s.sim.Run("wrong 2\nseconds 1");
      s.Finish();
      bool back = false;
      for (int b = 1; b <= 3 && !back; ++b) {
        back = Has(s.Photos(), missed);
        if (!back) s.Finish();
      }
      EXPECT_TRUE(back) << missed << " missed (seed " << seed << ", round " << round << ") not back in three boards";
    }
  }
}

TEST(StudyPlay, TheBoardIsANormalBoardOfTheTier) {
  test::TestPack pack;
  pack.Unsplit(25);
  Study s(pack.Dir());
  s.Start(3);
  auto photos = s.Photos();
  EXPECT_EQ(std::set<std::string>(photos.begin(), photos.end()).size(), 4u);
  std::set<std::string> labels;
  for (int slot = 1; slot <= 6; ++slot) labels.insert(s.sim.LabelText(slot));
  EXPECT_EQ(labels.size(), 6u) << "six different names on the tier of six";
  for (const auto& p : photos) EXPECT_TRUE(labels.count(p)) << p << " has no option";
  int coins = s.sim.Inspect("Progressdata")["c"];
  s.sim.Run("wrong 1\nseconds 1");
  EXPECT_LT(s.sim.Inspect("Progressdata")["c"].get<int>(), coins) << "a wrong drop costs coins as on any board";
}

// First try: the first drop that involves a face. A wrong drop on a face
// misses it and the face whose name was dropped; a later right drop of
// either is not a first-try right.
TEST(StudyPlay, OnlyTheFirstTryOfEachFaceCounts) {
  test::TestPack pack;
  pack.Unsplit(25);
  Study s(pack.Dir());
  s.Start();
  auto photos = s.Photos();
  s.sim.Run("wrong 1\nseconds 1");
  s.Finish();
  const Studydeal& d = s.Deal();
  ASSERT_NE(d.Find(photos[0]), nullptr);
  EXPECT_EQ(d.Find(photos[0])->misses, 1);
  EXPECT_EQ(d.Find(photos[0])->streak, 0) << "named right only after a miss";
  int missed = 0, right = 0;
  for (const auto& [name, card] : d.Cards()) {
    missed += card.misses;
    right += card.streak;
  }
  EXPECT_GE(missed, 1);
  EXPECT_EQ(missed + right, 4) << "each face of the board is judged once";
}

TEST(StudyPlay, AFaceNamedAfterAHintIsNeitherRightNorMissed) {
  test::TestPack pack;
  pack.Unsplit(25);
  Study s(pack.Dir());
  s.Start();
  auto photos = s.Photos();
  s.sim.Run("pref hint 5\ncall Progressdata.Hintstart\nframes 2");
  const std::string hinted = s.sim.Inspect("Randomgenerate")["a"].get<int>() >= 0
                                 ? photos[static_cast<size_t>(s.sim.Inspect("Randomgenerate")["a"].get<int>())]
                                 : "";
  ASSERT_FALSE(hinted.empty());
  s.Finish();
  EXPECT_EQ(s.Deal().Find(hinted), nullptr) << hinted << " was named after a hint";
  int judged = 0;
  for (const auto& p : photos) judged += s.Deal().Find(p) ? 1 : 0;
  EXPECT_EQ(judged, 3) << "the other three are first-try rights";
}

TEST(StudyPlay, TheStudyFileInThePackFolderCarriesTheStudyToTheNextRun) {
  test::TestPack pack;
  pack.Unsplit(12);
  std::string missed;
  {
    Study s(pack.Dir());
    s.Start();
    missed = s.sim.PhotoName(3);
    s.sim.Run("wrong 3\nseconds 1");
    s.Finish();
  }
  ASSERT_TRUE(std::filesystem::exists(Studybook::FileOf(pack.Dir())));
  Study next(pack.Dir(), 7);
  Studybook::Summary sum = Studybook::Of(next.sim.GetEngine(), pack.Dir());
  EXPECT_EQ(sum.faces, 12);
  ASSERT_FALSE(sum.missed.empty());
  EXPECT_TRUE(std::any_of(sum.missed.begin(), sum.missed.end(), [&](const auto& m) { return m.first == missed; }));
  next.Start();
  EXPECT_EQ(next.Deal().Board(), 3) << "the board count goes on from the last run";
  EXPECT_EQ(next.Deal().Find(missed)->misses, 1);
}

// A pack on the player's shelf is kept by the shelf's storage, which is told
// of every study save.
TEST(StudyPlay, EveryStudySaveTellsTheShelfSoThePageKeepsIt) {
  test::TestPack pack;
  pack.Unsplit(12);
  char t[] = "/tmp/ffshelf-XXXXXX";
  std::string shelf = mkdtemp(t);
  test::Sim sim(SimDriver::Options{.pack = pack.Dir(), .shelf = shelf});
  int told = 0;
  PackShelf* s = sim.GetEngine().Packs().Shelf();
  ASSERT_NE(s, nullptr);
  s->changed = [&] { ++told; };
  sim.Run("pref ads 3\npref mf1 5\ncall Randomgenerate.Studymode(1)\ncall GameMenu.Sizedeclare(240)\n"
          "call Randomgenerate.Setno(1)\nframes 2");
  EXPECT_EQ(told, 1) << "the first deal";
  sim.Run("wrong 1\nseconds 1");
  EXPECT_EQ(told, 2) << "the miss";
  sim.Run("answer 1\nanswer 2\nanswer 3\nanswer 4");
  EXPECT_GE(told, 4) << "at least two faces left to name right at the first try";
  std::filesystem::remove_all(shelf);
}

// Three first-try rights of a face, the last a day after the one before, make
// it learned; all on one day they do not.
TEST(StudyPlay, AFaceIsLearnedOnlyWithADayBetweenTheLastTwoRights) {
  for (bool nextDay : {false, true}) {
    test::TestPack pack;
    pack.Unsplit(6);  // every board shows four of six faces: each comes back soon
    Study s(pack.Dir());
    s.Start();
    for (int board = 0; board < 8; ++board) {
      if (board == 6 && nextDay) s.sim.Run("days 1");
      s.Finish();
    }
    Studybook::Summary sum = s.sim.Get<Randomgenerate>()->Study()->Summarize();
    EXPECT_EQ(sum.faces, 6);
    if (nextDay) EXPECT_GT(sum.learned, 0) << "learned after a day";
    else EXPECT_EQ(sum.learned, 0) << "nothing is learned within one day";
  }
}

}  // namespace
}  // namespace ff
