// Timed sequences: do something, wait N seconds of game time (or to the end of
// the frame), do the next thing. A sequence is a routine that the scheduler
// calls once when it starts and again each time its wait is over; the routine
// returns its next wait. Sequences run on the main thread between frames,
// several at once; each ends by itself (Done) or with its scene.
// No <coroutine> here: the web toolchain lacks it, so routines are plain
// callables that keep their own step counter.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace ff {

struct Wait {
  enum Kind { kSeconds, kEndOfFrame, kDone } kind = kDone;
  double seconds = 0;
  static Wait Seconds(double s) { return {kSeconds, s}; }
  static Wait EndOfFrame() { return {kEndOfFrame, 0}; }
  static Wait Done() { return {kDone, 0}; }
};

using Routine = std::function<Wait()>;

// A straight sequence of actions and waits, built step by step:
//   Sequence().Do(a).Wait(0.3).Do(b).Wait(0.3).Do(c)
class Sequence {
 public:
  Sequence& Do(std::function<void()> f);
  Sequence& Wait(double seconds);
  Sequence& WaitEndOfFrame();
  operator Routine() const;  // NOLINT: a sequence is handed over as a routine

 private:
  struct Step {
    std::function<void()> action;
    ff::Wait wait;
  };
  std::vector<Step> steps_;
};

class Scheduler {
 public:
  // Runs the routine's first part now; it resumes later as it asks.
  void Start(Routine r, double now, long frame);
  // After the frame's per-frame hooks: resumes every sequence whose wait is over.
  void Resume(double now, long frame);
  // At the end of the frame: resumes the sequences waiting for it.
  void EndOfFrame(double now, long frame);
  void Clear() { running_.clear(); }
  size_t Running() const { return running_.size(); }
  // The earliest game time at which a running sequence resumes by itself:
  // -infinity when one waits for the end of a frame, +infinity when none runs.
  double NextDue() const;

 private:
  struct Entry {
    Routine routine;
    ff::Wait wait = {};
    double due = 0;
    long startFrame = 0;
    bool done = false;
  };
  void Step(Entry& e, double now, long frame);
  void Join();
  std::vector<Entry> running_;
  std::vector<Entry> started_;  // started while resuming; joined afterwards
  bool resuming_ = false;
};

}  // namespace ff
