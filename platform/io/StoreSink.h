// Where the preference store keeps its text between runs: a file on the
// desktop and in the headless driver, localStorage in a browser. The store
// owns the format, the checks and the pacing of saves; a sink only moves
// whole texts and keeps a damaged one out of the way of later saves.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ff {

class StoreSink {
 public:
  struct Loaded {
    enum class Kind {
      kNothing,  // first run: nothing kept yet
      kText,     // `text` is what was kept
      kDamaged,  // something is kept but cannot be read; `problem` says why
      kRefused,  // the store must not be used by this game at all; `problem` says why
    };
    Kind kind = Kind::kNothing;
    std::string text;
    std::string problem;
  };
  struct Saved {
    enum class Kind {
      kSaved,
      kFailed,   // nothing changed; worth trying again later (full disk, folder missing)
      kNotKept,  // the kept text is not this game's to replace (read-only, another game has it)
    };
    Kind kind = Kind::kSaved;
    std::string why;
  };

  virtual ~StoreSink() = default;
  // Names the store in log lines: a file's path, a storage key.
  virtual const std::string& Name() const = 0;
  // Reads what is kept, at most `max_bytes` plus one byte of it, and claims
  // the store for this game.
  virtual Loaded Load(size_t max_bytes) = 0;
  // Replaces the kept text whole, or leaves the old one as it was.
  virtual Saved Save(std::string_view text) = 0;
  // Moves or copies the damaged text that Load found (`text`, as far as it
  // was read) where saves cannot reach it. True with `where` naming the
  // copy; false with `why` when it is still in the way.
  virtual bool KeepDamaged(std::string_view text, std::string& where, std::string& why) = 0;
};

}  // namespace ff
