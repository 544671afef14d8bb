/*
 * Computes how a review changes a face's memory and how long to wait for the next. The constructor
 * derives the decay curve from the weights, and nothing changes it afterwards. Next starts a new
 * memory from the grade alone, or picks the same-day, lapse or recall formula for stability and
 * then moves difficulty. Interval is Retrievability solved for time.
 */
#include "packs/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace ff::fsrs {
namespace {

double Round8(double v) { return std::round(v * 1e8) / 1e8; }
double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

Model::Model(const Weights& w) : w_(w), decay_(-w[20]) {
  factor_ = Round8(std::exp(std::log(0.9) / decay_) - 1);
}

double Model::Retrievability(double days, double stability) const {
  if (stability <= 0) return 0;
  return Round8(std::pow(1 + factor_ * std::max(days, 0.0) / stability, decay_));
}

// Left unclamped: the default weights give 6.4133 for kAgain and about -4.77 for kEasy. Next
// clamps it for a first review, but the drift at its end uses the raw value.
double Model::InitDifficulty(Grade g) const {
  return Round8(w_[4] - std::exp((static_cast<int>(g) - 1) * w_[5]) + 1);
}

Memory Model::Next(const Memory& m, double days, bool sameDay, Grade g) const {
  const int G = static_cast<int>(g);
  if (!m.Known()) return {std::max(w_[static_cast<size_t>(G - 1)], 0.1), Clamp(InitDifficulty(g), 1, 10)};
  const double s = std::max(m.stability, kLeastStability), d = Clamp(m.difficulty, 1, 10);
  double ns;
  if (sameDay) {
    double sinc = std::pow(s, -w_[19]) * std::exp(w_[17] * (G - 3 + w_[18]));
    // A same-day recall, even a "Hard" one, never lowers stability.
    if (G >= 2) sinc = std::max(sinc, 1.0);
    ns = Round8(Clamp(s * sinc, kLeastStability, kMostStability));
  } else {
    const double r = Retrievability(days, s);
    if (g == Grade::kAgain) {
      double forget = Round8(Clamp(w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1, w_[13]) - 1) * std::exp((1 - r) * w_[14]),
                                   kLeastStability, kMostStability));
      double floor = Round8(s / std::exp(w_[17] * w_[18]));
      // Takes the smaller of the two, so the lapse formula cannot raise stability: by default
      // `floor` is about 95 % of s.
      ns = Clamp(floor, kLeastStability, forget);
    } else {
      double hard = g == Grade::kHard ? w_[15] : 1, easy = g == Grade::kEasy ? w_[16] : 1;
      ns = Round8(Clamp(s * (1 + std::exp(w_[8]) * (11 - d) * std::pow(s, -w_[9]) * (std::exp((1 - r) * w_[10]) - 1) * hard * easy),
                        kLeastStability, kMostStability));
    }
  }
  // Difficulty moves by the grade, less the nearer it is to 10, and drifts
  // back a little towards that of a first "Easy".
  double delta = -w_[6] * (G - 3);
  double moved = d + Round8(delta * (10 - d) / 9);
  double nd = Clamp(Round8(w_[7] * InitDifficulty(Grade::kEasy) + (1 - w_[7]) * moved), 1, 10);
  return {ns, nd};
}

double Model::Interval(double stability, double retention) const {
  // A retention of 0.9 gives a modifier of 1, so the interval equals the stability.
  double modifier = Round8((std::pow(ClampRetention(retention), 1 / decay_) - 1) / factor_);
  return stability * modifier;
}

int Model::IntervalDays(double stability, double retention, int mostDays) const {
  double days = std::round(Interval(stability, retention));
  return static_cast<int>(Clamp(days, 1, mostDays));
}

// Clamp would let a NaN through, as comparisons with it are false.
double ClampRetention(double r) { return std::isfinite(r) ? Clamp(r, kLeastRetention, kMostRetention) : kDefaultRetention; }

}  // namespace ff::fsrs
