// Simulated learners, each studying a pack of 30 faces in sittings of five
// minutes, morning and evening, for 14 days: with the board ladder study
// mode had (Leitner boxes counted in boards, every sitting played in full),
// and with the schedule in time (board/Studydeal) played three ways: until
// nothing is due and no new face is left for the day ("until done"), for
// four minutes of each sitting, and for all five (past what is due, the
// deal brings the faces whose recall is lowest). Printed side by side: the
// reviews each spent and what the learners recall at the end of day 14, the
// next morning and a week later.
//
// The learners' memory is not the schedule's own model: each face has its
// own first strength, drawn from a wide spread; recall decays as a power
// law of the time since the last review,
//     p(t) = (1 + t / s) ^ -d   (d = 1, 0.5 and 0.3 in turn);
// a review that is recalled multiplies s the more, the more had been
// forgotten (the spacing effect); one that is not recalled shows the name
// and leaves s at the face's first strength or half of what it was. Faces
// not recalled are guessed among the board's four names (a lucky guess is
// named right at the first try, and teaches nothing more than a miss).
//
//   build/bin/fourfaces_bench --benchmark_filter=BM_StudyLearners
//   (bench/study_learners.sh, part of `make bench`, prints the tables)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "packs/Studydeal.h"
#include "platform/engine/Random.h"

namespace {

constexpr int kLearners = 300;
constexpr int kFaces = 30;
constexpr int kDays = 14;
constexpr double kBoardSeconds = 25;  // four faces named, and the board's turn
constexpr int kBoardsASitting = static_cast<int>(5 * 60 / kBoardSeconds);
constexpr int64_t kDay = 86400;
constexpr int64_t kStart = 1'767'225'600;  // a midnight, UTC

// The learners' forgetting exponent: recall falls as (1 + t / s) ^ -d.
double gDecay = 1;

struct Memory {
  double first = 0;  // the face's first strength, days
  double s = 0;      // now, days; 0 never seen
  int64_t last = 0;
  double Recall(int64_t now) const {
    return s <= 0 ? 0 : std::pow(1 + static_cast<double>(now - last) / kDay / s, -gDecay);
  }
};

enum class Outcome { kRecalled, kGuessed, kSecond, kMissed };

// One face asked at `now`: recalled, or guessed among the four names.
Outcome Ask(Memory& m, int64_t now, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  double p = m.Recall(now);
  Outcome o;
  if (u(rng) < p) o = Outcome::kRecalled;
  else if (u(rng) < 0.25) o = Outcome::kGuessed;
  else if (u(rng) < 1.0 / 3) o = Outcome::kSecond;
  else o = Outcome::kMissed;
  if (m.s <= 0) m.s = m.first;
  else if (o == Outcome::kRecalled) m.s *= 1 + 8 * (1 - p);
  else m.s = std::max(m.first, m.s * 0.5);
  m.last = now;
  return o;
}

std::vector<Memory> Learner(std::mt19937_64& rng) {
  // A first strength of six hours at the median; a tenth of the faces under
  // an hour and a tenth over a day and a half.
  std::lognormal_distribution<double> spread(std::log(0.25), 1.4);
  std::vector<Memory> faces(kFaces);
  for (Memory& m : faces) m.first = std::clamp(spread(rng), 0.01, 30.0);
  return faces;
}

// The ladder: box 0 after a wrong first try, due two boards on; each first-
// try right a box up and a wait of 4, 8, 16, 32, then 64 boards.
struct Ladder {
  struct Card {
    bool seen = false;
    int box = 0;
    int64_t due = 0;
  };
  std::vector<Card> cards = std::vector<Card>(kFaces);
  int64_t board = 0;
  std::vector<int> Next(ff::Random& rng) {
    ++board;
    std::vector<std::pair<std::pair<int, int64_t>, int>> order;
    for (int i = 0; i < kFaces; ++i) {
      const Card& c = cards[static_cast<size_t>(i)];
      int group = !c.seen ? 2 : c.due <= board ? (c.box == 0 ? 0 : 1) : 3;
      order.push_back({{group, group == 2 ? rng.Range(0, 1 << 30) : c.due * 1024 + rng.Range(0, 1024)}, i});
    }
    std::sort(order.begin(), order.end());
    std::vector<int> out;
    for (int k = 0; k < 4; ++k) out.push_back(order[static_cast<size_t>(k)].second);
    return out;
  }
  void Judge(int i, bool firstTryRight) {
    Card& c = cards[static_cast<size_t>(i)];
    c.seen = true;
    c.box = firstTryRight ? std::min(c.box + 1, 5) : 0;
    c.due = board + (c.box == 0 ? 2 : 4 << (c.box - 1));
  }
};

struct Result {
  double reviews = 0;
  double recall = 0;    // at 22:00 on day 14, two hours after the last sitting
  double morning = 0;   // the next morning, before a sitting would start
  double week = 0;      // a week after the last sitting, with no study between
  double learned = 0;   // faces at 90 % or more at 22:00 on day 14
};

void Score(const std::vector<Memory>& faces, int64_t last, Result& r) {
  for (const Memory& m : faces) {
    double p = m.Recall(last + 2 * 3600);
    r.recall += p / kFaces;
    r.learned += p >= 0.9 ? 1 : 0;
    r.morning += m.Recall(last + 12 * 3600) / kFaces;
    r.week += m.Recall(last + 7 * kDay) / kFaces;
  }
}

int64_t Sitting(int day, int which) { return kStart + static_cast<int64_t>(day) * kDay + (which == 0 ? 8 : 20) * 3600; }

Result RunLadder(uint64_t seed) {
  std::mt19937_64 rng(seed);
  ff::Random deal(seed);
  std::vector<Memory> faces = Learner(rng);
  Ladder ladder;
  Result r;
  for (int day = 0; day < kDays; ++day)
    for (int which = 0; which < 2; ++which)
      for (int b = 0; b < kBoardsASitting; ++b) {
        int64_t now = Sitting(day, which) + static_cast<int64_t>(b * kBoardSeconds);
        for (int i : ladder.Next(deal)) {
          Outcome o = Ask(faces[static_cast<size_t>(i)], now, rng);
          ladder.Judge(i, o == Outcome::kRecalled || o == Outcome::kGuessed);
          ++r.reviews;
        }
      }
  Score(faces, Sitting(kDays - 1, 1) + static_cast<int64_t>(kBoardsASitting * kBoardSeconds), r);
  return r;
}

// `boards`: a sitting's boards at most; `full`: played to the end even when
// nothing is due (the deal then brings the faces whose recall is lowest).
Result RunSchedule(uint64_t seed, double retention, bool full, int boards = kBoardsASitting) {
  std::mt19937_64 rng(seed);
  ff::Random deal(seed);
  std::vector<Memory> faces = Learner(rng);
  ff::Studydeal d;
  ff::Studydeal::Settings settings;
  settings.retention = retention;
  d.Configure(settings);
  std::vector<std::string> pool;
  for (int i = 0; i < kFaces; ++i) pool.push_back("Face " + std::to_string(i));
  Result r;
  using G = ff::Studydeal::Grade;
  for (int day = 0; day < kDays; ++day)
    for (int which = 0; which < 2; ++which)
      for (int b = 0; b < boards; ++b) {
        int64_t now = Sitting(day, which) + static_cast<int64_t>(b * kBoardSeconds);
        if (!full && d.ToReview(now) == 0 && d.NewLeft(now, kFaces) == 0) break;
        for (int i : d.Next(pool, 4, deal, now)) {
          Outcome o = Ask(faces[static_cast<size_t>(i)], now, rng);
          G g = o == Outcome::kRecalled || o == Outcome::kGuessed ? G::kGood : o == Outcome::kSecond ? G::kHard : G::kAgain;
          d.Review(pool[static_cast<size_t>(i)], g, ff::Studydeal::Mode::kRecognise, now);
          ++r.reviews;
        }
      }
  Score(faces, Sitting(kDays - 1, 1) + static_cast<int64_t>(kBoardsASitting * kBoardSeconds), r);
  return r;
}

void Add(Result& to, const Result& r) {
  to.reviews += r.reviews / kLearners;
  to.recall += r.recall / kLearners;
  to.morning += r.morning / kLearners;
  to.week += r.week / kLearners;
  to.learned += r.learned / kLearners;
}

void BM_StudyLearners(benchmark::State& state) {
  const double retention = static_cast<double>(state.range(0)) / 100;
  gDecay = static_cast<double>(state.range(1)) / 10;
  Result ladder, schedule, full, part;
  const int fewer = kBoardsASitting * 4 / 5;  // four minutes of five
  for (auto _ : state) {
    ladder = schedule = full = part = Result{};
    for (int l = 0; l < kLearners; ++l) {
      uint64_t seed = 1000 + static_cast<uint64_t>(l);
      Add(ladder, RunLadder(seed));
      Add(schedule, RunSchedule(seed, retention, false));
      Add(full, RunSchedule(seed, retention, true));
      Add(part, RunSchedule(seed, retention, true, fewer));
    }
  }
  std::printf("\n%d learners, %d faces, sittings of 5 minutes (%d boards) twice a day for %d days\n"
              "target retention %.0f %%, learners' recall (1 + t / s) ^ -%.1f\n",
              kLearners, kFaces, kBoardsASitting, kDays, 100 * retention, gDecay);
  // Columns: the ladder, 5 minutes a sitting; the schedule until nothing is
  // due; the schedule for 4 minutes of each sitting; for all 5.
  const Result* col[] = {&ladder, &schedule, &part, &full};
  std::printf("%-32s %13s %13s %13s %13s\n", "", "board ladder", "until done", "4 minutes", "5 minutes");
  auto row = [&](const char* what, auto value, const char* fmt) {
    std::printf("%-32s", what);
    for (const Result* r : col) std::printf(fmt, value(*r));
    std::printf("\n");
  };
  row("reviews in 14 days", [](const Result& r) { return r.reviews; }, " %13.0f");
  row("  share of the ladder's", [&](const Result& r) { return 100 * r.reviews / ladder.reviews; }, " %12.0f%%");
  row("recall, day 14 at 22:00", [](const Result& r) { return 100 * r.recall; }, " %12.1f%%");
  row("recall, day 15 at 08:00", [](const Result& r) { return 100 * r.morning; }, " %12.1f%%");
  row("recall, a week on, no study", [](const Result& r) { return 100 * r.week; }, " %12.1f%%");
  row("faces at 90 %+, day 14 22:00", [](const Result& r) { return r.learned; }, " %13.1f");
  state.counters["ladder_reviews"] = ladder.reviews;
  state.counters["schedule_reviews"] = schedule.reviews;
  state.counters["ladder_recall"] = ladder.recall;
  state.counters["schedule_recall"] = schedule.recall;
  state.counters["four_minutes_reviews"] = part.reviews;
  state.counters["four_minutes_recall"] = part.recall;
}
BENCHMARK(BM_StudyLearners)->Args({90, 10})->Args({90, 5})->Args({90, 3})->Args({97, 10})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
