// Fuzzes the pack archive reader: any bytes offered as a shared pack must be
// imported or refused with a message, never crash, hang, leak, or leave a
// file behind (inside the shelf or outside it), and the import in steps must
// come to the same end as the import at once.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "packs/PackArchive.h"
#include "testkit/LateZipSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const std::string dir = [] {
    char t[] = "/tmp/fuzzzip-XXXXXX";
    return std::string(mkdtemp(t));
  }();
  const std::string zip = dir + "/in.zip", shelf = dir + "/shelf";
  std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ff::PackArchive::Result r = ff::PackArchive::Import(zip, shelf + "/pack", false);
  std::error_code ec;
  // Only an import that succeeded leaves anything, and only its pack.
  if (!r.ok())
    for (const auto& e : fs::directory_iterator(shelf, ec)) {
      (void)e;
      std::abort();
    }
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename() != "in.zip" && e.path().filename() != "shelf") std::abort();
  fs::remove_all(shelf, ec);
  // The same import in the smallest steps a frame could take, reading the
  // zip as the page does (small slices, each answered a step late), ends the
  // same way, with the same words.
  ff::PackArchive::Importer job(zip, shelf + "/pack", false, ff::NativeInflater(),
                                std::make_unique<ff::testkit::LateZipSource>(zip, 512));
  while (job.Step(4096)) {
  }
  if (job.Outcome().kind != r.kind || job.Outcome().message != r.message) std::abort();
  fs::remove_all(shelf, ec);
  return 0;
}
