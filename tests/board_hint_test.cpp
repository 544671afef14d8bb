// The hint pointer and the free tutorial, played through the real game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "SimFixture.h"
#include "board/Randomgenerate.h"

namespace ff {
namespace {

using nlohmann::json;

// Drop points of quarters 1 to 4. Quarters count from 1, so quarter 3 is read at index 2.
constexpr Vec2 kQuarter[4] = {{-180, 268}, {180, 268}, {-180, -20}, {180, -20}};

struct Hinted {
  // A record above 1 keeps the tutorial away unless a test wants it.
  explicit Hinted(uint64_t seed = 1, const std::string& prefs = "pref m1 3")
      : sim(test::Seeded(seed)) {
    sim.Run("pref ads 3\n" + prefs);
  }
  void Play(int code = 121, int tier = 1) {
    nob = 3 + tier;
    sim.Run("call GameMenu.Sizedeclare(" + std::to_string(code) + ")\ncall Randomgenerate.Setno(" +
            std::to_string(tier) + ")\nframes 60");  // the photos have slid in
  }
  std::string Photo(int q) { return sim.PhotoName(q); }
  std::string Label(int slot) { return sim.LabelText(slot); }
  int Right(int q) {
    if (int s = sim.RightSlot(q, nob)) return s;
    ADD_FAILURE() << "no option carries " << Photo(q);
    return 1;
  }
  void Solve(int q) {
    sim.Run("drag btn " + std::to_string(Right(q)) + " " + std::to_string(kQuarter[q - 1].x) + "," +
            std::to_string(kQuarter[q - 1].y));
  }
  void Bulb() { sim.Run("tap bulb"); }
  Object& Pointer() { return *sim.Find("pointer"); }
  json Trail() { return sim.Inspect("Trailgen"); }
  int Hints() { return sim.Inspect("Progressdata")["hnt"]; }
  static float Dist(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  test::Sim sim;
  int nob = 4;
};

TEST(BoardHint, TheBulbShowsThePointerGlidingFromTheRightOption) {
  Hinted h(2, "pref f3 3");
  h.Play(119, 3);
  h.Bulb();
  EXPECT_EQ(h.Hints(), 4);
  EXPECT_FALSE(h.sim.Find("bulb")->button->interactable) << "a second hint could be asked for";
  json t = h.Trail();
  int quarter = t["a"].get<int>() + 1, slot = t["btn"].get<int>() + 1;
  EXPECT_EQ(h.Label(slot), h.Photo(quarter)) << "the pointer starts on the wrong option";

  h.sim.Frames(59);
  EXPECT_FALSE(h.Pointer().Shown()) << "shown before its first second";
  h.sim.Frames(1);
  ASSERT_TRUE(h.Pointer().Shown());
  Vec3 option = h.sim.Find("btn " + std::to_string(slot))->WorldPosition();
  // It comes to rest on the photo where the name lands, at its foot.
  Vec3 photo = h.sim.Find("name spot " + std::to_string(quarter))->WorldPosition();
  EXPECT_LT(Hinted::Dist(h.Pointer().WorldPosition(), option), 15.f);

  // It glides toward the photo at its speed, leaving a trail, and stops there.
  float last = Hinted::Dist(h.Pointer().WorldPosition(), photo);
  for (int k = 0; k < 20; ++k) {
    h.sim.Frames(1);
    float d = Hinted::Dist(h.Pointer().WorldPosition(), photo);
    EXPECT_LT(d, last);
    last = d;
  }
  EXPECT_GT(h.sim.Dump()["objects"]["pointer"]["trail"].get<int>(), 5);
  h.sim.Frames(130);
  EXPECT_LT(Hinted::Dist(h.Pointer().WorldPosition(), photo), 0.5f);
  // At rest it leaves the face in view: the pointer lies on the photo's
  // lowest third, where the name goes, not over its middle.
  Rect p = h.sim.Find("photo " + std::to_string(quarter))->WorldRect(), dot = h.Pointer().WorldRect();
  EXPECT_GE(dot.cx - dot.w / 2, p.cx - p.w / 2);
  EXPECT_LE(dot.cx + dot.w / 2, p.cx + p.w / 2);
  EXPECT_GE(dot.cy - dot.h / 2, p.cy - p.h / 2) << "below the photo";
  EXPECT_LE(dot.cy + dot.h / 2, p.cy - p.h / 6) << "over the middle of the photo, where the face is";
  // Every 3 seconds it starts again from the option.
  h.sim.Frames(30);
  EXPECT_LT(Hinted::Dist(h.Pointer().WorldPosition(), option), 15.f);

  // Any right drop ends the hint.
  h.Solve(quarter == 1 ? 2 : 1);
  EXPECT_FALSE(h.Pointer().Shown());
  EXPECT_EQ(h.sim.Dump()["objects"]["pointer"]["trail"], 0);
  EXPECT_TRUE(h.sim.Find("bulb")->button->interactable);
  h.sim.Frames(400);
  EXPECT_FALSE(h.Pointer().Shown()) << "the ended hint came back";
}

TEST(BoardHint, TargetsOnlyUnansweredQuarters) {
  // One seed shows only one target, so the quarters are gathered over ten deals; both 2 and 4 must
  // turn up.
  std::set<int> targets;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    Hinted h(seed);
    h.Play();
    h.Solve(1);
    h.Solve(3);
    h.Bulb();
    json t = h.Trail();
    int quarter = t["a"].get<int>() + 1;
    EXPECT_TRUE(quarter == 2 || quarter == 4) << "seed " << seed << " pointed at answered quarter " << quarter;
    EXPECT_EQ(h.Label(t["btn"].get<int>() + 1), h.Photo(quarter));
    EXPECT_EQ(h.Hints(), 4);
    targets.insert(quarter);
  }
  EXPECT_EQ(targets.size(), 2u) << "the target is not drawn among the unanswered quarters";
}

TEST(BoardHint, AfterAClearedHintTheNextShowsOnTheNextFrame) {
  Hinted h(3);
  h.Play();
  h.Bulb();
  h.sim.Frames(60);
  // Answering the hinted quarter clears the hint and frees the bulb for the second tap, whose
  // pointer needs 1 frame instead of 60.
  h.Solve(h.Trail()["a"].get<int>() + 1);
  h.Bulb();
  EXPECT_FALSE(h.Pointer().Shown());
  h.sim.Frames(1);
  EXPECT_TRUE(h.Pointer().Shown());
}

// A hint ended before its pointer appeared must not show it afterwards.
TEST(BoardHint, AHintEndedDuringItsFirstSecondShowsNothing) {
  Hinted h(4);
  h.Play();
  h.Bulb();
  h.Solve(1);
  // The drag finishes well inside the first 60 frames, so this wait runs past the moment the
  // pointer was due.
  h.sim.Frames(120);
  EXPECT_FALSE(h.Pointer().Shown());
}

TEST(BoardHint, WithNoHintLeftThePointerStaysHidden) {
  // m1 is given again because this string replaces the default; without it the tutorial could show
  // the pointer.
  Hinted h(5, "pref m1 3\npref hint 0");
  h.Play();
  h.Bulb();
  h.sim.Frames(120);
  EXPECT_FALSE(h.Pointer().Shown());
  EXPECT_EQ(h.Hints(), 0);
  EXPECT_TRUE(h.sim.Find("bulb")->button->interactable);
}

// Between the fourth right drop and the next deal there is nothing to point
// at: a hint then costs nothing and shows nothing.
TEST(BoardHint, AFinishedBoardHasNoTargetAndTakesNoHint) {
  Hinted h(6);
  h.Play();
  for (int q = 1; q <= 4; ++q) h.Solve(q);
  EXPECT_FALSE(h.sim.Get<Randomgenerate>()->HasHintTarget());
  h.Bulb();
  h.sim.Frames(90);
  EXPECT_EQ(h.Hints(), 5);
  EXPECT_FALSE(h.Pointer().Shown());
  // Asks for the hint directly, so the refusal cannot rest on the bulb alone.
  h.sim.Run("call Randomgenerate.Showhint\nframes 90");
  EXPECT_FALSE(h.Pointer().Shown());
  // 90 + 90 + 100 = 280 frames, past the 180 after which the next board is dealt.
  h.sim.Frames(100);
  EXPECT_TRUE(h.sim.Get<Randomgenerate>()->HasHintTarget()) << "the next board has no target";
}

// ---- tutorial ------------------------------------------------------------

TEST(BoardTutorial, AFreshRecordShowsThePointerForFree) {
  // With no record preset, the tutorial runs on the first board, and the hint count must stay at
  // 5.
  Hinted h(7, "");
  h.Play();
  EXPECT_TRUE(h.Pointer().Shown());
  EXPECT_EQ(h.Hints(), 5);
  json t = h.Trail();
  EXPECT_EQ(h.Label(t["btn"].get<int>() + 1), h.Photo(t["a"].get<int>() + 1));
  // The next board's record is 2: no tutorial there.
  for (int q = 1; q <= 4; ++q) h.Solve(q);
  // 180 frames bring the next board, and 120 more are twice the wait before a pointer would show.
  h.sim.Frames(180 + 120);
  EXPECT_EQ(h.sim.Find("level")->text->text, "2");
  EXPECT_FALSE(h.Pointer().Shown());
}

TEST(BoardTutorial, ARecordAboveOneShowsNothing) {
  // 2 is the lowest record above 1, so this tests the edge of the rule.
  Hinted h(8, "pref f2 2");
  h.Play(119, 2);
  h.sim.Frames(120);
  EXPECT_FALSE(h.Pointer().Shown());
  EXPECT_EQ(h.sim.Find("level")->text->text, "2");
  // Even a direct call to the tutorial must respect the record.
  h.sim.Run("call Randomgenerate.Tutoranim\nframes 120");
  EXPECT_FALSE(h.Pointer().Shown());
}

}  // namespace
}  // namespace ff
