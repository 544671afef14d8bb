/*
 * Tests when waiting routines resume, how tweens run to their targets, and what bounds the random
 * draws keep. The scheduler tests go through Clock, which holds the time and frame number handed
 * to Start, Resume and EndOfFrame, so no real time passes. The tween tests call Update directly
 * with a chosen step and a seeded Random, which makes runs repeatable. Many checks count exact
 * frames: at 1/60 s a frame, a wait of 0.3 s is 18 frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Scheduler.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Random.h"

namespace ff {
namespace {

// Drives a scheduler the way the engine does: time advances at the start of
// each frame, waits resume after the frame's hooks.
struct Clock {
  Scheduler s;
  double now = 0;
  long frame = 0;
  void Start(Routine r) { s.Start(std::move(r), now, frame); }
  void Frame(double dt = 1.0 / 60.0) {
    // Frame and time move before Resume, so the first frame after a fresh start is number 1.
    ++frame;
    now += dt;
    s.Resume(now, frame);
    s.EndOfFrame(now, frame);
  }
};

struct WaitCase {
  double wait;
  double dt;
  long frames;  // frames after the start until the step after the wait runs
};

class SequenceWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SequenceWaits, ResumeOnTheFrameThatReachesTheWait) {
  const WaitCase c = GetParam();
  Clock k;
  long ranAt = -1;
  k.Start(Sequence().Wait(c.wait).Do([&] { ranAt = k.frame; }));
  // The limit of 1000 ends the loop if the step never runs; ranAt is then still -1 and the check
  // fails.
  for (int i = 0; i < 1000 && ranAt < 0; ++i) k.Frame(c.dt);
  EXPECT_EQ(ranAt, c.frames);
  EXPECT_EQ(k.s.Running(), 0u);
}

// A wait between two frames rounds up: 0.25 s at 0.1 s a frame is unmet at 0.2 and runs on frame
// 3. A zero wait still takes one frame.
INSTANTIATE_TEST_SUITE_P(Scheduler, SequenceWaits,
                         ::testing::Values(WaitCase{0.3, 1.0 / 60, 18}, WaitCase{3.0, 1.0 / 60, 180},
                                           WaitCase{1.2, 1.0 / 60, 72}, WaitCase{0.0, 1.0 / 60, 1},
                                           WaitCase{0.3, 0.1, 3}, WaitCase{0.25, 0.1, 3}));

TEST(Scheduler, FirstPartRunsAtOnceAndStepsKeepTheirOrder) {
  Clock k;
  std::vector<int> log;
  k.Start(Sequence().Do([&] { log.push_back(1); }).Wait(0.3).Do([&] { log.push_back(2); }).Wait(0.3).Do([&] {
    log.push_back(3);
  }));
  // No frame has run yet, so the first step ran inside Start itself.
  EXPECT_EQ(log, std::vector<int>{1});
  for (int i = 0; i < 18; ++i) k.Frame();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  for (int i = 0; i < 18; ++i) k.Frame();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(Scheduler, SequencesStartedTwiceRunSideBySide) {
  Clock k;
  int ends = 0;
  k.Start(Sequence().Wait(1).Do([&] { ++ends; }));
  k.Frame();
  // Started one frame after the first, so it is due on frame 61, not 60.
  k.Start(Sequence().Wait(1).Do([&] { ++ends; }));
  EXPECT_EQ(k.s.Running(), 2u);
  for (int i = 0; i < 59; ++i) k.Frame();  // 1 s since the first began
  EXPECT_EQ(ends, 1);
  k.Frame();
  EXPECT_EQ(ends, 2);
}

TEST(Scheduler, ARoutineThatStartsAnotherWhileResumingKeepsBoth) {
  Clock k;
  int inner = 0;
  // The inner Start happens inside Resume, on frame 6, so the scheduler must accept a new routine
  // while it is resuming others. The inner step is due on frame 12.
  k.Start(Sequence().Wait(0.1).Do([&] { k.Start(Sequence().Wait(0.1).Do([&] { ++inner; })); }));
  for (int i = 0; i < 6; ++i) k.Frame();
  EXPECT_EQ(k.s.Running(), 1u);
  for (int i = 0; i < 6; ++i) k.Frame();
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(k.s.Running(), 0u);
}

TEST(Scheduler, EndOfFrameWaitResumesInTheSameFrame) {
  Clock k;
  bool done = false;
  k.Start(Sequence().WaitEndOfFrame().Do([&] { done = true; }));
  EXPECT_FALSE(done);
  k.Frame();
  EXPECT_TRUE(done);
}

TEST(Scheduler, LoopingRoutineRunsUntilItSaysDoneAndClearEndsAll) {
  Clock k;
  int ticks = 0;
  // Called once by Start and then every 30 frames; the fifth call, on frame 120, returns Done, and
  // the remaining frames must not call it again.
  k.Start([&]() -> Wait { return ++ticks < 5 ? Wait::Seconds(0.5) : Wait::Done(); });
  for (int i = 0; i < 300; ++i) k.Frame();
  EXPECT_EQ(ticks, 5);
  k.Start([&]() -> Wait { return Wait::Seconds(1); });
  k.s.Clear();
  EXPECT_EQ(k.s.Running(), 0u);
}

TEST(Tweens, ColourTweenEndsOnTargetAndCallsBackOnce) {
  Tweens t;
  Random rng(3);
  Image img;
  img.color = Color::White();
  int done = 0;
  t.ColorTo(&img, Color::Red(), 0.5, [&] { ++done; });
  // 15 steps are half of the 0.5 s, so green lies strictly between white's 1 and red's 0.
  for (int i = 0; i < 15; ++i) t.Update(1.0 / 60, rng);
  EXPECT_GT(img.color.g, 0.0f);
  EXPECT_LT(img.color.g, 1.0f);
  for (int i = 0; i < 20; ++i) t.Update(1.0 / 60, rng);
  EXPECT_EQ(img.color, Color::Red());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.Running(), 0u);
}

TEST(Tweens, CompletionMayStartTheNextTween) {
  Tweens t;
  Random rng(3);
  Image img;
  int steps = 0;
  std::function<void()> again = [&] {
    // Starts a tween from inside Update. The third call starts none, which ends the chain.
    if (++steps < 3) t.ColorTo(&img, Color::Green(), 0.1, again);
  };
  t.ColorTo(&img, Color::Red(), 0.1, again);
  for (int i = 0; i < 60; ++i) t.Update(1.0 / 60, rng);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(t.Running(), 0u);
}

TEST(Tweens, TextTweenScramblesUnrevealedCharactersWithDigits) {
  Tweens t;
  Random rng(3);
  Text label;
  label.text = "1";
  t.TextTo(&label, "Result", 1.0);
  // Half the time reveals half of the six characters.
  t.Update(0.5, rng);
  ASSERT_EQ(label.text.size(), 6u);
  EXPECT_EQ(label.text.substr(0, 3), "Res");
  for (char ch : label.text.substr(3)) EXPECT_TRUE(ch >= '0' && ch <= '9') << label.text;
  t.Update(0.6, rng);
  EXPECT_EQ(label.text, "Result");
}

TEST(Random, RangeStaysInsideTheHalfOpenInterval) {
  Random r(11);
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(1, 10);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 10);
    sawMin |= v == 1;
    sawTop |= v == 9;
    float f = r.Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  // An empty range gives back its lower bound.
  EXPECT_EQ(r.Range(4, 4), 4);
}

}  // namespace
}  // namespace ff
