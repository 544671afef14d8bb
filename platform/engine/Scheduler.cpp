/*
 * Turns step lists into callables and drives them by game time. A built sequence becomes a routine
 * that runs its actions up to the next wait and hands that wait back. Start runs the first part at
 * once and keeps the routine only if it isn't done; Resume and EndOfFrame call it again when its
 * wait is over. Both finish with Join, which drops the ended entries and then merges those started
 * meanwhile.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace ff {

Sequence& Sequence::Do(std::function<void()> f) {
  steps_.push_back({std::move(f), ff::Wait::Done()});
  return *this;
}

Sequence& Sequence::Wait(double seconds) {
  steps_.push_back({nullptr, ff::Wait::Seconds(seconds)});
  return *this;
}

Sequence& Sequence::WaitEndOfFrame() {
  steps_.push_back({nullptr, ff::Wait::EndOfFrame()});
  return *this;
}

// Steps and position sit behind shared pointers, so copies of one routine advance together, while
// each conversion begins again at the first step.
Sequence::operator Routine() const {
  auto steps = std::make_shared<std::vector<Step>>(steps_);
  auto pos = std::make_shared<size_t>(0);
  return [steps, pos]() -> ff::Wait {
    while (*pos < steps->size()) {
      Step& s = (*steps)[(*pos)++];
      if (s.action) {
        s.action();
      } else {
        return s.wait;
      }
    }
    return ff::Wait::Done();
  };
}

namespace {
// Frame times are sums of float steps; a wait of 0.3 s must end on the frame
// that reaches 0.3 s, not one later.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Scheduler::Step(Entry& e, double now, long frame) {
  e.wait = e.routine();
  e.startFrame = frame;
  if (e.wait.kind == Wait::kDone) e.done = true;
  if (e.wait.kind == Wait::kSeconds) e.due = now + e.wait.seconds;
}

void Scheduler::Start(Routine r, double now, long frame) {
  Entry e{std::move(r)};
  Step(e, now, frame);
  if (e.done) return;
  if (resuming_) {
    // Growing running_ here could move its entries and break the reference the resuming loop
    // holds.
    started_.push_back(std::move(e));
  } else {
    running_.push_back(std::move(e));
  }
}

void Scheduler::Resume(double now, long frame) {
  resuming_ = true;
  // Index loop: a routine may start new sequences, which go to started_.
  for (size_t i = 0; i < running_.size(); ++i) {
    Entry& e = running_[i];
    if (e.done || e.wait.kind != Wait::kSeconds) continue;
    if (e.startFrame >= frame) continue;  // a wait never ends in the frame it began
    if (now + kEpsilon < e.due) continue;
    Step(e, now, frame);
  }
  resuming_ = false;
  Join();
}

void Scheduler::EndOfFrame(double now, long frame) {
  resuming_ = true;
  for (size_t i = 0; i < running_.size(); ++i) {
    if (running_[i].done || running_[i].wait.kind != Wait::kEndOfFrame) continue;
    Step(running_[i], now, frame);
  }
  resuming_ = false;
  Join();
}

double Scheduler::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Entry& e : running_) {
    if (e.done) continue;
    if (e.wait.kind == Wait::kEndOfFrame) return -std::numeric_limits<double>::infinity();
    // Takes off the tolerance Resume allows, so the time reported is the earliest one Resume
    // accepts.
    if (e.wait.kind == Wait::kSeconds) due = std::min(due, e.due - kEpsilon);
  }
  return due;
}

void Scheduler::Join() {
  std::erase_if(running_, [](const Entry& e) { return e.done; });
  for (auto& e : started_) running_.push_back(std::move(e));
  started_.clear();
}

}  // namespace ff
