// The few named integers the game keeps between runs (koins, hints, unlocked
// levels...). Reads and writes touch memory only; the file is replaced
// atomically at most about once a second from Tick() and once more on exit,
// so a crash or a full disk never costs more than the last second of play.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ff {

class PrefStore {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // In memory only, never touches disk.
  PrefStore();
  // Loads `path` now; a missing file is an empty store, a damaged one is set
  // aside as <path>.bad-<unix-seconds> and the store starts empty. An empty
  // path means in memory only. Without `log`, lines go to stderr.
  explicit PrefStore(std::string path, LogFn log = {});
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();  // flushes

  int ReadInt(std::string_view key, int def) const;
  // Keys are printable ASCII without blanks; anything else is a programming
  // fault, ignored with one log line per key.
  void WriteInt(std::string_view key, int value);

  // Once per frame with wall time that keeps running while the game pauses.
  void Tick(double now_seconds);
  // True when the file holds what memory holds (or there is no file).
  bool Flush();

  bool Persistent() const;
  const std::string& Path() const;
  std::vector<std::pair<std::string, int>> Entries() const;  // sorted by key

  // The per-user data folder's prefs.txt; empty when the system names no home.
  static std::string DefaultPath();

 private:
  using Entry = std::pair<std::string, int>;
  void Load();
  bool SetAside(const std::string& problem);
  void Say(const std::string& line) const;

  std::vector<Entry> entries_;  // sorted by key: few keys, so a flat vector wins
  size_t hint_ = 0;  // the key last written: "koins" goes every frame
  std::string path_;
  LogFn log_;
  bool dirty_ = false;
  bool saving_fails_ = false;  // the failure has been logged once
  bool aside_pending_ = false;  // a damaged file is still in the way
  bool ticked_ = false;
  double last_try_ = 0;
  std::vector<std::string> bad_keys_;  // already logged
};

}  // namespace ff
