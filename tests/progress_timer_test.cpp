// The level timer and the heart bar of Progressdata, on the small progress
// scene, at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/fixtures/progress/ProgressSim.h"

namespace ff {
namespace {

using test::ProgressSim;

bool IsRed(const Color& c) { return c == Color::Red(); }
// The timer label's normal dark colour, about 0.14, 0.14, 0.23. A restarted clock must return to
// exactly this, not merely stop being red.
const Color kInk = {0x23 / 255.0f, 0x23 / 255.0f, 0x3A / 255.0f, 1};

// Timer mode chosen and the countdown started, as the mode control does.
void StartTimer(ProgressSim& p) {
  // One frame runs before the first call, so the mode is chosen on a scene that has already
  // started.
  p.Frames(1);
  // The mode has to come first: Lcount leaves the clock stopped under Heartfill(3) or
  // Heartfill(7), so the reverse order would start nothing.
  p.Call("Heartfill(4)");
  p.Call("Lcount");
}

// Steps the clock one frame at a time and checks label, slider, colours and panel against the same
// count, so none of them may lag a frame behind.
TEST(ProgressTimer, CountsTenToZeroInWholeSecondsThenShowsTheFailurePanel) {
  ProgressSim p;
  StartTimer(p);
  EXPECT_TRUE(p.Shown("handle"));
  Object* bar = p.sim.Find("timer bar");
  Slider* slider = &*p.sim.Find("timer slider")->slider;
  EXPECT_EQ(bar->image->material, Color::Green());
  int last = 10, frames = 0;
  while (p.Field("letcount") == true) {
    // Ten seconds are 600 frames; the limit of 700 makes a clock that never stops fail instead of
    // looping forever.
    ASSERT_LT(++frames, 700);
    p.Frames(1);
    float count = p.Field("count");
    std::string label = p.Label("timer");
    // The label rounds to the nearest second: 9.6 shows "10", 9.4 shows "9", and "0" appears about
    // half a second before the time is up.
    ASSERT_EQ(label, std::to_string(std::lround(count))) << "frame " << frames;
    int secs = std::stoi(label);
    ASSERT_LE(secs, last);
    ASSERT_GE(secs, 0);
    last = secs;
    // The colour follows the exact count, not the rounded label: at 5.2 the label reads "5" in
    // ink, at 4.8 it reads "5" in red.
    ASSERT_EQ(IsRed(p.LabelColor("timer")), count < 5) << "count " << count;
    // The last step can carry the count slightly below zero, hence the clamp.
    ASSERT_NEAR(slider->value, std::max(0.0f, count / 10), 1e-5);
    // The bar reaches full red at half time: count 10 gives 0, 7.5 gives 0.5, and 5 or less gives
    // 1.
    float fade = std::min(1.0f, (10 - count) / 5);
    ASSERT_NEAR(bar->image->material.r, fade, 1e-3) << "count " << count;
    ASSERT_NEAR(bar->image->material.g, 1 - fade, 1e-3) << "count " << count;
    // Checked in both directions on every frame, so the panel opens neither early nor late.
    ASSERT_EQ(p.Shown("failed"), count <= 0);
  }
  // One frame of slack, because adding up 600 float steps need not land exactly on zero.
  EXPECT_NEAR(frames, 600, 1);
  EXPECT_EQ(p.Label("timer"), "0");
  EXPECT_TRUE(p.Shown("failed"));
  EXPECT_EQ(p.Label("failed title"), "Time's up");
  EXPECT_FALSE(p.Shown("handle"));
  // The panel shows the run's result, which is still 0.
  p.sim.Run("seconds 5.1");
  EXPECT_EQ(p.Label("Fcoins"), "0");
}

// Lcount is a toggle: the second call freezes count, label and bar, and the third resumes from the
// frozen count instead of a fresh 10.
TEST(ProgressTimer, SecondLcountPausesEverything) {
  ProgressSim p;
  StartTimer(p);
  p.sim.Run("seconds 6");
  p.Call("Lcount");
  float count = p.Field("count");
  std::string label = p.Label("timer");
  Color bar = p.sim.Find("timer bar")->image->material;
  p.sim.Run("seconds 3");
  EXPECT_EQ(p.Field("count").get<float>(), count);
  EXPECT_EQ(p.Label("timer"), label);
  EXPECT_EQ(p.sim.Find("timer bar")->image->material, bar);
  EXPECT_FALSE(p.Shown("failed"));
  p.Call("Lcount");
  p.Frames(1);
  EXPECT_LT(p.Field("count").get<float>(), count);
}

TEST(ProgressTimer, LcountOutsideTimerModeDoesNothing) {
  ProgressSim p;
  p.Frames(1);
  // Both codes run on the same scene, so the second starts from the state the first one left.
  for (const char* mode : {"Heartfill(3)", "Heartfill(7)"}) {
    p.Call(mode);
    p.Call("Lcount");
    EXPECT_EQ(p.Field("letcount"), false) << mode;
  }
}

// A board finished with about 4 s left: the fourth right drop pauses the
// clock, the level award 3 s later starts a fresh, green countdown of 10 s.
// A wrong drop on the way does not leave timer mode.
class ProgressNextBoard : public ::testing::TestWithParam<bool> {};

TEST_P(ProgressNextBoard, CountdownPausesAtTheFourthDropAndRestartsGreenAtTen) {
  const bool wrongDrop = GetParam();
  ProgressSim p;
  StartTimer(p);
  if (wrongDrop) {
    p.sim.Run("seconds 1");
    // A wrong drop is two calls, one for the coins and one for the heart.
    p.Call("Coinschange(1)");
    p.Call("Heartfill(1)");
    EXPECT_EQ(p.Field("h"), 4);
  }
  // With the second already spent above, both variants have run 6 s and pause with about 4 s left.
  p.sim.Run("seconds " + std::string(wrongDrop ? "5" : "6"));
  EXPECT_TRUE(IsRed(p.LabelColor("timer")));
  EXPECT_EQ(p.sim.Find("timer bar")->image->material, Color::Red());
  p.Call("Lcount");  // the board's toggle at the fourth right drop
  float left = p.Field("count");
  EXPECT_NEAR(left, 4, 0.05);
  p.sim.Run("seconds 3");
  EXPECT_EQ(p.Field("count").get<float>(), left);
  // No frame runs between this call and the checks below, so the reset must happen inside the call
  // and the count can be compared exactly with 10.
  p.Call("Lvlincrease");
  EXPECT_EQ(p.Field("count").get<float>(), 10);
  EXPECT_EQ(p.Field("t").get<float>(), 0);
  EXPECT_EQ(p.Label("timer"), "10");
  EXPECT_EQ(p.LabelColor("timer"), kInk);
  EXPECT_EQ(p.sim.Find("timer bar")->image->material, Color::Green());
  p.sim.Run("seconds 1");
  EXPECT_EQ(p.Label("timer"), "9");
  EXPECT_EQ(p.LabelColor("timer"), kInk);
  Color bar = p.sim.Find("timer bar")->image->material;
  EXPECT_NEAR(bar.g, 0.8, 0.01) << "a fifth of the way to red after one second";
  EXPECT_FALSE(p.Shown("failed"));
}

INSTANTIATE_TEST_SUITE_P(AfterWrongDrop, ProgressNextBoard, ::testing::Bool());

// Choosing timer mode again refills the count to 10 without toggling the clock, so no further
// Lcount is needed.
TEST(ProgressTimer, HeartfillFourOnARunningClockKeepsItRunning) {
  ProgressSim p;
  StartTimer(p);
  p.sim.Run("seconds 2");
  p.Call("Heartfill(4)");
  EXPECT_EQ(p.Field("letcount"), true);
  EXPECT_EQ(p.Field("count").get<float>(), 10);
  p.Call("Heartfill(3)");
  EXPECT_EQ(p.Field("letcount"), false) << "hearts mode stops the clock";
}

// An empty mode means that no mode call is made before the heart is lost.
struct LostHeart {
  const char* mode;
  int h;
  // googletest prints the parameter through this operator when a case fails.
  friend std::ostream& operator<<(std::ostream& o, const LostHeart& c) { return o << (*c.mode ? c.mode : "no mode"); }
};

class ProgressLostHeart : public ::testing::TestWithParam<LostHeart> {};

TEST_P(ProgressLostHeart, TakesAFifthAndKeepsTheMode) {
  ProgressSim p;
  p.Frames(1);
  if (*GetParam().mode) p.Call(GetParam().mode);
  p.Call("Heartfill(1)");
  EXPECT_NEAR(p.HeartFill(), 0.8f, 1e-5);
  EXPECT_EQ(p.Field("h"), GetParam().h);
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgressLostHeart,
                         ::testing::Values(LostHeart{"", 0}, LostHeart{"Heartfill(3)", 3},
                                           LostHeart{"Heartfill(4)", 4}));

TEST(ProgressHearts, FiveWrongDropsEmptyTheBarAndShowTheResult) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Heartfill(3)");
  EXPECT_TRUE(p.Shown("hearts"));
  for (int drop = 1; drop <= 5; ++drop) {
    EXPECT_FALSE(p.Shown("failed")) << "before drop " << drop;
    p.Call("Coinschange(1)");
    p.Call("Heartfill(1)");
    EXPECT_NEAR(p.HeartFill(), 1 - 0.2f * drop, 1e-5);
    // Thirty frames outlast the 20-coin charge. After the fifth drop none run, so the state before
    // the next frame can be checked.
    p.Frames(drop == 5 ? 0 : 30);
  }
  // An exact zero: taking 0.2 away five times in float can leave a tiny remainder, which the bar
  // must not keep.
  EXPECT_EQ(p.HeartFill(), 0);
  EXPECT_FALSE(p.Shown("failed")) << "the heart check runs with the frame";
  p.Frames(1);
  EXPECT_TRUE(p.Shown("failed"));
  EXPECT_EQ(p.Label("failed title"), "Out of hearts");
  EXPECT_EQ(p.Field("scoins"), "-100");
  EXPECT_EQ(p.Field("hf"), false);
  p.sim.Run("seconds 5.1");
  EXPECT_EQ(p.Label("Fcoins"), "-100");
  EXPECT_EQ(p.Label("Wcoins"), "-100");
  EXPECT_EQ(p.Field("tanim"), false);

  // A sixth: the bar stays empty and the coin change re-arms the roll.
  p.Call("Coinschange(1)");
  p.Call("Heartfill(1)");
  EXPECT_EQ(p.HeartFill(), 0);
  p.Frames(1);
  EXPECT_EQ(p.Field("scoins"), "-120");
  p.sim.Run("seconds 5.1");
  EXPECT_EQ(p.Label("Fcoins"), "-120");
}

// The run's result counts on the panel frame by frame: always a plain signed
// number, moving only towards its end value, never past it and never with
// the other sign, until it rests on the end value.
TEST(ProgressResult, CountsMonotonicallyToTheRunsResult) {
  struct Case {
    const char* what;
    int right, wrong;
    bool timer;
    int result;
  } cases[] = {
      {"out of hearts", 0, 5, false, -100},
      {"time's up after right drops", 3, 0, true, 75},
      {"time's up with nothing won", 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgressSim p;
    if (c.timer) StartTimer(p);
    else {
      p.Frames(1);
      p.Call("Heartfill(3)");
    }
    // The drops come with no frames between them, so their coins are still being counted while the
    // result must already include them all.
    for (int i = 0; i < c.right; ++i) p.Call("Coinschange(0)");
    for (int i = 0; i < c.wrong; ++i) {
      p.Call("Coinschange(1)");
      p.Call("Heartfill(1)");
    }
    int frames = 0;
    while (!p.Shown("failed") && frames++ < 60 * 12) p.Frames(1);
    ASSERT_TRUE(p.Shown("failed"));
    long previous = 0;
    bool first = true;
    // Six seconds cover the whole five-second roll and some rest on the end value.
    for (int frame = 0; frame < 60 * 6; ++frame) {
      std::string shown = p.Label("Fcoins");
      SCOPED_TRACE("frame " + std::to_string(frame) + ": \"" + shown + "\"");
      ASSERT_FALSE(shown.empty());
      size_t digits = shown[0] == '-' ? 1 : 0;
      ASSERT_LT(digits, shown.size());
      ASSERT_EQ(shown.find_first_not_of("0123456789", digits), std::string::npos) << "not a number";
      // A lone "0" passes, while "07" and "-0" fail.
      ASSERT_TRUE(shown.size() == 1 || shown[digits] != '0') << "a leading zero";
      long value = std::stol(shown);
      if (c.result >= 0) ASSERT_GE(value, 0);
      else ASSERT_LE(value, 0);
      // With a result of 0 this holds the label at "0" on every frame.
      ASSERT_LE(std::labs(value), std::labs(c.result)) << "past the end value";
      if (!first) ASSERT_LE(std::labs(previous), std::labs(value)) << "the count turned back";
      EXPECT_EQ(p.Label("Wcoins"), shown);
      previous = value;
      first = false;
      p.Frames(1);
    }
    EXPECT_EQ(p.Label("Fcoins"), std::to_string(c.result));
    EXPECT_EQ(p.Field("tanim"), false);
  }
}

TEST(ProgressHearts, EmptyBarStopsARunningClock) {
  ProgressSim p;
  StartTimer(p);
  for (int drop = 0; drop < 5; ++drop) p.Call("Heartfill(1)");
  p.Frames(1);
  EXPECT_EQ(p.Field("letcount"), false);
  EXPECT_EQ(p.Label("failed title"), "Out of hearts");
  // Longer than a full countdown: a clock still running would have replaced the title with "Time's
  // up".
  p.sim.Run("seconds 11");
  EXPECT_EQ(p.Label("failed title"), "Out of hearts");
}

// Reaching level 2 gives a fifth of the hearts back, which must not push a full bar past 1.
TEST(ProgressHearts, FullBarStaysFullOnAnEvenLevel) {
  ProgressSim p;
  p.Frames(1);
  p.Call("Heartfill(3)");
  p.Call("Lvlincrease");
  EXPECT_EQ(p.Field("l"), 2);
  EXPECT_FLOAT_EQ(p.HeartFill(), 1);
}

// The mode choice shows only over the board screen, until a mode is chosen or
// the first drop is judged.
TEST(ProgressMode, ChoiceShowsOnTheBoardUntilChosenOrPlayed) {
  struct Case {
    const char* what;
    const char* op;
  };
  for (const Case& c : {Case{"timer", "Heartfill(4)"}, Case{"hearts", "Heartfill(3)"}, Case{"a drop", "Coinschange(0)"}}) {
    ProgressSim p;
    // Hidden first, so that the frames before the board appears can show a wrongly visible choice.
    p.sim.Find("game")->SetShown(false);
    p.Frames(2);
    EXPECT_FALSE(p.Shown("mode bar")) << c.what << ": not over the menu";
    p.sim.Find("game")->SetShown(true);
    p.Frames(1);
    EXPECT_TRUE(p.Shown("mode bar")) << c.what;
    p.Call(c.op);
    p.Frames(1);
    EXPECT_FALSE(p.Shown("mode bar")) << c.what;
  }
}

}  // namespace
}  // namespace ff
