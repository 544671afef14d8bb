#include "platform/PrefStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace ff {
namespace {

constexpr std::string_view kHeader = "fourfaces-prefs 1";
constexpr double kFlushInterval = 1.0;
// Real files hold a few dozen lines; anything this big is not ours.
constexpr size_t kMaxFileBytes = 1 << 20;

// A blank separates key from value and a line end closes the entry, so neither may be in a key:
// "sound on" fails at its blank.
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
  // Where one key begins the other, the shorter comes first: "ab" before "abc". Parse's sort and
  // LowerBound must share this order, or lookups would miss keys.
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

std::string ErrorText(int err) { return std::strerror(err); }

struct Damage {
  int line = 0;  // 0: the file as a whole
  std::string what;
};

std::optional<Damage> Parse(std::string_view text, std::vector<std::pair<std::string, int>>& out) {
  if (text.empty()) return Damage{0, "empty file"};
  struct Row {
    std::string_view key;
    int value;
    int line;
  };
  std::vector<Row> rows;
  int line = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++line;
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos)
      return Damage{line, "line cut short '" + Printable(text.substr(pos)) + "'"};
    std::string_view l = text.substr(pos, nl - pos);
    pos = nl + 1;
    for (unsigned char c : l) {
      if (c < 0x20 || c > 0x7e) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", c);
        return Damage{line, std::string("stray byte ") + hex};
      }
    }
    if (line == 1) {
      if (l != kHeader) return Damage{1, "bad header '" + Printable(l) + "'"};
      continue;
    }
    size_t sp = l.find(' ');
    if (sp == 0 || sp == std::string_view::npos || sp + 1 == l.size() ||
        l.find(' ', sp + 1) != std::string_view::npos)
      return Damage{line, "bad line '" + Printable(l) + "'"};
    std::string_view v = l.substr(sp + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec == std::errc::result_out_of_range)
      return Damage{line, "value out of range '" + Printable(v) + "'"};
    if (ec != std::errc{} || end != v.data() + v.size())
      return Damage{line, "bad value '" + Printable(v) + "'"};
    rows.push_back({l.substr(0, sp), value, line});
  }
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

std::string Serialize(const std::vector<std::pair<std::string, int>>& entries) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : entries) {
    char num[16];
    auto res = std::to_chars(num, num + sizeof num, value);
    text += key;
    text += ' ';
    text.append(num, res.ptr);
    text += '\n';
  }
  return text;
}

// Returns errno, 0 on success. Reads at most one byte past kMaxFileBytes.
int ReadFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[4096];
  int err = 0;
  while (out.size() <= kMaxFileBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return err;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int MakeFolders(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int SyncFile(int fd) {
#ifdef __APPLE__
  // Plain fsync on macOS stops at the drive's cache.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Makes the rename itself survive a power cut. The new file is already in
// place, so folders that cannot be opened or synced are not save failures.
int SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return (err == EINVAL || err == ENOTSUP) ? 0 : err;
}

// Readers see the old file or the new one, never a part of either.
int ReplaceFile(const std::string& path, std::string_view data) {
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  int fd = ::open(tmp.c_str(), flags, 0644);
  if (fd < 0 && errno == ENOENT) {
    if (int err = MakeFolders(FolderOf(path))) return err;
    fd = ::open(tmp.c_str(), flags, 0644);
  }
  if (fd < 0) return errno;
  int err = WriteAll(fd, data);
  if (!err) err = SyncFile(fd);
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return err;
  }
  return SyncFolder(FolderOf(path));
}

// Renames a damaged file out of the way without ever replacing an older one.
int MoveAside(const std::string& path, std::string& aside) {
  const std::string base = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = base;
  struct stat st;
  for (int n = 1; ::lstat(name.c_str(), &st) == 0; ++n) name = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), name.c_str()) != 0) return errno;
  aside = name;
  return 0;
}

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
  if (!path_.empty()) Load();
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
  std::string text;
  int err = ReadFile(path_, text);
  if (err == ENOENT || err == ENOTDIR) return;  // first run, or the folder is not made yet
  std::optional<Damage> damage;
  if (err) {
    damage = Damage{0, "cannot read it: " + ErrorText(err)};
  } else if (text.size() > kMaxFileBytes) {
    damage = Damage{0, "larger than " + std::to_string(kMaxFileBytes) + " bytes"};
  } else {
    damage = Parse(text, entries_);
  }
  if (!damage) return;
  entries_.clear();
  std::string where = path_;
  if (damage->line) where += " line " + std::to_string(damage->line);
  SetAside(where + ": " + damage->what);
}

bool PrefStore::SetAside(const std::string& problem) {
  std::string aside;
  if (int err = MoveAside(path_, aside)) {
    // Saving over it would destroy the player's progress for good; Flush
    // keeps trying to move it first.
    aside_pending_ = true;
    Say("prefs: " + problem + "; cannot set it aside (" + ErrorText(err) +
        "); starting from defaults without saving over it");
    return false;
  }
  aside_pending_ = false;
  Say("prefs: " + problem + "; kept as " + aside + "; starting from defaults");
  return true;
}

int PrefStore::ReadInt(std::string_view key, int def) const {
  // hint_ is where WriteInt last searched, so reading back the key just written skips the search.
  // It may lie at the end or on another key, hence both tests.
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
    hint_ = static_cast<size_t>(it - entries_.begin());
  }
  if (it != entries_.end() && it->first == key) {
    // Writing the value already held leaves the store clean, so repeating it causes no saves.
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
  // `it` is the lower bound, so inserting here keeps the order the searches need, and hint_
  // already points at the new entry.
  entries_.emplace(it, std::string(key), value);
  dirty_ = true;
}

void PrefStore::Tick(double now_seconds) {
  if (!dirty_ || path_.empty()) return;
  // A clock that jumps back must not hold saving off until it catches up.
  if (ticked_ && now_seconds >= last_try_ && now_seconds - last_try_ < kFlushInterval) return;
  ticked_ = true;
  last_try_ = now_seconds;
  Flush();
}

bool PrefStore::Flush() {
  if (!dirty_ || path_.empty()) return true;
  int err = 0;
  if (aside_pending_) {
    std::string aside;
    err = MoveAside(path_, aside);
    if (err == ENOENT) err = 0;  // someone else moved it
    if (!err) {
      aside_pending_ = false;
      if (!aside.empty()) Say("prefs: kept the damaged " + path_ + " as " + aside);
    }
  }
  if (!err) err = ReplaceFile(path_, Serialize(entries_));
  if (err) {
    if (!saving_fails_)
      Say("prefs: cannot save progress to " + path_ + ": " + ErrorText(err) + "; playing on without saving");
    saving_fails_ = true;
    return false;
  }
  if (saving_fails_) Say("prefs: saving progress to " + path_ + " works again");
  saving_fails_ = false;
  dirty_ = false;
  return true;
}

bool PrefStore::Persistent() const { return !path_.empty(); }

const std::string& PrefStore::Path() const { return path_; }

// A copy in key order, so later writes do not disturb what the caller holds.
std::vector<std::pair<std::string, int>> PrefStore::Entries() const { return entries_; }

std::string PrefStore::DefaultPath() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    home = pw->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
#ifdef __APPLE__
  if (home.empty()) return {};
  return home + "/Library/Application Support/FourFaces/prefs.txt";
#else
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
    std::string data = x;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    return data + "/fourfaces/prefs.txt";
  }
  if (home.empty()) return {};
  return home + "/.local/share/fourfaces/prefs.txt";
#endif
}

}  // namespace ff
