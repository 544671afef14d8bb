// The few named integers the game keeps between runs (koins, hints, unlocked
// levels...). Reads and writes touch memory only; a sink keeps the text, and
// it is saved at most about once a second from Tick() and once more on exit,
// so a crash or a full disk never costs more than the last second of play.
// The text knows its own length (a closing line with the key count), so a
// cut-short store is set aside instead of losing keys unseen.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/StoreSink.h"

namespace ff {

class PrefStore {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // In memory only, never saved.
  PrefStore();
  // Loads from `sink` now. Nothing kept is an empty store; a damaged text is
  // kept aside by the sink and the store starts empty. Without `log`, lines
  // go to stderr.
  explicit PrefStore(std::unique_ptr<StoreSink> sink, LogFn log = {});
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();  // flushes

  int ReadInt(std::string_view key, int def) const;
  // Keys are printable ASCII without blanks; anything else is a programming
  // fault, ignored with one log line per key.
  void WriteInt(std::string_view key, int value);

  // Once per frame with wall time that keeps running while the game pauses.
  void Tick(double now_seconds);
  // True when the sink holds what memory holds (or there is no sink).
  bool Flush();

  bool Persistent() const;
  // Non-empty when the sink refused the store to this game (another game
  // holds it, it is a FIFO or a device): the line that said so. Such a store
  // is never saved; front ends stop with this line instead of playing.
  const std::string& Refusal() const { return refusal_; }
  // Why the last save did not happen ("it is read-only", a system error),
  // or empty while saving works: for a notice on screen.
  const std::string& SaveProblem() const { return save_problem_; }
  const std::string& Path() const;
  std::vector<std::pair<std::string, int>> Entries() const;  // sorted by key

 private:
  using Entry = std::pair<std::string, int>;
  void Load();
  void SetAside(const std::string& problem);
  void Say(const std::string& line) const;

  std::vector<Entry> entries_;  // sorted by key: few keys, so a flat vector wins
  size_t hint_ = 0;  // the key last written: "koins" goes every frame
  std::unique_ptr<StoreSink> sink_;
  LogFn log_;
  std::string refusal_;
  std::string save_problem_;
  std::string damaged_;  // the damaged text while it is still in the way of saves
  bool dirty_ = false;
  bool saving_fails_ = false;  // the failure has been logged once
  bool aside_pending_ = false;  // a damaged text is still in the way
  bool ticked_ = false;
  double last_try_ = 0;
  std::vector<std::string> bad_keys_;  // already logged
};

}  // namespace ff
