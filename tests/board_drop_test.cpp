// Judging drops on the picture board and completing boards, played through
// the real game scene with the driver's drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Board.h"

namespace ff {
namespace {

using nlohmann::json;

constexpr Vec3 kHome[6] = {{-142, -298, 0}, {161, -298, 0}, {-143, -417, 0}, {161, -417, 0}, {-143, -538, 0}, {161, -538, 0}};
constexpr Vec2 kQuarter[4] = {{-180, 268}, {180, 268}, {-180, -20}, {180, -20}};
constexpr Color kWhite = Color::White(), kGreen = Color::Green(), kRed = Color::Red();

struct Player : test::BoardPlay {
  explicit Player(uint64_t seed = 1) : BoardPlay(seed, false) {}
  void Play(int code, int tier) {
    BoardPlay::Play(code, tier);
    Sounds();
  }
  Text& Label(int slot) { return *sim.Find("label " + std::to_string(slot))->text; }
  Color Bg(int slot) { return Btn(slot).image->color; }
  Vec3 Pos(int slot) { return Btn(slot).localPosition; }
  std::vector<std::string> Sounds() { return sim.Dump()["sounds"].get<std::vector<std::string>>(); }
  int Coins() { return sim.Inspect("Progressdata")["c"]; }
  float HeartFill() { return sim.Find("heart bar")->image->fill; }
  json Board() { return sim.Inspect("Dropone"); }
  // Every quarter named by a drag of its right option.
  void Solve() {
    for (int q = 1; q <= 4; ++q) DragTo(Right(q), kQuarter[q - 1]);
  }
};

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// On a phone of any shape a placed name lies inside its own photo, and
// neither covers another photo nor any quarter's mark.
TEST(BoardDrop, PlacedNamesStayInTheirOwnPhotoClearOfEveryMark) {
  const Vec2 screens[] = {{720, 1280}, {720, 1600}, {780, 1688}, {824, 1830}};
  for (Vec2 size : screens) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    Player p(3);
    p.sim.GetEngine().camera.screenW = size.x;
    p.sim.GetEngine().camera.screenH = size.y;
    p.Play(121, 3);
    p.Frames(120);  // the photos have slid in
    std::vector<int> placed;
    for (int q = 1; q <= 4; ++q) {
      int slot = p.Right(q);
      Vec3 at = p.sim.Find("photo " + std::to_string(q))->WorldPosition();
      p.DragTo(slot, {at.x, at.y});
      ASSERT_EQ(p.Bg(slot), kGreen) << "quarter " << q;
      placed.push_back(slot);
      for (size_t k = 0; k < placed.size(); ++k) {
        int own = static_cast<int>(k) + 1;
        Rect label = p.Btn(placed[k]).WorldRect();
        EXPECT_TRUE(p.sim.PlacedIn(placed[k], own)) << "the name of quarter " << own << " leaves its photo";
        for (int other = 1; other <= 4; ++other) {
          std::string n = std::to_string(other);
          if (other != own)
            EXPECT_FALSE(label.Overlaps(p.sim.Find("photo " + n)->WorldRect()))
                << "the name of quarter " << own << " covers photo " << other;
          for (const std::string& mark : {"badge " + n + " mark", "tick " + n})
            if (Object* m = p.sim.Find(mark); m->Shown())
              EXPECT_FALSE(label.Overlaps(m->WorldRect())) << "the name of quarter " << own << " covers " << mark;
        }
      }
    }
  }
}

TEST(BoardDrop, EachRightNameIsPlacedGreenedAndBooked) {
  Player p(3);
  p.Play(121, 3);
  std::vector<std::string> before = {p.Photo(1), p.Photo(2), p.Photo(3), p.Photo(4)};
  for (int q = 1; q <= 4; ++q) {
    int slot = p.Right(q);
    p.DragTo(slot, kQuarter[q - 1]);
    EXPECT_TRUE(p.sim.PlacedIn(slot, q)) << "quarter " << q;
    EXPECT_EQ(p.Btn(slot).localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(p.Bg(slot), kGreen);
    EXPECT_TRUE(p.sim.Find("tick " + std::to_string(q))->Shown());
    EXPECT_EQ(p.sim.Find("badge " + std::to_string(q))->size, (Vec2{75, 75}));
    auto sounds = p.Sounds();
    EXPECT_TRUE(Has(sounds, "dropsound") && Has(sounds, "win1")) << q;
    EXPECT_FALSE(Has(sounds, "error"));
    json rg = p.sim.Inspect("Randomgenerate");
    EXPECT_EQ(rg["ranpath"].size(), static_cast<size_t>(4 - q));
    EXPECT_EQ(p.Board()["nxt"], q == 4 ? 0 : q) << "the fourth drop completes the board at once";
  }
  EXPECT_EQ(p.Board()["ov"], 2);
  EXPECT_EQ(p.sim.Find("level")->text->text, "2");
  EXPECT_EQ(p.sim.Prefs().ReadInt("m3", 0), 2);

  // The finished board stays for 3 s, then the next one is dealt and reset.
  p.Frames(179);
  EXPECT_EQ(p.Photo(1), before[0]);
  EXPECT_TRUE(p.sim.PlacedIn(p.Right(1), 1));
  p.Frames(1);
  std::vector<std::string> after = {p.Photo(1), p.Photo(2), p.Photo(3), p.Photo(4)};
  for (const auto& ph : after) EXPECT_FALSE(Has(before, ph)) << ph << " came back at once";
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(p.Pos(s), kHome[s - 1]) << "slot " << s;
    EXPECT_EQ(p.Bg(s), kWhite) << "slot " << s;
  }
  for (int q = 1; q <= 4; ++q) {
    EXPECT_FALSE(p.sim.Find("tick " + std::to_string(q))->Shown());
    EXPECT_EQ(p.sim.Find("badge " + std::to_string(q))->size, (Vec2{140, 148}));
  }
  EXPECT_EQ(p.sim.Inspect("Randomgenerate")["ranpath"].size(), 4u);
}

TEST(BoardDrop, RightDropsPayTwentyFiveCoinsEachAndTheLevelAHundred) {
  Player p(2);
  p.Play(119, 1);
  p.Solve();
  p.Frames(100);  // the four counts run one coin a frame, one after another
  EXPECT_EQ(p.Coins(), 100);
  p.Frames(80 + 110);
  EXPECT_EQ(p.Coins(), 200);
  EXPECT_EQ(p.sim.Prefs().ReadInt("koins", 0), 200);
}

// A wrong name costs the same wherever it lies over a photo: on it, or let
// go a little off it, in a gap, where the photo under most of it judges it.
struct WrongCase {
  const char* what;
  int quarter;  // the photo under most of the name
  Vec2 at;
};

class BoardWrong : public ::testing::TestWithParam<WrongCase> {};

TEST_P(BoardWrong, CostsRedsAndSendsTheOptionHome) {
  const WrongCase wc = GetParam();
  Player p(4);
  p.Play(121, 2);
  int slot = p.Wrong(wc.quarter);
  p.DragTo(slot, wc.at);
  Vec2 at = wc.at;
  EXPECT_EQ(p.Bg(slot), kRed);
  EXPECT_EQ(p.Btn(slot).WorldPosition(), (Vec3{at.x, at.y, 0})) << "moved before 0.3 s";
  EXPECT_TRUE(Has(p.Sounds(), "error"));
  EXPECT_EQ(p.Board()["nxt"], 0);
  p.Frames(17);
  EXPECT_EQ(p.Btn(slot).WorldPosition(), (Vec3{at.x, at.y, 0}));
  p.Frames(1);
  EXPECT_EQ(p.Pos(slot), kHome[slot - 1]) << "not home at 0.3 s";
  EXPECT_EQ(p.Bg(slot), kRed);
  p.Frames(17);
  EXPECT_EQ(p.Bg(slot), kRed);
  p.Frames(1);
  EXPECT_EQ(p.Bg(slot), kWhite) << "not white at 0.6 s";
  p.Frames(10);
  EXPECT_EQ(p.Coins(), -20);
  EXPECT_FLOAT_EQ(p.HeartFill(), 0.8f);
  EXPECT_EQ(p.sim.Inspect("Randomgenerate")["ranpath"].size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardWrong,
                         ::testing::Values(WrongCase{"on_the_photo", 2, kQuarter[1]},
                                           WrongCase{"in_the_gap_between_columns", 2, {20, 268}},
                                           WrongCase{"below_the_photos", 4, {180, -158}}),
                         [](const auto& info) { return std::string(info.param.what); });

// A right name let go a few pixels off its photo, overlapping it, counts for
// it: by a drag and by a tap, in the gaps between the photos and at the foot
// of the board, on phones of three shapes. 8 units are 4 CSS px at 360 wide.
TEST(BoardDrop, ANameLetGoJustOffItsPhotoCountsForThePhotoUnderMostOfIt) {
  struct Case {
    const char* what;
    int quarter;
    Vec2 off;  // from the photo's centre, in halves of its size, plus units
    Vec2 units;
  } cases[] = {
      {"4 px right of photo 1, in the gap", 1, {1, 0}, {8, 0}},
      {"4 px left of photo 2, in the gap", 2, {-1, 0}, {-8, 0}},
      {"4 px below photo 1, in the gap", 1, {0, -1}, {0, -8}},
      {"4 px above photo 3, in the gap", 3, {0, 1}, {0, 8}},
      {"4 px above photo 4, off its corner", 4, {1, 1}, {8, 8}},
      {"just below photo 4, at the board's foot", 4, {0, -1}, {0, -4}},
  };
  const Vec2 screens[] = {{720, 1280}, {720, 1600}, {780, 1688}, {824, 1830}};
  for (Vec2 size : screens)
    for (bool tap : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (tap ? " (tap)" : " (drag)") + " at " + std::to_string(int(size.x)) + "x" +
                     std::to_string(int(size.y)));
        Player p(6);
        p.sim.GetEngine().camera.screenW = size.x;
        p.sim.GetEngine().camera.screenH = size.y;
        p.Play(121, 2);
        p.Frames(120);
        Rect photo = p.sim.Find("photo " + std::to_string(c.quarter))->WorldRect();
        Rect zone = p.sim.Find("zone " + std::to_string(c.quarter))->WorldRect();
        EXPECT_NEAR(zone.w, photo.w, 0.01f) << "the zone is not the photo as drawn";
        EXPECT_NEAR(zone.h, photo.h, 0.01f) << "the zone is not the photo as drawn";
        EXPECT_NEAR(zone.cx, photo.cx, 0.01f);
        EXPECT_NEAR(zone.cy, photo.cy, 0.01f);
        Vec2 at{photo.cx + c.off.x * photo.w / 2 + c.units.x, photo.cy + c.off.y * photo.h / 2 + c.units.y};
        ASSERT_FALSE(photo.Contains(at.x, at.y));
        int slot = p.Right(c.quarter);
        if (tap) {
          p.sim.Run("tap btn " + std::to_string(slot));
          Engine& e = p.sim.GetEngine();
          e.PointerDown(e.camera.WorldToScreen({at.x, at.y, 0}));
          p.Frames(1);
          e.PointerUp(e.camera.WorldToScreen({at.x, at.y, 0}));
          p.Frames(1);
        } else {
          p.DragTo(slot, at);
        }
        EXPECT_EQ(p.Bg(slot), kGreen) << "judged as let go between photos";
        EXPECT_TRUE(p.sim.PlacedIn(slot, c.quarter));
        p.Frames(40);
        EXPECT_EQ(p.Coins(), 25);
        EXPECT_FLOAT_EQ(p.HeartFill(), 1);
      }
}

// The photo under most of a name's box, or none when it touches no photo.
TEST(BoardDrop, TheQuarterUnderANameIsTheOneItOverlapsMost) {
  Player p(2);
  p.Play(121, 1);
  std::array<const Object*, 4> zones{};
  for (int q = 1; q <= 4; ++q) zones[static_cast<size_t>(q - 1)] = p.sim.Find("zone " + std::to_string(q));
  Rect z1 = zones[0]->WorldRect(), z4 = zones[3]->WorldRect();
  const float w = 226, h = 96;
  struct Case {
    const char* what;
    Rect name;
    int quarter;
  } cases[] = {
      {"wholly on photo 1", {z1.cx, z1.cy, w, h}, 1},
      {"mostly on photo 4, a little on photo 3", {z4.cx - z4.w / 2 + 60, z4.cy, w, h}, 4},
      {"touching photo 4 by one unit", {z4.cx + z4.w / 2 + w / 2 - 1, z4.cy, w, h}, 4},
      {"just clear of photo 4's right edge", {z4.cx + z4.w / 2 + w / 2 + 1, z4.cy, w, h}, 0},
      {"far above the board", {0, z1.cy + z1.h, w, h}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(board::QuarterUnder(c.name, zones), c.quarter) << c.what;
}

// Names compare as they are: no folding of case, no trimming.
TEST(BoardDrop, NamesCompareExactly) {
  struct Case {
    const char* what;
    std::string (*edit)(std::string);
    bool right;
  };
  const Case cases[] = {
      {"same", [](std::string s) { return s; }, true},
      {"trailing blank", [](std::string s) { return s + " "; }, false},
      {"leading blank", [](std::string s) { return " " + s; }, false},
      {"lower case", [](std::string s) {
         std::transform(s.begin(), s.end(), s.begin(), [](unsigned char k) { return std::tolower(k); });
         return s;
       }, false},
  };
  for (const Case& c : cases) {
    Player p(6);
    p.Play(240, 1);
    int slot = p.Right(3);
    p.Label(slot).text = c.edit(p.Label(slot).text);
    p.DragTo(slot, kQuarter[2]);
    EXPECT_EQ(p.Bg(slot), c.right ? kGreen : kRed) << c.what;
    EXPECT_EQ(p.Board()["nxt"], c.right ? 1 : 0) << c.what;
  }
}

// ---- mended faults -------------------------------------------------------

// The home-sending belongs to the wrongly dropped option, even when another
// one is picked up within 0.3 s.
TEST(BoardDropMends, WrongColorActsOnTheOptionOfItsOwnDrop) {
  Player p(7);
  p.Play(121, 1);
  int wrong = p.Wrong(1), other = wrong == 4 ? 3 : 4;
  p.DragTo(wrong, kQuarter[0]);
  // The next finger picks `other` up 2 frames later and still holds it over
  // the tray when the wrong drop's 0.3 s are up.
  p.Hold(other, {0, -200});
  EXPECT_EQ(p.sim.Inspect("Dropone")["opt"], other);
  p.Frames(10);
  EXPECT_EQ(p.Pos(wrong), kHome[wrong - 1]);
  EXPECT_EQ(p.Btn(other).WorldPosition(), (Vec3{0, -200, 0})) << "the newly picked option was pulled home";
  p.Release({0, -200});
  p.Frames(18);
  EXPECT_EQ(p.Bg(wrong), kWhite);
  EXPECT_EQ(p.Bg(other), kWhite);
}

// A wrong option leaves its quarter 0.3 s after its drop. When that happens
// while the next option is over another quarter, the one in hand keeps its
// own contact and is judged on it.
TEST(BoardDropMends, AnOptionGoingHomeNeverChangesTheVerdictOnTheOneInHand) {
  for (int gap : {0, 4, 8, 10, 12, 16, 24}) {
    SCOPED_TRACE("frames between the drops: " + std::to_string(gap));
    Player p(24);
    p.Play(121, 1);
    int right = p.Right(3), wrong = 0;
    for (int s = 1; s <= 4 && !wrong; ++s)
      if (s != right && p.Label(s).text != p.Photo(2)) wrong = s;
    ASSERT_NE(wrong, 0);
    p.DragTo(wrong, kQuarter[1]);
    p.Frames(gap);
    p.DragTo(right, kQuarter[2]);
    p.Frames(90);
    EXPECT_TRUE(p.sim.PlacedIn(right, 3)) << "the right name was sent home";
    EXPECT_EQ(p.Bg(right), kGreen);
    EXPECT_EQ(p.Pos(wrong), kHome[wrong - 1]);
    EXPECT_EQ(p.Coins(), 25 - 20) << "the right name was charged";
    EXPECT_FLOAT_EQ(p.HeartFill(), 0.8f);
    EXPECT_EQ(p.Board()["nxt"], 1);
  }
}

// Picking the wrongly dropped option up again before 0.3 s leaves it in hand,
// and placing it right keeps it green.
TEST(BoardDropMends, ARightDropSoonAfterAWrongOneStaysGreen) {
  Player p(8);
  p.Play(121, 1);
  int slot = p.Right(2);
  p.DragTo(slot, kQuarter[0]);  // wrong quarter
  p.DragTo(slot, kQuarter[1]);  // right one, 10 frames later
  p.Frames(40);
  EXPECT_TRUE(p.sim.PlacedIn(slot, 2));
  EXPECT_EQ(p.Bg(slot), kGreen);
}

// A placed option no longer catches the pointer, so a solved quarter cannot
// be dropped on again for more coins; the next board makes it usable again.
TEST(BoardDropMends, APlacedOptionCannotBePlayedAgain) {
  Player p(9);
  p.Play(119, 1);
  int slot = p.Right(1);
  p.DragTo(slot, kQuarter[0]);
  p.Frames(30);
  int coins = p.Coins();
  p.DragTo(slot, {0, -200});  // the tray would send it home, were it picked up
  p.DragTo(slot, kQuarter[0]);
  p.Frames(30);
  EXPECT_TRUE(p.sim.PlacedIn(slot, 1));
  EXPECT_EQ(p.Bg(slot), kGreen);
  EXPECT_EQ(p.Board()["nxt"], 1);
  EXPECT_EQ(p.Coins(), coins);
  EXPECT_EQ(p.sim.Inspect("Dropone")["opt"], slot);

  for (int q = 2; q <= 4; ++q) p.DragTo(p.Right(q), kQuarter[q - 1]);
  p.Frames(181);
  int again = p.Right(1);
  p.Hold(again, {0, -200});
  EXPECT_EQ(p.Btn(again).WorldPosition(), (Vec3{0, -200, 0})) << "the option did not come back to the player";
  p.Release({0, -200});
}

// Every board of a run completes; the hundredth opens the finale.
TEST(BoardDropMends, CompletionWorksPastTheNinetyNinthBoard) {
  Player p(10);
  p.Play(121, 1);
  for (int board = 1; board <= 101; ++board) {
    p.Solve();
    ASSERT_EQ(p.Board()["ov"], board + 1) << "board " << board << " was not completed";
    p.Frames(181);
    if (board == 100) EXPECT_TRUE(p.sim.Find("winning")->Shown()) << "no finale after the hundredth board";
    // Panels that the menus open over the board between levels.
    for (const char* panel : {"winning", "rate"}) p.sim.Find(panel)->SetShown(false);
  }
  EXPECT_EQ(p.sim.Prefs().ReadInt("m1", 0), 102);
  EXPECT_EQ(p.sim.Find("level")->text->text, "102");
}

TEST(BoardDrop, BackingTwiceLeavesWhatBackingOnceLeaves) {
  Player p(11);
  p.Play(121, 3);
  p.DragTo(p.Right(1), kQuarter[0]);
  p.DragTo(p.Wrong(2), kQuarter[1]);
  p.sim.Run("call Dropone.Backing");
  json once = p.sim.Dump()["objects"];
  p.sim.Run("call Dropone.Backing");
  json twice = p.sim.Dump()["objects"];
  for (const char* n : {"btn 1", "btn 2", "btn 3", "btn 4", "btn 5", "btn 6", "tick 1", "badge 1", "badge 2"})
    EXPECT_EQ(once[n], twice[n]) << n;
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(p.Pos(s), kHome[s - 1]);
    EXPECT_EQ(p.Bg(s), kWhite);
  }
  EXPECT_EQ(p.Board()["nxt"], 0);
}

TEST(BoardScale, RescaleRestoresTheScalesTheSceneGave) {
  Player p;
  p.Play(121, 1);
  p.Btn(2).localScale = {1.4f, 0.5f, 1};
  p.Btn(5).localScale = {0, 0, 1};
  p.sim.Run("call Bscale.RescaleButtns");
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(p.Btn(s).localScale, (Vec3{1, 1, 1})) << s;
}

}  // namespace
}  // namespace ff
