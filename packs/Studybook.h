// One pack's study state where it is kept: the study file in the pack's own
// folder (never in the store of named integers), read back with damage
// detection and replaced whole, atomically, at every change, so a kill at
// any moment leaves the old state or the new one.
//
// A damaged or foreign file is set aside (as the store sets aside its own),
// one log line says why, and study starts fresh; it never stops the game.
// Faces no longer in the pack are dropped on reading.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "packs/Studydeal.h"

namespace ff {

class Engine;
class Log;
class StoreSink;

class Studybook {
 public:
  static constexpr const char* kFile = "study.txt";
  // The largest study file read; a pack of 12,000 faces writes under 1 MB.
  static constexpr size_t kLargest = 8u << 20;

  // What a menu shows of a pack without playing it.
  struct Summary {
    int learned = 0;
    int faces = 0;  // every face of the pack: "learned n of N"
    std::vector<std::pair<std::string, int>> missed;  // name and misses, most first
  };

  // Reads the study file through `sink` (none: study for this run only);
  // `pack` is every face of the pack.
  Studybook(std::unique_ptr<StoreSink> sink, const std::vector<std::string>& pack, Log& log);
  ~Studybook();
  Studybook(const Studybook&) = delete;
  Studybook& operator=(const Studybook&) = delete;

  Studydeal& Deal() { return deal_; }
  const Studydeal& Deal() const { return deal_; }
  // Replaces the file with the schedule as it is now; a failure is logged
  // (once until a save succeeds again) and the schedule goes on in memory.
  bool Save();
  Summary Summarize(size_t mostMissed = 10) const;

  // The names of every face in a pack folder's manifest; empty when it has none.
  static std::vector<std::string> PackFaces(const std::string& packFolder);
  // The study file of a pack folder, opened as the engine opens its side
  // files (a plain file, or the page's storage).
  static std::string FileOf(const std::string& packFolder);
  static std::unique_ptr<Studybook> Open(Engine& engine, const std::string& packFolder);
  // "learned n of N" and the most missed faces of a pack folder.
  static Summary Of(Engine& engine, const std::string& packFolder, size_t mostMissed = 10);

 private:
  void Load();

  std::unique_ptr<StoreSink> sink_;
  Log& log_;
  Studydeal deal_;
  int faces_ = 0;
  bool failing_ = false;
};

}  // namespace ff
