// The memory model of study mode: FSRS-6 (the Free Spaced Repetition
// Scheduler, version 6) with its published default weights.
//
// A face's memory is two numbers. Stability S is the time, in days, after
// which the chance of recalling the name has fallen to 90 %; difficulty D
// (1 .. 10) is how hard the face is to keep, and slows the growth of S.
// Recall decays as a power law of the time t since the last review:
//
//   R(t, S) = (1 + factor * t / S) ^ (-w20),  factor = 0.9 ^ (-1 / w20) - 1
//
// so R(S, S) = 0.9. Each review's grade moves S and D: a recall grows S the
// more, the lower R had fallen (a hard-won recall teaches most); a lapse
// cuts S back; a review later the same day changes S only a little
// (short-term stability). The next review is due when R falls to the target
// retention.
//
// Every result is rounded to 8 decimals at the same steps as the reference
// implementation rounds, so that two implementations replaying the same
// reviews stay together over any number of steps.
#pragma once
#include <array>
#include <cstdint>

namespace ff::fsrs {

enum class Grade { kAgain = 1, kHard = 2, kGood = 3, kEasy = 4 };

// Never reviewed: both zero.
struct Memory {
  double stability = 0;
  double difficulty = 0;
  bool Known() const { return stability > 0; }
};

using Weights = std::array<double, 21>;
// FSRS-6's defaults, fitted to the open review-log benchmark.
inline constexpr Weights kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                            0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                            1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

inline constexpr double kLeastStability = 0.001;
inline constexpr double kMostStability = 36500;
inline constexpr double kDefaultRetention = 0.90;
inline constexpr double kLeastRetention = 0.70;
inline constexpr double kMostRetention = 0.97;
inline constexpr int64_t kDay = 24 * 60 * 60;

class Model {
 public:
  explicit Model(const Weights& w = kDefaultWeights);

  // The chance of recall `days` after the last review.
  double Retrievability(double days, double stability) const;
  // The memory after a review graded `g`, `days` after the one before it;
  // `sameDay` when both fell on the same day (short-term stability).
  Memory Next(const Memory& m, double days, bool sameDay, Grade g) const;
  // Days from a review until recall falls to `retention` (0.70 .. 0.97).
  double Interval(double stability, double retention) const;
  // The same in whole days, at least one, at most `mostDays`.
  int IntervalDays(double stability, double retention, int mostDays = 36500) const;

  double Decay() const { return decay_; }
  double Factor() const { return factor_; }

 private:
  double InitDifficulty(Grade g) const;

  Weights w_;
  double decay_;   // -w20
  double factor_;  // 0.9 ^ (1 / decay) - 1
};

// The calendar day of `seconds` since 1970 for a player whose day turns over
// `offset` seconds after midnight UTC (the time zone, plus the small hours
// that still belong to the evening before).
inline int64_t DayOf(int64_t seconds, int64_t offset) {
  int64_t s = seconds - offset;
  return s >= 0 ? s / kDay : -((-s + kDay - 1) / kDay);
}

// Keeps a retention setting within what the schedule accepts.
double ClampRetention(double r);

}  // namespace ff::fsrs
