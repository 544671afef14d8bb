// The whole build: check everything, report every problem at once, and only
// then write the pack, so a failed run leaves nothing behind.
#pragma once
#include <filesystem>
#include <ostream>

namespace ff::pack {

// The board draws each quarter at this size; the manifest says so too.
inline constexpr int kQuarterW = 336;
inline constexpr int kQuarterH = 264;

struct Options {
  std::filesystem::path src, out;
  bool progress = false;  // "\rchecking 12/240" lines on the report stream
  int threads = 0;        // 0: one per core
};

// Exit codes of fourfaces-pack.
inline constexpr int kOk = 0;
inline constexpr int kProblems = 1;    // the photos or the folders are not right
inline constexpr int kWriteFailed = 3;

// Problems and warnings go to `report`, one line each naming the file.
int BuildPack(const Options& options, std::ostream& report);

}  // namespace ff::pack
