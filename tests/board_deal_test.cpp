// Dealing boards, the level record and leaving the board, played through the
// real game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "BoardFixture.h"

namespace ff {
namespace {

using nlohmann::json;

struct Board : test::BoardPlay {
  using BoardPlay::BoardPlay;
  // The names of the pool the category deals from.
  std::set<std::string> PoolNames(int code) {
    const char* field = code == 121 ? "Mceleb" : code == 119 ? "Fceleb" : "mfCeleb";
    json pool = sim.Inspect("Randomgenerate")[field];
    std::set<std::string> names;
    for (const json& n : pool) names.insert(n.get<std::string>());
    return names;
  }
  // The log's plain numbers: the deal's count lines.
  std::vector<std::string> Counts() {
    std::vector<std::string> out;
    json d = sim.Dump();
    for (const auto& l : d["log"])
      if (!l.get<std::string>().empty() && l.get<std::string>().find_first_not_of("0123456789") == std::string::npos)
        out.push_back(l);
    return out;
  }
};

struct DealCase {
  int code, tier;
};

class BoardDeal : public ::testing::TestWithParam<DealCase> {};

TEST_P(BoardDeal, FourPhotosTheirNamesAndDistractorsFromThePool) {
  const DealCase dc = GetParam();
  // Four options carry the photos' names and the rest are distractors: tier 1 has none, tier 3 has
  // 6 - 4 = 2.
  const int nob = 3 + dc.tier;
  for (uint64_t seed : {1u, 2u, 3u}) {
    Board b(seed);
    b.Play(dc.code, dc.tier);
    std::set<std::string> pool = b.PoolNames(dc.code);
    // In the sample cast the code equals the pool size. As a set drops repeats, this also shows
    // that no two faces share a name, which the counting by name below depends on.
    ASSERT_EQ(pool.size(), static_cast<size_t>(dc.code));
    for (int round = 0; round < 4; ++round) {
      auto photos = b.Photos();
      std::set<std::string> distinct(photos.begin(), photos.end());
      EXPECT_EQ(distinct.size(), 4u) << "photos repeat on one board";
      auto labels = b.Labels(nob);
      for (const auto& ph : photos) {
        EXPECT_TRUE(pool.count(ph)) << ph << " is not in the pool of " << dc.code;
        EXPECT_EQ(std::count(labels.begin(), labels.end(), ph), 1) << ph << " is not on exactly one option";
      }
      std::vector<std::string> extra;
      for (const auto& l : labels)
        if (!distinct.count(l)) extra.push_back(l);
      EXPECT_EQ(extra.size(), static_cast<size_t>(nob - 4));
      for (const auto& e : extra) EXPECT_TRUE(pool.count(e)) << "distractor " << e << " is not from the pool";
      EXPECT_EQ(std::set<std::string>(extra.begin(), extra.end()).size(), extra.size()) << "distractors repeat";

      // The deal's count lines: names left before the first distractor, then
      // the emptied and the refilled candidate list.
      std::vector<std::string> want;
      // Written once however many distractors follow. For code 121 the lines are 117, 0, 121 with
      // five or six options, and 0, 121 with four, where no distractor is drawn.
      if (nob > 4) want.push_back(std::to_string(dc.code - 4));
      want.push_back("0");
      want.push_back(std::to_string(dc.code));
      EXPECT_EQ(b.Counts(), want);

      EXPECT_EQ(b.sim.Find("btn 5")->Shown(), dc.tier >= 2);
      EXPECT_EQ(b.sim.Find("btn 6")->Shown(), dc.tier == 3);
      json rg = b.sim.Inspect("Randomgenerate");
      EXPECT_EQ(rg["nob"], nob);
      EXPECT_EQ(rg["extralevels"], nob - 1);
      EXPECT_EQ(rg["ranpath"], json::array({0, 1, 2, 3}));
      // Each deal uses up the candidate names and must fill the list again, or later boards would
      // run short of distractors.
      EXPECT_EQ(rg["eopt"].size(), static_cast<size_t>(dc.code)) << "candidate names not rebuilt";
      b.sim.Run("call Randomgenerate.Quizgen\nframes 1");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Board, BoardDeal,
                         ::testing::Values(DealCase{121, 1}, DealCase{121, 2}, DealCase{121, 3}, DealCase{119, 1},
                                           DealCase{119, 2}, DealCase{119, 3}, DealCase{240, 1}, DealCase{240, 2},
                                           DealCase{240, 3}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores, so the parts are
                           // joined with an underscore.
                           return "code" + std::to_string(info.param.code) + "_tier" + std::to_string(info.param.tier);
                         });

// Photos come in cycles: each cycle shows every photo of the pool once, and
// the last few of one cycle share a board with the first of the next. So
// over boards that draw exactly k times the pool, each photo shows k times,
// and the first whole fours of a cycle never repeat a photo.
void ExpectWholeCycles(Board& b, int pool, int cycles) {
  // Four photos go on a board, so 121 photos over 4 cycles make 121 boards. A pool of 119 for one
  // cycle would give 29 boards and 116 photos, which the next line rejects. A failed assertion
  // leaves this helper but not the test that called it.
  const int boards = pool * cycles / 4;
  ASSERT_EQ(boards * 4, pool * cycles) << "choose cycles that fill whole boards";
  std::map<std::string, int> shown;
  std::set<std::string> firstCycle;
  for (int k = 0; k < boards; ++k) {
    // The first board is the one Play has already dealt, so the caller must hand over a board that
    // has just started; a deal made before would shift the cycles.
    if (k) b.sim.Run("call Randomgenerate.Quizgen\nframes 1");
    auto photos = b.Photos();
    ASSERT_EQ(std::set<std::string>(photos.begin(), photos.end()).size(), 4u) << "photos repeat on board " << k + 1;
    for (const auto& ph : photos) {
      ++shown[ph];
      // With 121 photos the first 30 boards hold 120 different ones. Board 31 takes the last of
      // the cycle together with three of the next, so repeats are allowed from there on.
      if (k < pool / 4) EXPECT_TRUE(firstCycle.insert(ph).second) << ph << " repeats within the first cycle";
    }
  }
  EXPECT_EQ(shown.size(), static_cast<size_t>(pool)) << "photos of the pool never dealt";
  for (const auto& [name, n] : shown) EXPECT_EQ(n, cycles) << name;
}

TEST(BoardDealCycle, EveryPhotoOfTheSampleCastOncePerCycle) {
  for (int code : {121, 119, 240}) {
    Board b(5);
    b.Play(code, 1);
    ASSERT_EQ(b.PoolNames(code).size(), static_cast<size_t>(code));
    // Four cycles, because neither 121 nor 119 divides by four and fewer would end in the middle
    // of a board.
    ExpectWholeCycles(b, code, 4);
  }
}

// A pack far larger than the sample cast: the men's and women's categories
// deal every photo of their folder, "everyone" every photo of the pack, and
// each category keeps its level record.
TEST(BoardDealCycle, ALargePackDealsEachCategoryFromItsWholeFolder) {
  test::TestPack pack;
  pack.Split(1300, 1100);
  struct Case {
    int code, pool;
    const char* only;  // every photo's name starts with this, if set
    const char* record;
  };
  for (Case c : {Case{121, 1300, "male ", "m2"}, Case{119, 1100, "female ", "f2"}, Case{240, 2400, nullptr, "mf2"}}) {
    Board b(test::Seeded(9, pack.Dir()));
    b.Play(c.code, 2);
    std::set<std::string> pool = b.PoolNames(c.code);
    ASSERT_EQ(pool.size(), static_cast<size_t>(c.pool));
    EXPECT_EQ(b.sim.Inspect("Randomgenerate")["eopt"].size(), static_cast<size_t>(c.pool));
    for (const auto& ph : b.Photos()) {
      EXPECT_TRUE(pool.count(ph)) << ph;
      if (c.only) EXPECT_EQ(ph.rfind(c.only, 0), 0u) << ph << " dealt for " << c.code;
    }
    ExpectWholeCycles(b, c.pool, 1);
    b.sim.Run("call Randomgenerate.Levelup");
    EXPECT_EQ(b.sim.Prefs().ReadInt(c.record, 0), 2) << c.record;
  }
}

// The smallest packs: six faces in one folder fill even six options.
TEST(BoardDealCycle, ASmallUnsplitPackDealsEveryoneWithFullBoards) {
  test::TestPack pack;
  pack.Unsplit(6);
  Board b(test::Seeded(4, pack.Dir()));
  b.Play(240, 3);
  for (int round = 0; round < 5; ++round) {
    auto photos = b.Photos();
    auto labels = b.Labels(6);
    std::set<std::string> all(labels.begin(), labels.end());
    EXPECT_EQ(all.size(), 6u) << "six options need six different names";
    for (const auto& ph : photos) EXPECT_TRUE(all.count(ph)) << ph;
    b.sim.Run("call Randomgenerate.Quizgen\nframes 1");
  }
  Board again(test::Seeded(4, pack.Dir()));
  again.Play(240, 1);
  ExpectWholeCycles(again, 6, 2);
}

// Codes that have no pictures, and a second start of play on the same lists,
// deal what they can and never crash.
TEST(BoardDealFaults, CodesWithoutAPoolPlaceNothing) {
  for (int code : {37, 152, 92, 60, 189, 0, 2, 5}) {
    for (int tier : {1, 3}) {
      Board b(3);
      b.Play(code, tier);
      // Two more deals, so that empty lists are met again after the first one and not just at the
      // start of play.
      b.sim.Run("call Randomgenerate.Quizgen\nframes 1\ncall Randomgenerate.Quizgen\nframes 1");
      EXPECT_EQ(b.Photos(), std::vector<std::string>(4, "")) << code;
      EXPECT_EQ(b.Labels(6), std::vector<std::string>(6, "")) << code;
      EXPECT_TRUE(b.sim.Inspect("Randomgenerate")["eopt"].empty());
    }
  }
}

// The lists are not emptied before a second start, so that deal may mix; it
// must still end with clean lists and the board after it must be whole.
TEST(BoardDealFaults, ASecondStartOnFullListsRecoversOnTheNextDeal) {
  Board b(4);
  b.Play(119, 3);
  // Starts play again without Backoff, which is what empties the lists when the board is left.
  b.sim.Run("call GameMenu.Gameplay\nframes 1");
  json rg = b.sim.Inspect("Randomgenerate");
  EXPECT_EQ(rg["eopt"].size(), 119u);
  EXPECT_EQ(rg["pl1"], json::array({0, 1, 2, 3}));
  EXPECT_EQ(rg["pl2"], json::array({0, 1, 2, 3, 4, 5}));
  b.sim.Run("call Randomgenerate.Quizgen\nframes 1");
  auto photos = b.Photos();
  EXPECT_EQ(std::set<std::string>(photos.begin(), photos.end()).size(), 4u);
  auto labels = b.Labels(6);
  for (const auto& ph : photos) EXPECT_EQ(std::count(labels.begin(), labels.end(), ph), 1) << ph;
}

TEST(BoardDealFaults, AnUnknownTierKeepsTheButtonCount) {
  // Tier 7 is stored as given but matches no known tier. The option count keeps the scene's
  // initial 6, the two extra buttons stay hidden and the level shows 1.
  Board b(2);
  b.Play(121, 7);
  json rg = b.sim.Inspect("Randomgenerate");
  EXPECT_EQ(rg["z"], 7);
  EXPECT_EQ(rg["nob"], 6);
  EXPECT_FALSE(b.sim.Find("btn 5")->Shown());
  EXPECT_EQ(b.sim.Find("level")->text->text, "1");
}

TEST(BoardRpichange, TakesTheQuarterOutOnce) {
  Board b;
  b.Play(121, 1);
  b.sim.Run("call Randomgenerate.Rpichange(2)");
  json rg = b.sim.Inspect("Randomgenerate");
  // The entry with the value 2 goes, not the one at some counted position; the others keep their
  // order.
  EXPECT_EQ(rg["ranpath"], json::array({0, 1, 3}));
  EXPECT_EQ(rg["a"], 2);
  // Taking out 1 leaves 0 and 3. The second request for 2 finds nothing to remove, yet still sets
  // the field a, which the call before it had changed.
  b.sim.Run("call Randomgenerate.Rpichange(1)\ncall Randomgenerate.Rpichange(2)");
  rg = b.sim.Inspect("Randomgenerate");
  EXPECT_EQ(rg["ranpath"], json::array({0, 3}));
  EXPECT_EQ(rg["a"], 2);
}

// ---- level record ------------------------------------------------------

struct RecordCase {
  int code, tier;
  const char* key;
  int stored;  // 0: nothing stored
  // The first entry is the level when play starts; each later one follows one more completed
  // board.
  std::vector<std::string> shown;  // on the board, then after each completion
  bool advances;
};

class BoardRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(BoardRecord, AdvancesByOnePerCompletedBoard) {
  const RecordCase rc = GetParam();
  Board b;
  // Stored before play starts, because the level is shown from the record at that point.
  if (rc.stored) b.sim.Run(std::string("pref ") + rc.key + " " + std::to_string(rc.stored));
  b.Play(rc.code, rc.tier);
  EXPECT_EQ(b.sim.Find("level")->text->text, rc.shown[0]);
  for (size_t k = 1; k < rc.shown.size(); ++k) {
    b.sim.Run("call Randomgenerate.Levelup\nframes 1");
    EXPECT_EQ(b.sim.Find("level")->text->text, rc.shown[k]);
    // The fallback of -1 cannot be mistaken for a level, so a record that was not written fails
    // here.
    if (rc.advances) EXPECT_EQ(b.sim.Prefs().ReadInt(rc.key, -1), std::stoi(rc.shown[k]));
  }
  // Codes without a record must leave the store alone: a value already there stays as it was, and
  // a missing one stays missing.
  if (!rc.advances) EXPECT_EQ(b.sim.Prefs().ReadInt(rc.key, -1), rc.stored ? rc.stored : -1) << "record written";
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardRecord,
    ::testing::Values(RecordCase{121, 1, "m1", 0, {"1", "2", "3"}, true},
                      RecordCase{119, 2, "f2", 7, {"7", "8", "9"}, true},
                      RecordCase{240, 3, "mf3", 0, {"1", "2"}, true},
                      RecordCase{240, 1, "mf1", 41, {"41", "42"}, true},
                      RecordCase{37, 3, "p3", 0, {"1", "1"}, false},
                      RecordCase{152, 2, "a2", 6, {"6", "6"}, false},
                      // The record stops at the 32-bit limit instead of wrapping.
                      RecordCase{119, 3, "f3", 2147483646, {"2147483646", "2147483647", "2147483647"}, true}),
    [](const auto& info) { return std::string(info.param.key) + "_" + std::to_string(info.param.stored); });

TEST(BoardRecordFile, IsReadFromAndWrittenToTheStoreFile) {
  auto dir = std::filesystem::temp_directory_path() / ("ff-board-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "prefs.json").string();
  SimDriver::Options stored;
  stored.prefs = file;
  {
    Board b(stored);
    b.Play(119, 1);
    b.sim.Run("call Randomgenerate.Levelup\ncall Randomgenerate.Levelup\nframes 1");
  }
  {
    Board b(stored);
    b.Play(119, 1);
    EXPECT_EQ(b.sim.Find("level")->text->text, "3");
  }
  std::filesystem::remove_all(dir);
}

// ---- start of play and leaving ---------------------------------------------

TEST(BoardStart, GameplaySwapsTheScreensAndDealsWithTheOpeningCue) {
  Board b;
  b.Play(121, 2);
  json d = b.sim.Dump();
  EXPECT_FALSE(d["objects"]["menu"]["shown"].get<bool>());
  EXPECT_TRUE(d["objects"]["game"]["shown"].get<bool>());
  EXPECT_EQ(b.sim.Inspect("GameMenu")["size"], 121);
  EXPECT_EQ(b.sim.Inspect("Randomgenerate")["al"], 121);
  auto sounds = d["sounds"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "clicksound"), sounds.end());
  auto anims = d["animations"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(anims.begin(), anims.end(), "anim split:imagesplit"), anims.end());
}

TEST(BoardStart, ChapterNameCollectsTheDigitsOfItsText) {
  Board b;
  b.sim.Run("call GameMenu.ChapterName");
  EXPECT_EQ(b.sim.Inspect("GameMenu")["val"], 12);
  b.sim.Run("call GameMenu.ChapterName");
  // The value is not cleared between calls, so the digits 1 and 2 are appended again: 12 becomes
  // 1212.
  EXPECT_EQ(b.sim.Inspect("GameMenu")["val"], 1212);
}

TEST(BoardBackoff, EmptiesTheListsAndReloadsOntoTheMenu) {
  Board b;
  b.Play(240, 3);
  // A mark that a newly loaded scene would not carry. If it is still there afterwards, the old
  // scene was kept.
  b.sim.Find("level caption")->text->text = "from the old scene";
  b.sim.Run("call Randomgenerate.Backoff");
  // Read before the reload, while the old controller is still there. The lists have to be empty by
  // then, and a new scene would hide it if they were not.
  json rg = b.sim.Inspect("Randomgenerate");
  for (const char* list : {"pl1", "pl2", "pl3", "ebtn", "ranpath", "eopt"}) EXPECT_TRUE(rg[list].empty()) << list;
  EXPECT_FALSE(b.sim.Find("btn 5")->SelfShown());
  EXPECT_FALSE(b.sim.Find("btn 6")->SelfShown());
  EXPECT_EQ(b.sim.Prefs().ReadInt("Back", 0), 1);
  b.sim.Run("frames 2");
  EXPECT_NE(b.sim.Find("level caption")->text->text, "from the old scene") << "the game scene was not loaded again";
  // The earlier value is a copy from the old scene, so the fields must be fetched again. No
  // category is chosen now, and the option count is back at its initial 6.
  rg = b.sim.Inspect("Randomgenerate");
  EXPECT_EQ(rg["al"], 0);
  EXPECT_EQ(rg["nob"], 6);
  EXPECT_TRUE(b.sim.Find("menu")->Shown());
  EXPECT_FALSE(b.sim.Find("game")->Shown());
}

}  // namespace
}  // namespace ff
