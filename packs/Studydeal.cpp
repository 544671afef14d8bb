#include "packs/Studydeal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

#include "platform/formats/Crc32.h"
#include "platform/engine/Random.h"

namespace ff {
namespace {

constexpr std::string_view kHeader = "fourfaces-study 1";
// No pack comes near this; it bounds what a hostile file can make us hold.
constexpr size_t kMostCards = 1u << 20;

bool ReadNumber(std::string_view& line, int64_t& v, int64_t lo, int64_t hi) {
  size_t sp = line.find(' ');
  std::string_view word = line.substr(0, sp);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || word.empty() || v < lo || v > hi) return false;
  line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
  return true;
}

}  // namespace

int Studydeal::Wait(int box) { return box <= 0 ? kMissWait : 4 << (std::min(box, kTopBox) - 1); }

void Studydeal::Keep(const std::vector<std::string>& pack) {
  std::set<std::string_view> there(pack.begin(), pack.end());
  for (auto it = cards_.begin(); it != cards_.end();) it = there.count(it->first) ? std::next(it) : cards_.erase(it);
}

// One pass keeps the best `count` so far: the schedule's order first, then a
// random key, so that faces of equal standing are drawn uniformly.
std::vector<int> Studydeal::Next(const std::vector<std::string>& pool, int count, Random& rng) {
  ++board_;
  struct Pick {
    int group;
    int64_t due;
    int key;
    int at;
    bool operator<(const Pick& o) const {
      if (group != o.group) return group < o.group;
      if (due != o.due) return due < o.due;
      return key < o.key;
    }
  };
  std::vector<Pick> best;
  best.reserve(static_cast<size_t>(std::max(count, 0)) + 1);
  for (size_t at = 0; at < pool.size() && count > 0; ++at) {
    const Card* c = Find(pool[at]);
    Pick p{2, 0, rng.Range(0, 1 << 30), static_cast<int>(at)};
    if (c) p = c->due <= board_ ? Pick{c->box == 0 ? 0 : 1, c->due, p.key, p.at} : Pick{3, c->due, p.key, p.at};
    if (static_cast<int>(best.size()) == count && !(p < best.back())) continue;
    // A pool with a name twice still shows that face once.
    auto same = std::find_if(best.begin(), best.end(), [&](const Pick& q) { return pool[static_cast<size_t>(q.at)] == pool[at]; });
    if (same != best.end()) {
      if (!(p < *same)) continue;
      best.erase(same);
    }
    best.insert(std::upper_bound(best.begin(), best.end(), p), p);
    if (static_cast<int>(best.size()) > count) best.pop_back();
  }
  std::vector<int> out;
  for (const Pick& p : best) out.push_back(p.at);
  return out;
}

void Studydeal::Missed(const std::string& name) {
  Card& c = cards_[name];
  c.box = 0;
  c.streak = 0;
  ++c.misses;
  c.due = board_ + kMissWait;
}

void Studydeal::Right(const std::string& name, int64_t now) {
  Card& c = cards_[name];
  c.box = std::min(c.box + 1, kTopBox);
  ++c.streak;
  c.before = c.last;
  c.last = now;
  c.due = board_ + Wait(c.box);
}

const Studydeal::Card* Studydeal::Find(const std::string& name) const {
  auto it = cards_.find(name);
  return it == cards_.end() ? nullptr : &it->second;
}

int Studydeal::LearnedCount() const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [](const auto& e) { return Learned(e.second); }));
}

std::vector<std::pair<std::string, int>> Studydeal::MostMissed(size_t n) const {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [name, c] : cards_)
    if (c.misses > 0) out.emplace_back(name, c.misses);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  if (out.size() > n) out.resize(n);
  return out;
}

// fourfaces-study 1
// board 17
// card BOX STREAK MISSES DUE LAST BEFORE NAME   (the name last: it may hold blanks)
// check CRC32-HEX
std::string Studydeal::Text() const {
  std::string t(kHeader);
  t += "\nboard " + std::to_string(board_) + "\n";
  // In name order, so that the same schedule is always the same text.
  std::vector<const std::pair<const std::string, Card>*> sorted;
  sorted.reserve(cards_.size());
  for (const auto& e : cards_) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  for (const auto* e : sorted) {
    const std::string& name = e->first;
    const Card& c = e->second;
    char nums[128];
    std::snprintf(nums, sizeof nums, "card %d %d %d %lld %lld %lld ", c.box, c.streak, c.misses,
                  static_cast<long long>(c.due), static_cast<long long>(c.last), static_cast<long long>(c.before));
    t += nums;
    t += name;
    t += '\n';
  }
  char check[32];
  std::snprintf(check, sizeof check, "check %08x\n", Crc32(t));
  return t + check;
}

bool Studydeal::Read(std::string_view text, std::string& why) {
  cards_.clear();
  board_ = 0;
  auto fail = [&](std::string what) {
    cards_.clear();
    board_ = 0;
    why = std::move(what);
    return false;
  };
  if (text.substr(0, kHeader.size()) != kHeader || text.size() == kHeader.size() || text[kHeader.size()] != '\n')
    return fail("not a study file of this game (its first line is not \"" + std::string(kHeader) + "\")");
  // The check line covers every byte before it: a cut, a flipped bit or a
  // line from another save shows as a mismatch.
  if (text.empty() || text.back() != '\n') return fail("it is cut short (no check line)");
  size_t lastStart = text.rfind('\n', text.size() - 2);
  if (lastStart == std::string_view::npos || lastStart < kHeader.size()) return fail("it is cut short (no check line)");
  std::string_view body = text.substr(0, lastStart + 1), last = text.substr(lastStart + 1, text.size() - lastStart - 2);
  char want[32];
  std::snprintf(want, sizeof want, "check %08x", Crc32(body));
  if (last.substr(0, 6) != "check ") return fail("it is cut short (no check line)");
  if (last != want) return fail("its check does not match its contents (damaged)");
  std::string_view rest = body.substr(kHeader.size() + 1);
  int lineNo = 1;
  bool sawBoard = false;
  while (!rest.empty()) {
    ++lineNo;
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    std::string at = "line " + std::to_string(lineNo) + ": ";
    constexpr int64_t kBig = int64_t(1) << 52;
    if (line.substr(0, 6) == "board ") {
      line.remove_prefix(6);
      if (sawBoard || !ReadNumber(line, board_, 0, kBig) || !line.empty()) return fail(at + "a bad board count");
      sawBoard = true;
    } else if (line.substr(0, 5) == "card ") {
      line.remove_prefix(5);
      int64_t box, streak, misses;
      Card c;
      if (!ReadNumber(line, box, 0, kTopBox) || !ReadNumber(line, streak, 0, INT32_MAX) ||
          !ReadNumber(line, misses, 0, INT32_MAX) || !ReadNumber(line, c.due, 0, kBig) ||
          !ReadNumber(line, c.last, 0, kBig) || !ReadNumber(line, c.before, 0, kBig) || line.empty())
        return fail(at + "a card that cannot be read");
      c.box = static_cast<int>(box);
      c.streak = static_cast<int>(streak);
      c.misses = static_cast<int>(misses);
      if (cards_.size() >= kMostCards) return fail(at + "more cards than any pack has");
      if (!cards_.emplace(std::string(line), c).second) return fail(at + "a second card for \"" + std::string(line) + "\"");
    } else {
      return fail(at + "a line this game does not write");
    }
  }
  if (!sawBoard) return fail("no board count");
  return true;
}

}  // namespace ff
