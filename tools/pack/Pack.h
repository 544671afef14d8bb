// The whole build: check everything and report every problem at once; each
// picture is written to a temporary folder as it is made, and the pack is
// moved into place only when all is well, so a failed run leaves nothing.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>

namespace ff::pack {

// The board draws each quarter at this size; the manifest says so too.
inline constexpr int kQuarterW = 336;
inline constexpr int kQuarterH = 264;

// The pack's line in the menu is 600 px of 30 px bold text.
inline constexpr int kMaxTitleChars = 32;

struct Options {
  std::filesystem::path src, out;
  bool progress = false;  // "\rchecking 12/240" lines on the report stream
  int threads = 0;        // 0: one per core
  bool png = false;       // lossless 8-bit PNG instead of JPEG: for flat drawn art, where it is smaller
  // Photos made so far of all that are made, from the building thread while
  // the pictures are made (about 20 times a second), and once at the end.
  std::function<void(size_t done, size_t total)> onProgress;
};

// Exit codes of fourfaces-pack.
inline constexpr int kOk = 0;
inline constexpr int kProblems = 1;    // the photos or the folders are not right
inline constexpr int kWriteFailed = 3;

// Problems and warnings go to `report`, one line each naming the file.
int BuildPack(const Options& options, std::ostream& report);

}  // namespace ff::pack
