// A pack as one file to share: a zip of its manifest, its pictures and, when
// asked, its study file. The game writes stored (uncompressed) entries with
// CRC-32s of its own, since pictures are JPEG or PNG and gain nothing from
// deflate, and it reads only stored entries, so the web build needs no zlib.
//
// Reading is for a file from anywhere: every name, size and offset is checked
// before a byte is written, entries are written only inside a new temporary
// folder beside the destination, the result is checked as the game checks a
// pack at start-up, and only then is the folder renamed into place. On any
// problem there is one message and nothing is kept.
//
// Refused: names with "..", absolute paths, backslashes, drive letters or
// control characters; symlinks; two entries of one name (in any case);
// encrypted or compressed entries; zip64; more entries, or larger entries or
// totals, than a pack can have (a huge file is refused by its size, unread);
// headers that disagree or run past the file; CRC-32 mismatches.
#pragma once
#include <cstdint>
#include <string>

namespace ff {

class PackArchive {
 public:
  static constexpr uint64_t kLargestArchive = 1ull << 30;  // a 12,000-face pack is ~100 MB
  static constexpr uint64_t kLargestEntry = 32ull << 20;   // the largest picture or manifest read
  static constexpr uint32_t kMostEntries = 65535;          // what a zip without zip64 can count
  static constexpr const char* kStudyFile = "study.txt";

  struct Result {
    enum class Kind {
      kDone,     // written; `folder` is the pack
      kExists,   // a pack is already at the destination: ask, then import with replace
      kRefused,  // the input is not a pack the game can take; `message` says why
      kFailed,   // the input was fine but writing failed (disk full, no permission)
    };
    Kind kind = Kind::kDone;
    std::string message;
    std::string folder;
    bool ok() const { return kind == Kind::kDone; }
  };

  // The zip of a pack folder, as bytes (the page offers them as a download).
  // Empty with `problem` set when the folder is not a playable pack.
  static std::string Zip(const std::string& packFolder, bool withStudy, std::string& problem);
  // Writes the zip of a pack folder to `zipPath`, replacing it atomically.
  static Result Export(const std::string& packFolder, const std::string& zipPath, bool withStudy);
  // Reads a zip and makes it the pack folder `into`; kExists when `into` is
  // there and `replace` is false (nothing is changed then).
  static Result Import(const std::string& zipPath, const std::string& into, bool replace);
};

}  // namespace ff
