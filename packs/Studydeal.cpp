/*
 * Schedules faces by a memory state kept for each name. Next picks faces for a board, Review
 * passes an answer through Apply into that face's card and adds it to the log, and Text and
 * FromText turn cards and log into a checked text and back. Apply is the one place where a review
 * changes a card's memory, so replaying the log follows the rules of live play. Missed faces come
 * back after a number of boards, the others at a due time. sorted_ points into cards_ and has to
 * be cleared when a card comes or goes.
 */
#include "packs/Studydeal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_set>

#include "platform/formats/Crc32.h"
#include "platform/engine/Random.h"

namespace ff {
namespace {

constexpr std::string_view kMagic = "fourfaces-study ";
// No pack comes near these; they bound what a hostile file can make us hold.
constexpr size_t kMostCards = 1u << 20;
constexpr size_t kMostEntries = 1u << 22;
// Numbers read from a file stay below 2^53, so Next can turn times and board counts into doubles
// without losing a unit.
constexpr int64_t kBig = int64_t(1) << 52;
constexpr int kOldTopBox = 5;

// Cuts off the text up to the first space and leaves the rest in `line`: "12 Jane Doe" gives "12"
// and leaves "Jane Doe", which is why names stand last on a line. Two spaces in a row give an
// empty word, which the number readers refuse.
std::string_view Word(std::string_view& line) {
  size_t sp = line.find(' ');
  std::string_view word = line.substr(0, sp);
  line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
  return word;
}

// The whole word has to be the number, so "12x" fails. The word is used up and v may be changed
// even on failure, so callers give up on the line then.
bool ReadNumber(std::string_view& line, int64_t& v, int64_t lo, int64_t hi) {
  std::string_view word = Word(line);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  return ec == std::errc() && end == word.data() + word.size() && !word.empty() && v >= lo && v <= hi;
}

bool ReadInt(std::string_view& line, int& v) {
  int64_t w;
  if (!ReadNumber(line, w, 0, INT32_MAX)) return false;
  v = static_cast<int>(w);
  return true;
}

// Digits, one point and digits: what Text() writes (no sign, no exponent),
// read without the locale's say.
bool ReadReal(std::string_view& line, double& v, double lo, double hi) {
  std::string_view word = Word(line);
  size_t dot = word.find('.');
  std::string_view whole = word.substr(0, dot), part = dot == std::string_view::npos ? std::string_view() : word.substr(dot + 1);
  auto digits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }); };
  // Seventeen digits in all keep the joined integer below 10^17, well inside int64_t. "7" is
  // accepted; "7." and ".7" are not.
  if (whole.empty() || whole.size() + part.size() > 17 || !digits(whole) || !digits(part) ||
      (dot != std::string_view::npos && part.empty()))
    return false;
  // "12.50000000" gives w = 12, f = 50000000 and scale 10^8, so 1250000000 / 10^8 = 12.5.
  int64_t w = 0, f = 0;
  for (char c : whole) w = w * 10 + (c - '0');
  for (char c : part) f = f * 10 + (c - '0');
  double scale = 1;
  for (size_t k = 0; k < part.size(); ++k) scale *= 10;
  // Exact for what Text() writes: an integer of at most 17 digits over a
  // power of ten, one rounding.
  v = static_cast<double>(w * static_cast<int64_t>(scale) + f) / scale;
  return std::isfinite(v) && v >= lo && v <= hi;
}

}  // namespace

void Studydeal::Configure(const Settings& s) {
  settings_ = s;
  settings_.retention = fsrs::ClampRetention(s.retention);
  settings_.newPerDay = std::clamp(s.newPerDay, 0, 1000);
}

bool Studydeal::SameDay(int64_t a, int64_t b) const {
  return fsrs::DayOf(a, settings_.dayOffset) == fsrs::DayOf(b, settings_.dayOffset);
}

// Only cards go; log entries of faces that left stay, and the replays skip them by looking in
// cards_. sorted_ would otherwise point at erased cards.
void Studydeal::Keep(const std::vector<std::string>& pack) {
  std::set<std::string_view> there(pack.begin(), pack.end());
  for (auto it = cards_.begin(); it != cards_.end();) it = there.count(it->first) ? std::next(it) : cards_.erase(it);
  sorted_.clear();
}

// Every face of the pool gets its place in the schedule's order, then a
// random key, so that faces of equal standing are drawn uniformly; the
// first `count` are dealt.
std::vector<int> Studydeal::Next(const std::vector<std::string>& pool, int count, Random& rng, int64_t now) {
  // The board is counted even when nothing is dealt, and Review measures a missed face's wait from
  // this number, so Next comes before the reviews of its board.
  ++board_;
  int64_t started = 0;
  int newToday = 0;
  for (const auto& [name, c] : cards_) {
    if (c.first > 0 && (started == 0 || c.first < started)) started = c.first;
    if (c.first > 0 && SameDay(c.first, now)) ++newToday;
  }
  // On the first day of study the whole pool may be new; after that, with 10 a day and 4 met
  // today, 6 are left.
  const bool firstDay = started == 0 || SameDay(started, now);
  const size_t newLeft = firstDay ? pool.size() : static_cast<size_t>(std::max(settings_.newPerDay - newToday, 0));
  // Lowest group first: 0 a missed face whose boards are up, 1 and 2 the faces due and the day's
  // new ones (new first on the first day), 3 seen but not due, least likely recalled first, 4 new
  // faces beyond the day's number. Inside a group `order` decides, and the random key breaks ties.
  struct Pick {
    int group;
    double order;
    int key;
    int at;
    bool operator<(const Pick& o) const {
      if (group != o.group) return group < o.group;
      if (order != o.order) return order < o.order;
      return key < o.key;
    }
  };
  std::vector<Pick> picks, fresh;
  picks.reserve(pool.size());
  std::unordered_set<std::string_view> seen;  // a pool with a name twice still shows that face once
  for (size_t at = 0; at < pool.size(); ++at) {
    if (!seen.insert(pool[at]).second) continue;
    const Card* c = Find(pool[at]);
    Pick p{0, 0, rng.Range(0, 1 << 30), static_cast<int>(at)};
    if (!c) {
      p.group = firstDay ? 1 : 2;
      fresh.push_back(p);
      continue;
    }
    if (c->soon > 0 && c->soon <= board_) {
      p.group = 0;
      p.order = static_cast<double>(c->soon);
    } else if (int64_t due = DueAt(*c); due <= now) {
      p.group = firstDay ? 2 : 1;  // the first day's new faces come first
      p.order = static_cast<double>(due);
    } else {
      p.group = 3;
      p.order = Recall(*c, now);
    }
    picks.push_back(p);
  }
  // The day's new faces, drawn; the others wait behind every face seen.
  std::sort(fresh.begin(), fresh.end());
  // Fresh picks share one group and order, so the sort above ran on the random key alone and the
  // cut is a fair draw.
  for (size_t k = newLeft; k < fresh.size(); ++k) fresh[k].group = 4;
  picks.insert(picks.end(), fresh.begin(), fresh.end());
  size_t n = std::min(picks.size(), static_cast<size_t>(std::max(count, 0)));
  std::partial_sort(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(n), picks.end());
  std::vector<int> out;
  for (size_t k = 0; k < n; ++k) {
    out.push_back(picks[k].at);
    // Brought back as promised: a missed face waits no more by boards.
    if (picks[k].group == 0) cards_.at(pool[static_cast<size_t>(picks[k].at)]).soon = 0;
  }
  return out;
}

// The step of a new face goes to 1 on kGood and to 0 on a second kGood. A learned face goes to 2
// on kAgain, stays there on kHard and returns to 0 on kGood.
void Studydeal::Apply(Card& c, const Entry& e) const {
  // A carried entry sets the state outright instead of stepping the model. At least one rep makes
  // the next review count as a later one, not as a first meeting.
  if (e.carried) {
    c.stability = e.stability;
    c.difficulty = e.difficulty;
    c.misses = e.misses;
    c.reps = std::max(c.reps, 1);
    c.step = 0;
  } else {
    // A first review has no days behind it; a replayed entry older than the last gives negative
    // days, which are taken as 0.
    double days = c.reps > 0 ? static_cast<double>(e.time - c.last) / kDay : 0;
    bool same = c.reps > 0 && SameDay(e.time, c.last);
    fsrs::Memory m = model_.Next(c.Memory(), std::max(days, 0.0), same, e.grade);
    c.stability = m.stability;
    c.difficulty = m.difficulty;
    // Has to run before the step changes: only a miss at step 0 is a lapse, so failing again while
    // relearning adds none.
    if (e.grade == Grade::kAgain && c.reps > 0 && c.step == 0) ++c.lapses;  // forgotten once learned
    if (e.grade == Grade::kAgain || e.grade == Grade::kHard) ++c.misses;
    // The short steps: a new face is learning until named right a second
    // time (at once when "Easy"); a face forgotten relearns until named right.
    if (c.reps == 0) c.step = e.grade == Grade::kEasy ? 0 : 1;
    else if (c.step > 0) c.step = e.grade >= Grade::kGood ? 0 : c.step;
    else c.step = e.grade == Grade::kAgain ? 2 : 0;
    c.grade = e.grade;
    ++c.reps;
    // Counts kRecall answers right in a row. A kRecognise review graded kAgain also ends the run;
    // one graded kHard leaves it.
    if (e.mode == Mode::kRecall) c.recalled = e.grade >= Grade::kGood ? c.recalled + 1 : 0;
    else if (e.grade == Grade::kAgain) c.recalled = 0;
  }
  if (c.first == 0) c.first = e.time;
  c.last = std::max(c.last, e.time);
}

void Studydeal::Review(const std::string& name, Grade g, Mode m, int64_t now) {
  auto [it, fresh] = cards_.try_emplace(name);
  if (fresh) sorted_.clear();
  Card& c = it->second;
  Entry e;
  e.time = std::max(now, c.last);  // a clock set back never makes a review older than the last
  e.name = name;
  e.grade = g;
  e.mode = m;
  Apply(c, e);
  c.soon = g == Grade::kAgain || g == Grade::kHard ? board_ + kMissWait : 0;
  if (log_.size() < kMostEntries) log_.push_back(std::move(e));
}

const Studydeal::Card* Studydeal::Find(const std::string& name) const {
  auto it = cards_.find(name);
  return it == cards_.end() ? nullptr : &it->second;
}

double Studydeal::Recall(const Card& c, int64_t now) const {
  if (c.stability <= 0) return 0;
  return model_.Retrievability(static_cast<double>(std::max<int64_t>(now - c.last, 0)) / kDay, c.stability);
}

// In seconds. A forgotten face waits ten minutes whatever the grade; a new one waits 1, 5.5 or 10
// minutes for kAgain, kHard or better.
int64_t Studydeal::StepWait(int step, Grade g) {
  if (step == 2) return 10 * 60;
  return g == Grade::kAgain ? 60 : g == Grade::kHard ? 330 : 10 * 60;
}

// The due time is not stored but worked out from the last review, so a changed retention moves the
// faces past the short steps at once. A new face answered kGood at 1000 is at step 1 and due at
// 1600.
int64_t Studydeal::DueAt(const Card& c) const {
  if (c.step > 0) return c.last + StepWait(c.step, c.grade);
  return c.last + static_cast<int64_t>(std::llround(model_.Interval(c.stability, settings_.retention) * kDay));
}

// Asks whether recall will still be at least 0.9 when kWeek more days have passed, so a face can
// drop out of the count merely by time going by.
bool Studydeal::Learned(const Card& c, int64_t now) const {
  if (c.stability <= 0) return false;
  double days = static_cast<double>(std::max<int64_t>(now - c.last, 0)) / kDay + kWeek;
  return model_.Retrievability(days, c.stability) >= 0.9;
}

int Studydeal::LearnedCount() const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [](const auto& e) { return Learned(e.second); }));
}

int Studydeal::LearnedCount(int64_t now) const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [&](const auto& e) { return Learned(e.second, now); }));
}

int Studydeal::DueCount(int64_t now) const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [&](const auto& e) { return DueAt(e.second) <= now; }));
}

// Takes in missed faces still waiting for their board, which DueCount leaves out until their time
// is due; a face that is both counts once.
int Studydeal::ToReview(int64_t now) const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [&](const auto& e) { return e.second.soon > 0 || DueAt(e.second) <= now; }));
}

// Keeps the same daily limit as Next, worked out for the whole pack, so a change to one belongs in
// both. 50 faces with 30 cards leave 20 unseen; with 10 a day and 4 met today the answer is 6.
int Studydeal::NewLeft(int64_t now, int packSize) const {
  int64_t started = 0;
  int newToday = 0;
  for (const auto& [name, c] : cards_) {
    if (c.first > 0 && (started == 0 || c.first < started)) started = c.first;
    if (c.first > 0 && SameDay(c.first, now)) ++newToday;
  }
  int unseen = std::max(packSize - static_cast<int>(cards_.size()), 0);
  if (started == 0 || SameDay(started, now)) return unseen;
  return std::min(unseen, std::max(settings_.newPerDay - newToday, 0));
}

int Studydeal::DueToday(int64_t now) const {
  int64_t end = (fsrs::DayOf(now, settings_.dayOffset) + 1) * kDay + settings_.dayOffset;
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [&](const auto& e) { return DueAt(e.second) < end; }));
}

std::vector<int> Studydeal::LearnedPerDay(int64_t now, int days) const {
  std::vector<int> out;
  if (days <= 0) return out;
  std::vector<const Entry*> order;
  order.reserve(log_.size());
  for (const Entry& e : log_)
    if (cards_.count(e.name)) order.push_back(&e);
  // Carried entries lie in the log by name, not time. A stable sort keeps reviews of the same
  // second in the order they were given.
  std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->time < b->time; });
  std::unordered_map<std::string, Card> replay;
  size_t next = 0;
  int64_t today = fsrs::DayOf(now, settings_.dayOffset);
  // Oldest day first, today last: 3 days on day 100 are 98, 99 and 100. `next` runs on across the
  // days, so an entry is applied once.
  for (int64_t d = today - days + 1; d <= today; ++d) {
    int64_t end = (d + 1) * kDay + settings_.dayOffset;
    for (; next < order.size() && order[next]->time < end; ++next) Apply(replay[order[next]->name], *order[next]);
    // A past day is judged at its last second, today at this moment.
    int64_t at = std::min(end - 1, now);
    out.push_back(static_cast<int>(std::count_if(replay.begin(), replay.end(), [&](const auto& e) { return Learned(e.second, at); })));
  }
  return out;
}

std::vector<std::pair<std::string, int>> Studydeal::MostMissed(size_t n) const {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [name, c] : cards_)
    if (c.misses > 0) out.emplace_back(name, c.misses);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  if (out.size() > n) out.resize(n);
  return out;
}

// Replays in log order. soon is not among what comes back, as Apply does not touch it.
std::unordered_map<std::string, Studydeal::Card> Studydeal::Rebuild() const {
  std::unordered_map<std::string, Card> out;
  for (const Entry& e : log_)
    if (cards_.count(e.name)) Apply(out[e.name], e);
  return out;
}

// fourfaces-study 2
// board 17
// card STABILITY DIFFICULTY LAST FIRST REPS LAPSES MISSES RECALLED SOON STEP GRADE NAME
// log TIME GRADE MODE NAME
// carry TIME STABILITY DIFFICULTY MISSES NAME
// check CRC32-HEX
// (the name last on each line: it may hold blanks)
namespace {

void AppendInt(std::string& t, int64_t v) {
  char b[24];
  auto [end, ec] = std::to_chars(b, b + sizeof b, v);
  t.append(b, end);
}

// Eight decimals, as "%.8f" writes them (every value kept is rounded to
// eight decimals already), without the C library's slower formatting.
void AppendFixed8(std::string& t, double v) {
  // Counts in units of 10^-8. The digits are filled from the right so that zeros after the point
  // are kept: 0.05 is 5000000 units and comes out as "0.05000000".
  int64_t k = std::llround(v * 1e8);
  if (k < 0) {
    t += '-';
    k = -k;
  }
  AppendInt(t, k / 100000000);
  char frac[9];
  int64_t f = k % 100000000;
  for (int i = 7; i >= 0; --i, f /= 10) frac[i] = static_cast<char>('0' + f % 10);
  frac[8] = 0;
  t += '.';
  t.append(frac, 8);
}

}  // namespace

std::string Studydeal::Text() const {
  std::string t(kMagic);
  t += std::to_string(kVersion) + "\nboard " + std::to_string(board_) + "\n";
  // In name order, so that the same schedule is always the same text; the
  // order is kept until a face comes or goes (the map's nodes stay put).
  if (sorted_.size() != cards_.size()) {
    // The size shows only that the number of cards changed; a swap of one face for another is
    // caught because the code that adds or erases a card clears sorted_.
    sorted_.clear();
    sorted_.reserve(cards_.size());
    for (const auto& e : cards_) sorted_.push_back(&e);
    std::sort(sorted_.begin(), sorted_.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  }
  const auto& sorted = sorted_;
  t.reserve(sorted.size() * 90 + log_.size() * 40 + 64);
  auto field = [&t](int64_t v) {
    AppendInt(t, v);
    t += ' ';
  };
  for (const auto* e : sorted) {
    const Card& c = e->second;
    t += "card ";
    AppendFixed8(t, c.stability);
    t += ' ';
    AppendFixed8(t, c.difficulty);
    t += ' ';
    // FromText reads these in this order; a change here needs the same change there.
    for (int64_t v : {c.last, c.first, int64_t{c.reps}, int64_t{c.lapses}, int64_t{c.misses}, int64_t{c.recalled}, c.soon,
                      int64_t{c.step}, int64_t{static_cast<int>(c.grade)}})
      field(v);
    t += e->first;
    t += '\n';
  }
  for (const Entry& e : log_) {
    if (e.carried) {
      t += "carry ";
      field(e.time);
      AppendFixed8(t, e.stability);
      t += ' ';
      AppendFixed8(t, e.difficulty);
      t += ' ';
      field(e.misses);
    } else {
      t += "log ";
      field(e.time);
      field(static_cast<int>(e.grade));
      t += static_cast<char>(e.mode);
      t += ' ';
    }
    t += e.name;
    t += '\n';
  }
  char check[32];
  // Taken over all the text so far, so nothing but this line may follow.
  std::snprintf(check, sizeof check, "check %08x\n", Crc32(t));
  t += check;
  return t;
}

void Studydeal::Clear() {
  cards_.clear();
  sorted_.clear();
  log_.clear();
  board_ = 0;
}

// Ends with a whole schedule or an empty one: what was held is dropped first, and each failure
// clears what was read so far. `why` is filled for a newer file too.
Studydeal::Read Studydeal::FromText(std::string_view text, std::string& why, int64_t now) {
  Clear();
  auto fail = [&](std::string what) {
    Clear();
    why = std::move(what);
    return Read::kBad;
  };
  size_t nl = text.find('\n');
  std::string_view first = text.substr(0, nl);
  int64_t version = 0;
  // substr throws when its start lies past the end; min covers a first line shorter than the
  // magic.
  std::string_view rest = first.substr(std::min(first.size(), kMagic.size()));
  if (first.substr(0, kMagic.size()) != kMagic || !ReadNumber(rest, version, 1, INT32_MAX) || !rest.empty() ||
      nl == std::string_view::npos)
    return fail("not a study file of this game (its first line is not \"" + std::string(kMagic) + std::to_string(kVersion) + "\")");
  // Asked before the check line is looked for, as a later version may end its file another way.
  if (version > kVersion) {
    why = "it was written by a newer version of the game (study file version " + std::to_string(version) +
          "; this game reads versions 1 and " + std::to_string(kVersion) + ")";
    return Read::kNewer;
  }
  // The check line covers every byte before it: a cut, a flipped bit or a
  // line from another save shows as a mismatch.
  if (text.back() != '\n') return fail("it is cut short (no check line)");
  size_t lastStart = text.rfind('\n', text.size() - 2);
  if (lastStart == std::string_view::npos || lastStart < nl) return fail("it is cut short (no check line)");
  std::string_view body = text.substr(0, lastStart + 1), last = text.substr(lastStart + 1, text.size() - lastStart - 2);
  char want[32];
  std::snprintf(want, sizeof want, "check %08x", Crc32(body));
  if (last.substr(0, 6) != "check ") return fail("it is cut short (no check line)");
  if (last != want) return fail("its check does not match its contents (damaged)");
  body.remove_prefix(nl + 1);
  if (version == 1) return ReadOld(body, why, now) ? Read::kOlder : Read::kBad;
  int lineNo = 1;
  bool sawBoard = false;
  while (!body.empty()) {
    ++lineNo;
    size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    body.remove_prefix(end + 1);
    std::string at = "line " + std::to_string(lineNo) + ": ";
    std::string_view kind = Word(line);
    if (kind == "board") {
      if (sawBoard || !ReadNumber(line, board_, 0, kBig) || !line.empty()) return fail(at + "a bad board count");
      sawBoard = true;
    } else if (kind == "card") {
      Card c;
      int64_t step = 0, grade = 3;
      if (!ReadReal(line, c.stability, 0, fsrs::kMostStability) || !ReadReal(line, c.difficulty, 0, 10) ||
          !ReadNumber(line, c.last, 0, kBig) || !ReadNumber(line, c.first, 0, kBig) || !ReadInt(line, c.reps) ||
          !ReadInt(line, c.lapses) || !ReadInt(line, c.misses) || !ReadInt(line, c.recalled) ||
          !ReadNumber(line, c.soon, 0, kBig) || !ReadNumber(line, step, 0, 2) || !ReadNumber(line, grade, 1, 4) || line.empty())
        return fail(at + "a card that cannot be read");
      c.step = static_cast<int>(step);
      c.grade = static_cast<Grade>(grade);
      if (cards_.size() >= kMostCards) return fail(at + "more cards than any pack has");
      sorted_.clear();
      if (!cards_.emplace(std::string(line), c).second) return fail(at + "a second card for \"" + std::string(line) + "\"");
    } else if (kind == "log" || kind == "carry") {
      Entry e;
      e.carried = kind == "carry";
      int64_t grade = 3;
      bool ok = ReadNumber(line, e.time, 0, kBig);
      if (e.carried) {
        ok = ok && ReadReal(line, e.stability, 0, fsrs::kMostStability) && ReadReal(line, e.difficulty, 0, 10) && ReadInt(line, e.misses);
      } else {
        std::string_view mode;
        ok = ok && ReadNumber(line, grade, 1, 4) && (mode = Word(line), mode == "k" || mode == "r");
        e.grade = static_cast<Grade>(grade);
        e.mode = ok && mode == "r" ? Mode::kRecall : Mode::kRecognise;
      }
      if (!ok || line.empty()) return fail(at + "a review that cannot be read");
      if (log_.size() >= kMostEntries) return fail(at + "more reviews than any study holds");
      e.name = std::string(line);
      log_.push_back(std::move(e));
    } else {
      return fail(at + "a line this game does not write");
    }
  }
  if (!sawBoard) return fail("no board count");
  return Read::kOk;
}

// The study file before memory states: Leitner boxes counted in boards.
//   board N
//   card BOX STREAK MISSES DUE LAST BEFORE NAME
// A face's box and rights become its first memory state: the reviews they
// stand for (a miss, then a first-try right for each box climbed, the last
// two at the times kept) replayed through the model, and carried into the
// log as one entry.
bool Studydeal::ReadOld(std::string_view body, std::string& why, int64_t now) {
  int lineNo = 1;
  bool sawBoard = false;
  // Held apart from log_ until all lines are read; the failures clear the cards already placed.
  std::vector<Entry> carried;
  while (!body.empty()) {
    ++lineNo;
    size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    body.remove_prefix(end + 1);
    std::string at = "line " + std::to_string(lineNo) + ": ";
    std::string_view kind = Word(line);
    if (kind == "board") {
      if (sawBoard || !ReadNumber(line, board_, 0, kBig) || !line.empty()) {
        Clear();
        why = at + "a bad board count";
        return false;
      }
      sawBoard = true;
    } else if (kind == "card") {
      int64_t box, streak, misses, due, lastRight, before;
      if (!ReadNumber(line, box, 0, kOldTopBox) || !ReadNumber(line, streak, 0, INT32_MAX) ||
          !ReadNumber(line, misses, 0, INT32_MAX) || !ReadNumber(line, due, 0, kBig) || !ReadNumber(line, lastRight, 0, kBig) ||
          !ReadNumber(line, before, 0, kBig) || line.empty()) {
        Clear();
        why = at + "a card that cannot be read";
        return false;
      }
      std::string name(line);
      if (cards_.size() >= kMostCards || cards_.count(name)) {
        Clear();
        why = at + (cards_.count(name) ? "a second card for \"" + name + "\"" : std::string("more cards than any pack has"));
        return false;
      }
      std::vector<std::pair<Grade, int64_t>> past;
      // A face in box 0 ends its replay on a miss. The time of that miss was not kept, so it takes
      // the last right answer's time, or `now` when there was none.
      if (box == 0) {
        if (lastRight > 0) past.emplace_back(Grade::kGood, lastRight);
        past.emplace_back(Grade::kAgain, lastRight > 0 ? lastRight : now);
      } else {
        // Box 3 with misses, before 100 and lastRight 200 replays as kAgain at 100, kGood at 100,
        // kGood at 100 and kGood at 200.
        int64_t early = before > 0 ? before : lastRight;
        if (misses > 0) past.emplace_back(Grade::kAgain, early);
        for (int64_t k = 0; k < box; ++k) past.emplace_back(Grade::kGood, k == box - 1 ? lastRight : early);
      }
      Card c;
      for (const auto& [g, t] : past) {
        Entry e;
        e.time = t;
        e.grade = g;
        Apply(c, e);
      }
      c.misses = static_cast<int>(misses);
      c.lapses = 0;
      c.recalled = 0;
      // Only this entry is kept, not the replay. Applied, it sets step 0, so a carried face is due
      // by its stability and not by a short step.
      Entry e;
      e.carried = true;
      e.time = c.last;
      e.name = name;
      e.stability = c.stability;
      e.difficulty = c.difficulty;
      e.misses = c.misses;
      carried.push_back(std::move(e));
      // The carried face starts as the log will rebuild it.
      Card start;
      Apply(start, carried.back());
      sorted_.clear();
      cards_.emplace(name, start);
    } else {
      Clear();
      why = at + "a line this game does not write";
      return false;
    }
  }
  if (!sawBoard) {
    Clear();
    why = "no board count";
    return false;
  }
  // Names are unique here, so the log comes out the same whatever order the cards had in the file.
  std::sort(carried.begin(), carried.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  log_ = std::move(carried);
  return true;
}

}  // namespace ff
