// Study mode's schedule: which faces a deal brings and in what order, what a
// review does to a face, when a face counts as learned, and the study file's
// text with its review log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "packs/Studydeal.h"
#include "platform/formats/Crc32.h"
#include "platform/engine/Random.h"

namespace ff {
namespace {

constexpr int64_t kNoon = 1'766'577'600;  // some day at 12:00 UTC
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
using Grade = Studydeal::Grade;
using Mode = Studydeal::Mode;

std::vector<std::string> Faces(int n) {
  std::vector<std::string> f;
  for (int i = 0; i < n; ++i) f.push_back("Face " + std::to_string(i));
  return f;
}

// One board dealt from `pool` at `now`: the names it shows.
std::vector<std::string> Deal(Studydeal& d, const std::vector<std::string>& pool, Random& rng, int64_t now = kNoon) {
  std::vector<std::string> shown;
  for (int at : d.Next(pool, 4, rng, now)) shown.push_back(pool[static_cast<size_t>(at)]);
  return shown;
}

// A new face named right twice, ten minutes apart: out of its short steps,
// holding for days.
void Learn(Studydeal& d, const std::string& name, int64_t at) {
  d.Right(name, at);
  d.Right(name, at + 600);
}

bool Shows(const std::vector<std::string>& board, const std::string& name) {
  return std::find(board.begin(), board.end(), name) != board.end();
}

TEST(StudySchedule, ABoardShowsFourDifferentFacesOfThePool) {
  Studydeal d;
  Random rng(3);
  auto pool = Faces(25);
  pool.push_back("Face 3");  // a name twice in the pool is still one face
  for (int b = 0; b < 40; ++b) {
    auto board = Deal(d, pool, rng, kNoon + b * 60);
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(std::set<std::string>(board.begin(), board.end()).size(), 4u);
    for (const auto& n : board) d.Right(n, kNoon + b * 60);
  }
  EXPECT_EQ(Deal(d, Faces(3), rng).size(), 3u) << "a pool smaller than a board deals what it has";
}

// A face missed on a board comes back within the next three, whatever else
// was missed, answered or waiting.
TEST(StudySchedule, AMissedFaceIsBackWithinThreeBoards) {
  for (int poolSize : {6, 25, 240}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Studydeal d;
      Random rng(seed);
      auto pool = Faces(poolSize);
      std::vector<std::pair<std::string, int64_t>> waiting;  // missed face, board it was missed on
      for (int b = 0; b < 60; ++b) {
        const int64_t now = kNoon + b * 40;
        auto board = Deal(d, pool, rng, now);
        for (auto it = waiting.begin(); it != waiting.end();) {
          if (Shows(board, it->first)) it = waiting.erase(it);
          else {
            ASSERT_LT(d.Board() - it->second, 3) << it->first << " missed on board " << it->second << ", pool " << poolSize
                                                 << ", seed " << seed;
            ++it;
          }
        }
        // The player misses a face at random, about one in three, and names
        // some after a wrong try ("Hard"): both come back.
        for (const auto& n : board) {
          int r = rng.Range(0, 6);
          if (r < 2) {
            d.Review(n, r == 0 ? Grade::kAgain : Grade::kHard, Mode::kRecognise, now);
            waiting.emplace_back(n, d.Board());
          } else {
            d.Right(n, now);
          }
        }
      }
    }
  }
}

// Named right every time, a new pack comes in full before any face is back,
// however large, on the day it is first studied.
TEST(StudySchedule, ANewPackIsShownInFullBeforeAnyFaceComesBack) {
  for (int size : {25, 30, 2000}) {
    Studydeal d;
    Random rng(7);
    auto pool = Faces(size);
    std::set<std::string> shown;
    int b = 0;
    for (; b < size / 4; ++b) {
      const int64_t now = kNoon + b * 30;
      for (const auto& n : Deal(d, pool, rng, now)) {
        EXPECT_TRUE(shown.insert(n).second) << n << " back on board " << b + 1 << " of a new pack of " << size;
        d.Right(n, now);
      }
    }
    for (const auto& n : Deal(d, pool, rng, kNoon + b * 30)) shown.insert(n);
    EXPECT_EQ(static_cast<int>(shown.size()), size) << "the rest on the next board";
  }
}

TEST(StudySchedule, DueFacesComeFirstTheMostOverdueFirst) {
  Studydeal d;
  Random rng(5);
  auto pool = Faces(12);
  // Faces 0..5 learned on the first day at different hours, with "Good":
  // due 2.3 days later, each an hour after the one before.
  for (int k = 0; k < 6; ++k) Learn(d, pool[static_cast<size_t>(k)], kNoon + k * kHour);
  const Studydeal::Card* c0 = d.Find("Face 0");
  EXPECT_NEAR(static_cast<double>(d.DueAt(*c0) - kNoon - 600) / kDay, 2.3065, 1e-5) << "a first Good holds 90 % for 2.3 days";
  EXPECT_EQ(d.DueCount(kNoon + 2 * kDay), 0);
  // Three days on, every one of them is due; 5 is the least overdue.
  const int64_t later = kNoon + 3 * kDay;
  EXPECT_EQ(d.DueCount(later), 6);
  auto board = Deal(d, pool, rng, later);
  EXPECT_EQ(board, (std::vector<std::string>{"Face 0", "Face 1", "Face 2", "Face 3"}));
  // Named right, the due faces wait again; the rest are due next.
  for (const auto& n : board) d.Right(n, later);
  board = Deal(d, pool, rng, later + 60);
  EXPECT_EQ(board[0], "Face 4");
  EXPECT_EQ(board[1], "Face 5");
  for (size_t k = 2; k < 4; ++k) EXPECT_EQ(d.Find(board[k]), nullptr) << "then faces never shown";
}

// The wait after a review is what takes recall down to the target: the
// higher the target, the sooner a face is back. Targets outside 70 to 97 %
// are held to those.
TEST(StudySchedule, ATargetRetentionSetsTheWait) {
  double before = 1e9;
  for (double r : {0.5, 0.70, 0.80, 0.90, 0.97, 0.99}) {
    Studydeal d;
    Studydeal::Settings s;
    s.retention = r;
    d.Configure(s);
    Learn(d, "Ada", kNoon);
    const Studydeal::Card& c = *d.Find("Ada");
    double days = static_cast<double>(d.DueAt(c) - kNoon - 600) / kDay;
    if (r == 0.90) EXPECT_NEAR(days, 2.3065, 1e-4) << "at 90 % the wait is the stability";
    EXPECT_NEAR(d.Recall(c, d.DueAt(c)), std::clamp(r, 0.70, 0.97), 1e-4) << "target " << r;
    EXPECT_NEAR(d.Recall(c, d.DueAt(c) - 60), std::clamp(r, 0.70, 0.97), 1e-3);
    EXPECT_EQ(d.DueCount(d.DueAt(c) - 1), 0);
    EXPECT_EQ(d.DueCount(d.DueAt(c)), 1);
    if (r > 0.70 && r < 0.99) EXPECT_LT(days, before) << "target " << r;
    before = days;
  }
}

// On a later day at most the day's number of new faces come ahead of faces
// already seen; past it, new faces come only when no seen face is left.
TEST(StudySchedule, NewFacesAreLimitedEachDayAfterTheFirst) {
  Studydeal d;
  Studydeal::Settings s;
  s.newPerDay = 5;
  d.Configure(s);
  Random rng(11);
  auto pool = Faces(40);
  for (int k = 0; k < 8; ++k) d.Right(pool[static_cast<size_t>(k)], kNoon);  // the first day: 8 faces
  const int64_t day2 = kNoon + kDay;  // none due yet (2.3 days)
  int fresh = 0;
  for (int b = 0; b < 4; ++b) {
    auto board = Deal(d, pool, rng, day2 + b * 60);
    for (const auto& n : board) {
      if (!d.Find(n)) ++fresh;
      d.Right(n, day2 + b * 60);
    }
  }
  EXPECT_EQ(fresh, 5) << "new faces on the second day, four boards of four";
  // A pool with nothing but new faces left still fills the board.
  std::vector<std::string> unseen(pool.begin() + 20, pool.end());
  EXPECT_EQ(Deal(d, unseen, rng, day2 + 600).size(), 4u);
}

TEST(StudySchedule, WithNothingDueTheLowestRecallComesFirst) {
  Studydeal d;
  Random rng(2);
  auto pool = Faces(6);
  // "Easy" leaves the short steps at once; the others are named right again.
  d.Review("Face 0", Grade::kEasy, Mode::kRecognise, kNoon);   // 8.3 days
  Learn(d, "Face 1", kNoon);                                     // 2.3 days
  d.Review("Face 2", Grade::kHard, Mode::kRecognise, kNoon);   // 1.3 days
  d.Right("Face 2", kNoon + 600);
  Learn(d, "Face 3", kNoon - 12 * kHour);
  d.Review("Face 4", Grade::kEasy, Mode::kRecognise, kNoon - kHour);
  d.Review("Face 5", Grade::kEasy, Mode::kRecognise, kNoon - 2 * kHour);
  const int64_t now = kNoon + 6 * kHour;
  for (int b = 0; b < 3; ++b) Deal(d, pool, rng, now);  // the "Hard" face's miss wait runs out
  EXPECT_EQ(d.DueCount(now), 0);
  auto board = Deal(d, pool, rng, now);
  std::vector<double> recall;
  for (const auto& n : board) recall.push_back(d.Recall(*d.Find(n), now));
  EXPECT_TRUE(std::is_sorted(recall.begin(), recall.end())) << "lowest recall first";
  EXPECT_FALSE(Shows(board, "Face 0")) << "the freshest, most stable face waits";
  EXPECT_TRUE(Shows(board, "Face 2"));
  EXPECT_TRUE(Shows(board, "Face 3"));
}

// Learned: recall a week from now is at least 90 %.
// A new face comes back a minute after a miss and ten minutes after a right
// answer; it leaves for days once named right again. A face forgotten comes
// back in ten minutes.
TEST(StudySchedule, ShortStepsForAFaceJustMetOrForgotten) {
  Studydeal d;
  d.Missed("Ada", kNoon);
  EXPECT_EQ(d.DueAt(*d.Find("Ada")), kNoon + 60);
  d.Right("Ada", kNoon + 60);
  EXPECT_EQ(d.DueAt(*d.Find("Ada")), kNoon + 60 + (int64_t)(d.Model().Interval(d.Find("Ada")->stability, 0.9) * kDay + 0.5))
      << "out of the steps once named right";
  d.Right("Ben", kNoon);
  EXPECT_EQ(d.DueAt(*d.Find("Ben")), kNoon + 600);
  EXPECT_EQ(d.ToReview(kNoon + 599), 0);
  EXPECT_EQ(d.ToReview(kNoon + 600), 1);
  d.Right("Ben", kNoon + 600);
  EXPECT_GT(d.DueAt(*d.Find("Ben")), kNoon + 2 * kDay);
  d.Missed("Ben", kNoon + 5 * kDay);
  EXPECT_EQ(d.DueAt(*d.Find("Ben")), kNoon + 5 * kDay + 600) << "forgotten: relearned ten minutes on";
  d.Review("Cleo", Grade::kEasy, Mode::kRecognise, kNoon);
  EXPECT_GT(d.DueAt(*d.Find("Cleo")), kNoon + 8 * kDay) << "Easy at first sight skips the steps";
}

TEST(StudySchedule, LearnedWhenRecallAWeekOnIsAtLeastNinetyPercent) {
  Studydeal d;
  d.Right("Ada", kNoon);
  EXPECT_FALSE(d.Learned(*d.Find("Ada"), kNoon)) << "one right holds for 2.3 days";
  d.Right("Ada", kNoon + 3 * kDay);   // stability grows to ~11 days
  EXPECT_TRUE(d.Learned(*d.Find("Ada"), kNoon + 3 * kDay));
  EXPECT_FALSE(d.Learned(*d.Find("Ada"), kNoon + 20 * kDay)) << "and fades when it is not seen";
  EXPECT_EQ(d.LearnedCount(kNoon + 3 * kDay), 1);
  d.Missed("Ada", kNoon + 4 * kDay);
  EXPECT_FALSE(d.Learned(*d.Find("Ada"), kNoon + 4 * kDay)) << "a lapse unlearns it";
  EXPECT_EQ(d.Find("Ada")->lapses, 1);
}

TEST(StudySchedule, LearnedPerDayFollowsTheLog) {
  Studydeal d;
  d.Right("Ada", kNoon);
  d.Right("Ada", kNoon + 3 * kDay);
  d.Right("Ben", kNoon + 2 * kDay);
  d.Right("Ben", kNoon + 5 * kDay);
  std::vector<int> days = d.LearnedPerDay(kNoon + 5 * kDay, 7);
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(days, (std::vector<int>{0, 0, 0, 0, 1, 1, 2}));
}

TEST(StudySchedule, MostMissedListsNameAndMissesMostFirst) {
  Studydeal d;
  for (int k = 0; k < 3; ++k) d.Missed("Cleo", kNoon + k);
  d.Review("Ben", Grade::kHard, Mode::kRecognise, kNoon);
  for (int k = 0; k < 3; ++k) d.Missed("Ada", kNoon + k);
  d.Right("Dan", kNoon);
  using List = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(d.MostMissed(10), (List{{"Ada", 3}, {"Cleo", 3}, {"Ben", 1}}));
  EXPECT_EQ(d.MostMissed(2), (List{{"Ada", 3}, {"Cleo", 3}}));
}

TEST(StudySchedule, FacesNoLongerInThePackAreDropped) {
  Studydeal d;
  d.Missed("Ada", kNoon);
  d.Missed("Gone", kNoon);
  d.Keep({"Ada", "Ben"});
  EXPECT_NE(d.Find("Ada"), nullptr);
  EXPECT_EQ(d.Find("Gone"), nullptr);
  EXPECT_EQ(d.Rebuild().count("Gone"), 0u);
}

// A mixed history: every grade, both modes, gaps from a minute to months.
Studydeal Studied() {
  Studydeal d;
  Random rng(2);
  auto pool = Faces(12);
  pool.push_back("Jo \"JJ\" Park-Lee");
  for (int b = 0; b < 5; ++b) Deal(d, pool, rng);
  d.Missed("Jo \"JJ\" Park-Lee", kNoon);
  d.Review("Jo \"JJ\" Park-Lee", Grade::kHard, Mode::kRecall, kNoon + 60);
  d.Right("Face 1", kNoon);
  d.Review("Face 1", Grade::kEasy, Mode::kRecall, kNoon + 30 * kHour);
  d.Review("Face 1", Grade::kAgain, Mode::kRecall, kNoon + 90 * kDay);
  d.Review("Face 2", Grade::kGood, Mode::kRecall, kNoon + 3 * kHour);
  return d;
}

TEST(StudyText, RoundTripKeepsEveryCardTheLogAndTheBoardCount) {
  Studydeal d = Studied();
  std::string text = d.Text();
  EXPECT_EQ(text.substr(0, 18), "fourfaces-study 2\n");
  Studydeal back;
  std::string why;
  ASSERT_EQ(back.FromText(text, why, kNoon), Studydeal::Read::kOk) << why;
  EXPECT_EQ(back.Text(), text);
  EXPECT_EQ(back.Board(), 5);
  ASSERT_EQ(back.Log().size(), 6u);
  EXPECT_EQ(back.Log()[3].grade, Grade::kEasy);
  EXPECT_EQ(back.Log()[3].mode, Mode::kRecall);
  EXPECT_EQ(back.Find("Face 1")->last, kNoon + 90 * kDay);
  EXPECT_EQ(back.Find("Jo \"JJ\" Park-Lee")->misses, 2);
  // The numbers as written: eight decimals, then the counts, the name last.
  Studydeal one;
  one.Right("Ada Pennick", kNoon);
  const std::string line = "card 2.30650000 2.11810397 " + std::to_string(kNoon) + " " + std::to_string(kNoon) +
                           " 1 0 0 0 0 1 3 Ada Pennick\nlog " + std::to_string(kNoon) + " 3 k Ada Pennick\n";
  EXPECT_NE(one.Text().find(line), std::string::npos) << one.Text();
}

// The memory of every face follows from the log alone.
TEST(StudyText, TheLogRebuildsEveryMemoryState) {
  Studydeal d = Studied();
  auto rebuilt = d.Rebuild();
  ASSERT_EQ(rebuilt.size(), d.Cards().size());
  for (const auto& [name, c] : d.Cards()) {
    const Studydeal::Card& r = rebuilt.at(name);
    EXPECT_EQ(r.stability, c.stability) << name;
    EXPECT_EQ(r.difficulty, c.difficulty) << name;
    EXPECT_EQ(r.last, c.last) << name;
    EXPECT_EQ(r.reps, c.reps) << name;
    EXPECT_EQ(r.misses, c.misses) << name;
    EXPECT_EQ(r.lapses, c.lapses) << name;
  }
}

// Ends a handwritten body with the CRC-32 of everything before the check line, as eight hex
// digits. With a matching check, a refusal has to come from the content itself.
std::string Sealed(const std::string& body) {
  char check[32];
  std::snprintf(check, sizeof check, "check %08x\n", Crc32(body));
  return body + check;
}

// Today's boxes and rights become first memory states; the more boxes
// climbed, the longer a face holds. A face last missed starts as a miss.
TEST(StudyText, AnOlderStudyFileIsCarriedOver) {
  const std::string old = Sealed(
      "fourfaces-study 1\nboard 17\n"
      "card 0 0 2 19 0 0 Ada\n"
      "card 1 1 0 21 1766570000 0 Ben\n"
      "card 3 3 1 40 1766570000 1766480000 Cleo Ray\n"
      "card 5 7 0 90 1766570000 1766480000 Dan\n");
  Studydeal d;
  std::string why;
  ASSERT_EQ(d.FromText(old, why, kNoon), Studydeal::Read::kOlder) << why;
  EXPECT_EQ(d.Board(), 17);
  ASSERT_EQ(d.Cards().size(), 4u);
  const auto& c = d.Cards();
  EXPECT_EQ(c.at("Ada").misses, 2);
  EXPECT_NEAR(c.at("Ada").stability, 0.212, 1e-9) << "last missed: the stability of a miss";
  EXPECT_NEAR(c.at("Ben").stability, 2.3065, 1e-9) << "one right: that of a first Good";
  EXPECT_GT(c.at("Dan").stability, c.at("Ben").stability) << "five boxes climbed hold longer than one";
  EXPECT_GT(c.at("Cleo Ray").difficulty, c.at("Dan").difficulty) << "a miss makes a face harder";
  EXPECT_EQ(c.at("Dan").last, 1766570000);
  EXPECT_EQ(c.at("Cleo Ray").misses, 1);
  // Carried into the log: the state rebuilds from it, and the new text
  // reads back as it was written.
  ASSERT_EQ(d.Log().size(), 4u);
  EXPECT_TRUE(d.Log()[0].carried);
  EXPECT_EQ(d.Rebuild().at("Dan").stability, c.at("Dan").stability);
  Studydeal back;
  ASSERT_EQ(back.FromText(d.Text(), why, kNoon), Studydeal::Read::kOk) << why;
  EXPECT_EQ(back.Text(), d.Text());
}

TEST(StudyText, ANewerVersionIsRefusedWithoutBeingRead) {
  for (const char* text : {"fourfaces-study 3\nboard 1\nwhatever 3 comes\ncheck 00000000\n", "fourfaces-study 12\n"}) {
    Studydeal back;
    std::string why;
    EXPECT_EQ(back.FromText(text, why, kNoon), Studydeal::Read::kNewer) << text;
    EXPECT_NE(why.find("newer version"), std::string::npos) << why;
    EXPECT_TRUE(back.Cards().empty());
  }
}

TEST(StudyText, ADamagedOrForeignTextIsRefusedAndLeavesNothing) {
  const std::string good = Studied().Text();
  std::string flipped = good;
  flipped[flipped.find("Face 1")] = 'E';
  struct Case {
    const char* what;
    std::string text;
  };
  const Case table[] = {
      {"empty", ""},
      {"another program's file", "fourfaces-prefs 1\nkoins 100\n"},
      {"a version that is no number", "fourfaces-study 2x\nboard 1\ncheck 00000000\n"},
      {"a letter changed", flipped},
      {"no check line", good.substr(0, good.find("check"))},
      {"cut inside the check line", good.substr(0, good.size() - 3)},
      // Sealed with a right check, and still not what this game writes.
      {"a card twice", Sealed("fourfaces-study 2\nboard 3\ncard 1 5 0 0 1 0 0 0 0 0 3 Ada\ncard 1 5 0 0 1 0 0 0 0 0 3 Ada\n")},
      {"a difficulty past 10", Sealed("fourfaces-study 2\nboard 3\ncard 1 11 0 0 1 0 0 0 0 0 3 Ada\n")},
      {"a stability that is no number", Sealed("fourfaces-study 2\nboard 3\ncard nan 5 0 0 1 0 0 0 0 0 3 Ada\n")},
      {"a negative count", Sealed("fourfaces-study 2\nboard 3\ncard 1 5 0 0 -1 0 0 0 0 0 3 Ada\n")},
      {"a card without a name", Sealed("fourfaces-study 2\nboard 3\ncard 1 5 0 0 1 0 0 0 0 0 3\n")},
      {"a grade past Easy", Sealed("fourfaces-study 2\nboard 3\nlog 5 5 k Ada\n")},
      {"a mode it does not know", Sealed("fourfaces-study 2\nboard 3\nlog 5 3 x Ada\n")},
      {"an old box past the top", Sealed("fourfaces-study 1\nboard 3\ncard 6 0 1 2 0 0 Ada\n")},
      {"an old card twice", Sealed("fourfaces-study 1\nboard 3\ncard 0 0 1 2 0 0 Ada\ncard 1 1 0 5 9 0 Ada\n")},
      {"no board count", Sealed("fourfaces-study 2\ncard 1 5 0 0 1 0 0 0 0 0 3 Ada\n")},
      {"a line it does not write", Sealed("fourfaces-study 2\nboard 3\nkoins 100\n")},
  };
  for (const Case& c : table) {
    Studydeal back;
    back.Missed("Stale", kNoon);
    std::string why;
    EXPECT_EQ(back.FromText(c.text, why, kNoon), Studydeal::Read::kBad) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_TRUE(back.Cards().empty()) << c.what;
    EXPECT_TRUE(back.Log().empty()) << c.what;
    EXPECT_EQ(back.Board(), 0) << c.what;
  }
  // Every cut of a good text short of its end is refused.
  for (size_t n = 0; n + 1 < good.size(); ++n) {
    Studydeal back;
    std::string why;
    EXPECT_NE(back.FromText(good.substr(0, n), why, kNoon), Studydeal::Read::kOk) << "cut at " << n;
  }
}

}  // namespace
}  // namespace ff
