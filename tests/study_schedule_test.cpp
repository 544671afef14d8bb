// Study mode's schedule: which faces come back when, when a face counts as
// learned, and the study file's text.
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

std::vector<std::string> Faces(int n) {
  std::vector<std::string> f;
  for (int i = 0; i < n; ++i) f.push_back("Face " + std::to_string(i));
  return f;
}

// One board dealt from `pool`: the names it shows.
std::vector<std::string> Deal(Studydeal& d, const std::vector<std::string>& pool, Random& rng) {
  std::vector<std::string> shown;
  for (int at : d.Next(pool, 4, rng)) shown.push_back(pool[static_cast<size_t>(at)]);
  return shown;
}

bool Shows(const std::vector<std::string>& board, const std::string& name) {
  return std::find(board.begin(), board.end(), name) != board.end();
}

TEST(StudySchedule, ABoardShowsFourDifferentFacesOfThePool) {
  Studydeal d;
  Random rng(3);
  auto pool = Faces(25);
  for (int b = 0; b < 40; ++b) {
    auto board = Deal(d, pool, rng);
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(std::set<std::string>(board.begin(), board.end()).size(), 4u);
    for (const auto& n : board) d.Right(n, kNoon);
  }
}

// A face missed on a board comes back within the next three, whatever else
// was missed, answered or waiting; a face named right waits longer each time.
TEST(StudySchedule, AMissedFaceIsBackWithinThreeBoards) {
  for (int poolSize : {6, 25, 240}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Studydeal d;
      Random rng(seed);
      auto pool = Faces(poolSize);
      std::vector<std::pair<std::string, int64_t>> waiting;  // missed face, board it was missed on
      for (int b = 0; b < 60; ++b) {
        auto board = Deal(d, pool, rng);
        for (auto it = waiting.begin(); it != waiting.end();) {
          if (Shows(board, it->first)) it = waiting.erase(it);
          else {
            ASSERT_LT(d.Board() - it->second, 3) << it->first << " missed on board " << it->second << ", pool " << poolSize
                                                 << ", seed " << seed;
            ++it;
          }
        }
        // The player misses every face at random, about one in three.
        for (const auto& n : board) {
          if (rng.Range(0, 3) == 0) {
            d.Missed(n);
            waiting.emplace_back(n, d.Board());
          } else {
            d.Right(n, kNoon + b * kHour);
          }
        }
      }
    }
  }
}

TEST(StudySchedule, EachFirstTryRightWaitsLongerThanTheOneBefore) {
  struct Case {
    int rights;
    int box;
    int wait;
  };
  const Case table[] = {{0, 0, 2}, {1, 1, 4}, {2, 2, 8}, {3, 3, 16}, {4, 4, 32}, {5, 5, 64}, {9, 5, 64}};
  for (const Case& c : table) {
    Studydeal d;
    Random rng(1);
    auto pool = Faces(6);
    Deal(d, pool, rng);
    d.Missed("Face 0");
    for (int k = 0; k < c.rights; ++k) d.Right("Face 0", kNoon);
    const Studydeal::Card* card = d.Find("Face 0");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->box, c.box) << c.rights << " rights";
    EXPECT_EQ(card->due - d.Board(), c.wait) << c.rights << " rights";
    EXPECT_EQ(Studydeal::Wait(c.box), c.wait);
  }
}

// A face answered right waits while faces never shown come first.
TEST(StudySchedule, FacesNamedRightGiveWayToNewOnesAndComeBackWhenDue) {
  Studydeal d;
  Random rng(9);
  auto pool = Faces(40);
  auto first = Deal(d, pool, rng);
  for (const auto& n : first) d.Right(n, kNoon);  // box 1: due 4 boards later
  for (int b = 2; b <= 4; ++b)
    for (const auto& n : Deal(d, pool, rng)) {
      EXPECT_FALSE(Shows(first, n)) << n << " back on board " << b << " before it was due";
      d.Right(n, kNoon);
    }
  auto fifth = Deal(d, pool, rng);
  for (const auto& n : first) EXPECT_TRUE(Shows(fifth, n)) << n << " not back when due";
}

TEST(StudySchedule, LearnedAfterThreeFirstTryRightsInARowWithADayBetweenTheLastTwo) {
  struct Case {
    const char* what;
    std::vector<int64_t> rights;  // hours after the first
    bool missAfterFirst;
    bool learned;
  };
  const Case table[] = {
      {"three in one hour", {0, 0, 1}, false, false},
      {"the last two on the same day", {0, 24, 30}, false, false},
      {"the last two 23 hours apart", {0, 1, 24}, false, false},
      {"the last two a day apart", {0, 1, 25}, false, true},
      {"two only", {0, 48}, false, false},
      {"a miss breaks the run", {0, 1, 25}, true, false},
      {"three more after the miss", {0, 1, 2, 26}, true, true},
      {"a fourth on the next day completes a same-day three", {0, 1, 2, 27}, false, true},
  };
  for (const Case& c : table) {
    Studydeal d;
    for (size_t k = 0; k < c.rights.size(); ++k) {
      d.Right("Ada", kNoon + c.rights[k] * kHour);
      if (k == 0 && c.missAfterFirst) d.Missed("Ada");
    }
    EXPECT_EQ(Studydeal::Learned(*d.Find("Ada")), c.learned) << c.what;
    EXPECT_EQ(d.LearnedCount(), c.learned ? 1 : 0) << c.what;
  }
  Studydeal d;
  for (int64_t h : {0, 1, 25}) d.Right("Ada", kNoon + h * kHour);
  d.Missed("Ada");
  EXPECT_FALSE(Studydeal::Learned(*d.Find("Ada"))) << "a learned face that is missed again is not learned";
}

TEST(StudySchedule, MostMissedListsNameAndMissesMostFirst) {
  Studydeal d;
  for (int k = 0; k < 3; ++k) d.Missed("Cleo");
  d.Missed("Ben");
  for (int k = 0; k < 3; ++k) d.Missed("Ada");
  d.Right("Dan", kNoon);
  using List = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(d.MostMissed(10), (List{{"Ada", 3}, {"Cleo", 3}, {"Ben", 1}}));
  EXPECT_EQ(d.MostMissed(2), (List{{"Ada", 3}, {"Cleo", 3}}));
}

TEST(StudySchedule, FacesNoLongerInThePackAreDropped) {
  Studydeal d;
  d.Missed("Ada");
  d.Missed("Gone");
  d.Keep({"Ada", "Ben"});
  EXPECT_NE(d.Find("Ada"), nullptr);
  EXPECT_EQ(d.Find("Gone"), nullptr);
}

TEST(StudyText, RoundTripKeepsEveryCardAndTheBoardCount) {
  Studydeal d;
  Random rng(2);
  auto pool = Faces(12);
  pool.push_back("Jo \"JJ\" Park-Lee");
  for (int b = 0; b < 5; ++b) Deal(d, pool, rng);
  d.Missed("Jo \"JJ\" Park-Lee");
  d.Right("Face 1", kNoon);
  d.Right("Face 1", kNoon + 30 * kHour);
  std::string text = d.Text();
  Studydeal back;
  std::string why;
  ASSERT_TRUE(back.Read(text, why)) << why;
  EXPECT_EQ(back.Text(), text);
  EXPECT_EQ(back.Board(), 5);
  ASSERT_NE(back.Find("Face 1"), nullptr);
  EXPECT_EQ(back.Find("Face 1")->streak, 2);
  EXPECT_EQ(back.Find("Face 1")->last, kNoon + 30 * kHour);
  EXPECT_EQ(back.Find("Jo \"JJ\" Park-Lee")->misses, 1);
}

std::string Sealed(const std::string& body) {
  char check[32];
  std::snprintf(check, sizeof check, "check %08x\n", Crc32(body));
  return body + check;
}

TEST(StudyText, ADamagedOrForeignTextIsRefusedAndLeavesNothing) {
  Studydeal d;
  d.Missed("Ada");
  d.Right("Ben", kNoon);
  const std::string good = d.Text();
  std::string flipped = good;
  flipped[flipped.find("Ada")] = 'E';
  struct Case {
    const char* what;
    std::string text;
  };
  const Case table[] = {
      {"empty", ""},
      {"another program's file", "fourfaces-prefs 1\nkoins 100\n"},
      {"a newer version", "fourfaces-study 2\nboard 1\ncheck 00000000\n"},
      {"a letter changed", flipped},
      {"no check line", good.substr(0, good.find("check"))},
      {"cut inside the check line", good.substr(0, good.size() - 3)},
      // Sealed with a right check, and still not what this game writes.
      {"a card twice", Sealed("fourfaces-study 1\nboard 3\ncard 0 0 1 2 0 0 Ada\ncard 1 1 0 5 9 0 Ada\n")},
      {"a box past the top", Sealed("fourfaces-study 1\nboard 3\ncard 6 0 1 2 0 0 Ada\n")},
      {"a negative count", Sealed("fourfaces-study 1\nboard 3\ncard 0 -1 1 2 0 0 Ada\n")},
      {"a card without a name", Sealed("fourfaces-study 1\nboard 3\ncard 0 0 1 2 0 0\n")},
      {"no board count", Sealed("fourfaces-study 1\ncard 0 0 1 2 0 0 Ada\n")},
      {"a line it does not write", Sealed("fourfaces-study 1\nboard 3\nkoins 100\n")},
  };
  for (const Case& c : table) {
    Studydeal back;
    back.Missed("Stale");
    std::string why;
    EXPECT_FALSE(back.Read(c.text, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_TRUE(back.Cards().empty()) << c.what;
    EXPECT_EQ(back.Board(), 0) << c.what;
  }
  // Every cut of a good text short of its end is refused.
  for (size_t n = 0; n + 1 < good.size(); ++n) {
    Studydeal back;
    std::string why;
    EXPECT_FALSE(back.Read(good.substr(0, n), why)) << "cut at " << n;
  }
}

}  // namespace
}  // namespace ff
