// The memory model against the reference implementation: every sequence of
// tests/fixtures/fsrs_reference.txt (made by tests/fsrs/reference.mjs from
// ts-fsrs) replayed review by review, each step agreeing on stability,
// difficulty, the recall before the review and the next interval.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "packs/Fsrs.h"

namespace ff::fsrs {
namespace {

struct Step {
  int64_t time;
  int grade;
  double r, s, d, interval;
  int whole;
};
struct Sequence {
  double retention;
  std::vector<Step> steps;
};

std::vector<Sequence> ReadTable() {
  std::ifstream in(std::string(FF_SOURCE_DIR) + "/tests/fixtures/fsrs_reference.txt");
  std::vector<Sequence> table;
  std::string line, word;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    ls >> word;
    if (word == "seq") {
      table.push_back({});
      ls >> table.back().retention;
    } else if (word == "step" && !table.empty()) {
      Step s{};
      ls >> s.time >> s.grade >> s.r >> s.s >> s.d >> s.interval >> s.whole;
      EXPECT_FALSE(ls.fail()) << line;
      table.back().steps.push_back(s);
    }
  }
  return table;
}

void Near(double ours, double theirs, const char* what, const std::string& where) {
  double scale = std::max(std::abs(theirs), 1e-9);
  EXPECT_LE(std::abs(ours - theirs) / scale, 1e-6) << where << what << ": ours " << ours << ", reference " << theirs;
}

TEST(FsrsTable, EverySequenceAgreesWithTheReference) {
  std::vector<Sequence> table = ReadTable();
  ASSERT_GE(table.size(), 20u);
  Model model;
  double shortest = 1e9, longest = 0;
  int grades[5] = {};
  for (size_t n = 0; n < table.size(); ++n) {
    const Sequence& sq = table[n];
    Memory m;
    int64_t last = 0;
    for (size_t k = 0; k < sq.steps.size(); ++k) {
      const Step& st = sq.steps[k];
      std::string where = "sequence " + std::to_string(n) + " step " + std::to_string(k) + ": ";
      double days = k == 0 ? 0 : static_cast<double>(st.time - last) / kDay;
      if (k > 0) {
        shortest = std::min(shortest, days);
        longest = std::max(longest, days);
        Near(model.Retrievability(days, m.stability), st.r, "recall before", where);
      }
      bool sameDay = k > 0 && DayOf(st.time, 0) == DayOf(last, 0);
      m = model.Next(m, days, sameDay, static_cast<Grade>(st.grade));
      ++grades[st.grade];
      Near(m.stability, st.s, "stability", where);
      Near(m.difficulty, st.d, "difficulty", where);
      Near(model.Interval(m.stability, sq.retention), st.interval, "interval", where);
      EXPECT_EQ(model.IntervalDays(m.stability, sq.retention), st.whole) << where << "whole days";
      last = st.time;
    }
  }
  // The table covers what it is meant to: minutes to months, every grade.
  EXPECT_LE(shortest, 10.0 / (24 * 60));
  EXPECT_GE(longest, 60.0);
  for (int g = 1; g <= 4; ++g) EXPECT_GT(grades[g], 3) << "grade " << g;
}

// What the model promises by its own definition, whatever the weights.
TEST(FsrsModel, RecallIsTheTargetAfterTheInterval) {
  Model model;
  for (double s : {0.05, 1.0, 12.5, 400.0})
    for (double r : {0.70, 0.80, 0.90, 0.97})
      EXPECT_NEAR(model.Retrievability(model.Interval(s, r), s), r, 1e-6) << "S " << s << " target " << r;
  EXPECT_NEAR(model.Retrievability(10, 10), 0.9, 1e-8);
  EXPECT_EQ(ClampRetention(0.5), kLeastRetention);
  EXPECT_EQ(ClampRetention(0.99), kMostRetention);
  EXPECT_EQ(ClampRetention(std::nan("")), kDefaultRetention);
}

TEST(FsrsModel, DaysTurnOverAtTheOffset) {
  const int64_t midnight = 1767225600;  // 00:00 UTC
  EXPECT_EQ(DayOf(midnight - 1, 0) + 1, DayOf(midnight, 0));
  // Four in the morning as the turn: 03:59 still belongs to the day before.
  EXPECT_EQ(DayOf(midnight + 4 * 3600 - 60, 4 * 3600), DayOf(midnight - 3600, 4 * 3600));
  EXPECT_EQ(DayOf(-1, 0), -1);
}

}  // namespace
}  // namespace ff::fsrs
