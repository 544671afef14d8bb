// One pack's study state where it is kept: the study file in the pack's own
// folder (never in the store of named integers), read back with damage
// detection and replaced whole, atomically, at every change, so a kill at
// any moment leaves the old state or the new one.
//
// A damaged or foreign file is set aside (as the store sets aside its own),
// one log line says why, and study starts fresh; it never stops the game.
// Faces no longer in the pack are dropped on reading.
#pragma once
#include <cstdint>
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
  // Where a study file of the version before is kept once it is carried over.
  static constexpr const char* kOldFile = "study.txt.v1";
  // The largest study file read: 12,000 faces and a hundred reviews each.
  static constexpr size_t kLargest = 64u << 20;
  // The settings in the store of named integers.
  static constexpr const char* kRetentionKey = "Studyretention";  // percent, 70 .. 97
  static constexpr const char* kNewKey = "Studynew";              // new faces a day
  static constexpr const char* kModeKey = "Studyask";             // 0 recognise, 1 recall, 2 mixed

  // What a menu shows of a pack without playing it.
  struct Summary {
    int learned = 0;
    int faces = 0;  // every face of the pack: "learned n of N"
    std::vector<std::pair<std::string, int>> missed;  // name and misses, most first
    int due = 0;       // faces due now
    int dueToday = 0;  // and by the end of the day
    std::string problem;  // why the study file could not be used; empty when it could
  };

  // Reads the study file through `sink` (none: study for this run only);
  // `pack` is every face of the pack.
  // `now` is the calendar's time; `keepOld` is where a study file of the
  // version before is copied before anything replaces it (none: not kept).
  Studybook(std::unique_ptr<StoreSink> sink, const std::vector<std::string>& pack, Log& log, int64_t now = 0,
            std::unique_ptr<StoreSink> keepOld = nullptr);
  ~Studybook();
  Studybook(const Studybook&) = delete;
  Studybook& operator=(const Studybook&) = delete;

  Studydeal& Deal() { return deal_; }
  const Studydeal& Deal() const { return deal_; }
  // Replaces the file with the schedule as it is now; a failure is logged
  // (once until a save succeeds again) and the schedule goes on in memory.
  bool Save();
  Summary Summarize(size_t mostMissed = 10) const;
  Summary Summarize(size_t mostMissed, int64_t now) const;
  // Why the study file could not be used ("" when it could): a newer
  // game's file is left as it is, and study lasts for the run only.
  const std::string& Problem() const { return problem_; }

  // The names of every face in a pack folder's manifest; empty when it has none.
  static std::vector<std::string> PackFaces(const std::string& packFolder);
  // The study file of a pack folder, opened as the engine opens its side
  // files (a plain file, or the page's storage).
  static std::string FileOf(const std::string& packFolder);
  // Whether a pack folder has a study file yet.
  static bool Kept(const std::string& packFolder);
  static std::unique_ptr<Studybook> Open(Engine& engine, const std::string& packFolder);
  // "learned n of N" and the most missed faces of a pack folder.
  static Summary Of(Engine& engine, const std::string& packFolder, size_t mostMissed = 10);

 private:
  void Load(int64_t now, std::unique_ptr<StoreSink> keepOld);

  std::unique_ptr<StoreSink> sink_;
  Log& log_;
  Studydeal deal_;
  int faces_ = 0;
  bool failing_ = false;
  bool readOnly_ = false;  // the file is not this game's to replace
  std::string problem_;
};

}  // namespace ff
