// Study mode played through the real game scene on a pack: which faces the
// boards bring back, what the pack's study file keeps, and the day rule on
// the game's calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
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
  explicit Study(const std::string& pack, uint64_t seed = 1) : sim(test::Seeded(seed, pack)) {}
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

// The grades a board gives: a face named right at the first try is "Good";
// one wrong try on it (a wrong name on its photo, or its name on another
// photo) and then right, "Hard"; two wrong tries, "Again". Each face of the
// board is graded once.
TEST(StudyPlay, EachFaceOfABoardIsGradedOnceByItsTries) {
  test::TestPack pack;
  pack.Unsplit(25);
  Study s(pack.Dir());
  s.Start(3);
  auto photos = s.Photos();
  s.sim.Run("wrong 1\nseconds 1");
  EXPECT_TRUE(s.Deal().Log().empty()) << "one wrong try grades nothing yet";
  s.sim.Run("wrong 2\nseconds 1\nwrong 2\nseconds 1");
  s.Finish();
  const Studydeal& d = s.Deal();
  std::map<std::string, std::vector<Studydeal::Grade>> graded;
  for (const auto& e : d.Log()) graded[e.name].push_back(e.grade);
  for (const auto& p : photos) EXPECT_EQ(graded[p].size(), 1u) << p << " graded once";
  using G = Studydeal::Grade;
  EXPECT_EQ(graded[photos[0]], std::vector<G>{G::kHard}) << "one wrong try, then right";
  EXPECT_EQ(graded[photos[1]], std::vector<G>{G::kAgain}) << "two wrong tries";
  EXPECT_EQ(d.Find(photos[1])->misses, 1);
  int good = 0;
  for (const auto& p : photos) good += graded[p] == std::vector<G>{G::kGood} ? 1 : 0;
  // The names dropped wrongly may be of faces on the board: those are tried
  // wrongly too.
  EXPECT_GE(good, 0);
  EXPECT_LE(good, 2);
  for (const auto& e : d.Log()) EXPECT_EQ(e.mode, Studydeal::Mode::kRecognise);
}

// Every answer right: a new pack of 25 comes in full, each face once, before
// any face is back (the seventh board has the last face and three repeats).
TEST(StudyPlay, ANewPackIsShownInFullFirst) {
  test::TestPack pack;
  pack.Unsplit(25);
  for (uint64_t seed : {1, 2, 3}) {
    std::filesystem::remove(Studybook::FileOf(pack.Dir()));
    Study s(pack.Dir(), seed);
    s.Start();
    std::set<std::string> shown;
    for (int board = 1; board <= 6; ++board) {
      for (const auto& p : s.Photos()) EXPECT_TRUE(shown.insert(p).second) << p << " again on board " << board << " (seed " << seed << ")";
      s.Finish();
    }
    EXPECT_EQ(shown.size(), 24u);
    int fresh = 0;
    for (const auto& p : s.Photos()) fresh += shown.insert(p).second ? 1 : 0;
    EXPECT_EQ(fresh, 1) << "the 25th face on the seventh board";
  }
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
  SimDriver::Options o;
  o.pack = pack.Dir();
  o.shelf = shelf;
  test::Sim sim(o);
  int told = 0;
  PackShelf* s = sim.GetEngine().Packs().Shelf();
  ASSERT_NE(s, nullptr);
  s->changed = [&] { ++told; };
  sim.Run("pref ads 3\npref mf1 5\ncall Randomgenerate.Studymode(1)\ncall GameMenu.Sizedeclare(240)\n"
          "call Randomgenerate.Setno(1)\nframes 2");
  EXPECT_EQ(told, 1) << "the first deal";
  sim.Run("wrong 1\nseconds 1\nanswer 1");
  EXPECT_EQ(told, 2) << "the face named after a wrong try";
  sim.Run("answer 2\nanswer 3\nanswer 4");
  EXPECT_GE(told, 3) << "at least one face left to name right at the first try";
  std::filesystem::remove_all(shelf);
}

// Learned: recall a week on of at least 90 %. Rights on one day do not make
// it; a right two days later, when recall has fallen, does.
TEST(StudyPlay, AFaceIsLearnedOnlyWhenItHoldsAWeek) {
  test::TestPack pack;
  pack.Unsplit(6);  // every board shows four of six faces: each comes back soon
  Study s(pack.Dir());
  s.Start();
  for (int board = 0; board < 6; ++board) s.Finish();
  auto now = [&] { return s.sim.GetEngine().calendar(); };
  Studybook::Summary sum = s.sim.Get<Randomgenerate>()->Study()->Summarize(3, now());
  EXPECT_EQ(sum.faces, 6);
  EXPECT_EQ(sum.learned, 0) << "nothing is learned within one day";
  s.sim.Run("days 3");
  EXPECT_EQ(s.sim.Get<Randomgenerate>()->Study()->Summarize(3, now()).due, 6) << "all due three days on";
  for (int board = 0; board < 2; ++board) s.Finish();
  sum = s.sim.Get<Randomgenerate>()->Study()->Summarize(3, now());
  EXPECT_GE(sum.learned, 4) << "the faces named right after the days between";
  EXPECT_LE(sum.due, 2);
}

}  // namespace
}  // namespace ff
