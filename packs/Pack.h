// The whole build as fourfaces-pack runs it: check everything and report
// every problem at once; each picture is written to a temporary folder as it
// is made, and the pack is moved into place only when all is well, so a
// failed run leaves nothing. The steps are PackBuild's; this runs them with
// the native decoders on every core.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>

#include "packs/PackBuild.h"

namespace ff::pack {

struct Options {
  std::filesystem::path src, out;
  bool progress = false;  // "\rchecking 12/240" lines on the report stream
  int threads = 0;        // 0: one per core
  bool png = false;       // lossless 8-bit PNG instead of JPEG: for flat drawn art, where it is smaller
  bool keepSources = false;  // each photo kept in the pack too, to frame its face again (the game's builds)
  // Photos made so far of all that are made, from the building thread while
  // the pictures are made (about 20 times a second), and once at the end.
  std::function<void(size_t done, size_t total)> onProgress;
};

// Problems and warnings go to `report`, one line each naming the file.
int BuildPack(const Options& options, std::ostream& report);

}  // namespace ff::pack
