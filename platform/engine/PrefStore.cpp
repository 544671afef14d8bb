/*
 * Keeps integer settings in memory as a list sorted by key and saves them as text through a sink.
 * Load parses the stored text once, at construction; WriteInt changes the list and sets dirty_;
 * Tick and the destructor go through Flush, which writes the whole list anew. Text that fails to
 * parse is set aside by the sink before anything is saved over it, and a sink that refuses to load
 * is never saved to. Without a sink the store works in memory alone.
 */
#include "platform/engine/PrefStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace ff {
namespace {

// Version 1 files end with their last key; version 2 files close with a line
// that counts their keys, so a file cut at a line end is seen to be short.
constexpr std::string_view kHeaderV1 = "fourfaces-prefs 1";
constexpr std::string_view kHeader = "fourfaces-prefs 2";
// Two blanks: never a key line.
constexpr std::string_view kClosing = "# keys: ";
constexpr double kFlushInterval = 1.0;
// Real files hold a few dozen lines; anything this big is not ours.
constexpr size_t kMaxFileBytes = 1 << 20;

// A blank parts key from value in the file and a newline ends the line, so neither may occur in a
// key.
bool ValidKey(std::string_view key) {
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

// For log lines: short and free of control bytes, whatever the file held.
std::string Printable(std::string_view s) {
  constexpr size_t kMax = 40;
  std::string out;
  for (unsigned char c : s.substr(0, kMax)) {
    if (c >= 0x20 && c <= 0x7e) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (s.size() > kMax) out += "...";
  return out;
}

// Byte order, spelled out: keys are a few bytes, and an inline loop beats a
// memcmp call per step of the search.
bool KeyLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  return a.size() < b.size();
}

template <class Entries>
auto LowerBound(Entries& entries, std::string_view key) {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const auto& e, std::string_view k) { return KeyLess(e.first, k); });
}

struct Damage {
  int line = 0;  // 0: the text as a whole
  std::string what;
};

// All or nothing: out changes only after every check has passed, and the first problem found is
// the one returned. The rows hold views into text, so keys are copied out at the end.
std::optional<Damage> Parse(std::string_view text, std::vector<std::pair<std::string, int>>& out) {
  if (text.empty()) return Damage{0, "empty file"};
  struct Row {
    std::string_view key;
    int value;
    int line;
  };
  std::vector<Row> rows;
  bool closes = false;  // version 2: a closing line must end the text
  int closed_at = 0;
  int line = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++line;
    size_t nl = text.find('\n', pos);
    // Each line, the last included, must end in a newline, so text cut inside a line is caught
    // here.
    if (nl == std::string_view::npos)
      return Damage{line, "line cut short '" + Printable(text.substr(pos)) + "'"};
    std::string_view l = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);  // saved by an editor that ends lines with CR LF
    for (unsigned char c : l) {
      if (c < 0x20 || c > 0x7e) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", c);
        return Damage{line, std::string("stray byte ") + hex};
      }
    }
    if (line == 1) {
      if (l == kHeader) closes = true;
      else if (l != kHeaderV1) return Damage{1, "bad header '" + Printable(l) + "'"};
      continue;
    }
    if (closed_at) return Damage{line, "line after the closing line '" + Printable(l) + "'"};
    // In a version 1 file closes is false, so such a line falls through and fails as a key line
    // for its second blank.
    if (closes && l.substr(0, kClosing.size()) == kClosing) {
      std::string_view n = l.substr(kClosing.size());
      size_t count = 0;
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
      if (ec != std::errc{} || end != n.data() + n.size() || n.empty())
        return Damage{line, "bad closing line '" + Printable(l) + "'"};
      if (count != rows.size())
        return Damage{0, "holds " + std::to_string(rows.size()) + " of the " + std::to_string(count) +
                             " keys its closing line counts"};
      closed_at = line;
      continue;
    }
    // For "coins 12" sp is 5 and the value is "12". An empty key, no blank, an empty value or a
    // second blank each make the line bad.
    size_t sp = l.find(' ');
    if (sp == 0 || sp == std::string_view::npos || sp + 1 == l.size() ||
        l.find(' ', sp + 1) != std::string_view::npos)
      return Damage{line, "bad line '" + Printable(l) + "'"};
    std::string_view v = l.substr(sp + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec == std::errc::result_out_of_range)
      return Damage{line, "value out of range '" + Printable(v) + "'"};
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with end short of
    // the text's end, and is refused.
    if (ec != std::errc{} || end != v.data() + v.size())
      return Damage{line, "bad value '" + Printable(v) + "'"};
    rows.push_back({l.substr(0, sp), value, line});
  }
  if (closes && !closed_at)
    return Damage{0, "cut short after line " + std::to_string(line) + " (no closing line)"};
  // Hand-edited files may come unsorted; stable order makes the later of two
  // duplicates the one reported.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return KeyLess(a.key, b.key); });
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i].key == rows[i - 1].key)
      return Damage{rows[i].line, "duplicate key '" + Printable(rows[i].key) + "'"};
  out.clear();
  for (const Row& r : rows) out.emplace_back(std::string(r.key), r.value);
  return std::nullopt;
}

// Writes version 2 whatever was loaded, so a version 1 file is upgraded by its next save. A single
// key coins of 12 gives the header, "coins 12" and "# keys: 1", each ended by a newline.
std::string Serialize(const std::vector<std::pair<std::string, int>>& entries) {
  std::string text(kHeader);
  text += '\n';
  char num[16];
  for (const auto& [key, value] : entries) {
    auto res = std::to_chars(num, num + sizeof num, value);
    text += key;
    text += ' ';
    text.append(num, res.ptr);
    text += '\n';
  }
  text += kClosing;
  text += std::to_string(entries.size());
  text += '\n';
  return text;
}

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::unique_ptr<StoreSink> sink, LogFn log) : sink_(std::move(sink)), log_(std::move(log)) {
  if (sink_) Load();
}

PrefStore::~PrefStore() { Flush(); }

void PrefStore::Say(const std::string& line) const {
  if (log_) {
    log_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void PrefStore::Load() {
  using Kind = StoreSink::Loaded::Kind;
  StoreSink::Loaded got = sink_->Load(kMaxFileBytes);
  std::optional<Damage> damage;
  switch (got.kind) {
    case Kind::kNothing:
      return;
    case Kind::kRefused:
      // refusal_ is not cleared afterwards, so Flush stops short of Save for the life of this
      // store.
      refusal_ = "prefs: " + sink_->Name() + " " + got.problem;
      Say(refusal_);
      return;
    case Kind::kDamaged:
      damage = Damage{0, got.problem};
      break;
    case Kind::kText:
      if (got.text.size() > kMaxFileBytes) damage = Damage{0, "larger than " + std::to_string(kMaxFileBytes) + " bytes"};
      else damage = Parse(got.text, entries_);
      break;
  }
  if (!damage) return;
  entries_.clear();
  // The raw text is kept because the sink needs it again if the first try to set it aside fails.
  damaged_ = std::move(got.text);
  std::string where = sink_->Name();
  if (damage->line) where += " line " + std::to_string(damage->line);
  SetAside(where + ": " + damage->what);
}

void PrefStore::SetAside(const std::string& problem) {
  std::string where, why;
  if (!sink_->KeepDamaged(damaged_, where, why)) {
    // Saving over it would destroy the player's progress for good; Flush
    // keeps trying to set it aside first.
    aside_pending_ = true;
    Say("prefs: " + problem + "; cannot set it aside (" + why + "); starting from defaults without saving over it");
    return;
  }
  damaged_.clear();
  damaged_.shrink_to_fit();
  Say("prefs: " + problem + "; kept as " + where + "; starting from defaults");
}

int PrefStore::ReadInt(std::string_view key, int def) const {
  // The slot WriteInt last searched for is tried first, which spares the search for a repeated
  // key. The key is compared because the hint may stand at another one.
  if (hint_ < entries_.size() && entries_[hint_].first == key) return entries_[hint_].second;
  auto it = LowerBound(entries_, key);
  return (it != entries_.end() && it->first == key) ? it->second : def;
}

void PrefStore::WriteInt(std::string_view key, int value) {
  auto it = entries_.end();
  if (hint_ < entries_.size() && entries_[hint_].first == key) {
    it = entries_.begin() + static_cast<std::ptrdiff_t>(hint_);
  } else {
    it = LowerBound(entries_, key);
    // If the key is missing this is where it gets inserted, so the hint fits the new entry too. It
    // can equal the size, hence the bounds check wherever it is used.
    hint_ = static_cast<size_t>(it - entries_.begin());
  }
  if (it != entries_.end() && it->first == key) {
    if (it->second != value) {
      it->second = value;
      dirty_ = true;
    }
    return;
  }
  if (!ValidKey(key)) {
    // Called every frame, a bad key would flood the log.
    if (std::find(bad_keys_.begin(), bad_keys_.end(), key) == bad_keys_.end()) {
      bad_keys_.emplace_back(key);
      Say("prefs: ignoring write of invalid key '" + Printable(key) + "'");
    }
    return;
  }
  // Inserting at the lower bound keeps the list sorted, which the binary search relies on.
  entries_.emplace(it, std::string(key), value);
  dirty_ = true;
}

void PrefStore::Tick(double now_seconds) {
  if (!dirty_ || !sink_) return;
  // A clock that jumps back must not hold saving off until it catches up.
  if (ticked_ && now_seconds >= last_try_ && now_seconds - last_try_ < kFlushInterval) return;
  ticked_ = true;
  // Set before the try and whatever its outcome, so failures wait out the interval too: after a
  // try at 10.0, a call at 10.4 returns and one at 11.0 tries again.
  last_try_ = now_seconds;
  Flush();
}

bool PrefStore::Flush() {
  // Nothing to save counts as success, also without a sink.
  if (!dirty_ || !sink_) return true;
  if (!refusal_.empty()) return false;
  const std::string& name = sink_->Name();
  StoreSink::Saved saved;
  // The damaged text must be kept before Save replaces it. If that fails again, saved carries the
  // failure to the report below and Save is skipped.
  if (aside_pending_) {
    std::string where, why;
    if (sink_->KeepDamaged(damaged_, where, why)) {
      aside_pending_ = false;
      damaged_.clear();
      damaged_.shrink_to_fit();
      if (!where.empty()) Say("prefs: kept the damaged " + name + " as " + where);
    } else {
      saved = {StoreSink::Saved::Kind::kFailed, why};
    }
  }
  if (!aside_pending_) saved = sink_->Save(Serialize(entries_));
  if (saved.kind != StoreSink::Saved::Kind::kSaved) {
    // Only the first failure in a row is logged, as Tick keeps retrying. save_problem_ is
    // refreshed each time, and dirty_ stays set so that the next try still has work.
    if (!saving_fails_) {
      if (saved.kind == StoreSink::Saved::Kind::kNotKept)
        Say("prefs: not saving to " + name + ": " + saved.why + "; playing on, progress is not kept");
      else
        Say("prefs: cannot save progress to " + name + ": " + saved.why + "; playing on without saving");
    }
    saving_fails_ = true;
    save_problem_ = saved.why;
    return false;
  }
  if (saving_fails_) Say("prefs: saving progress to " + name + " works again");
  saving_fails_ = false;
  save_problem_.clear();
  dirty_ = false;
  return true;
}

bool PrefStore::Persistent() const { return sink_ && refusal_.empty(); }

const std::string& PrefStore::Path() const {
  // Static because a reference is returned and must outlive the call.
  static const std::string kNone;
  return sink_ ? sink_->Name() : kNone;
}

std::vector<std::pair<std::string, int>> PrefStore::Entries() const { return entries_; }

}  // namespace ff
