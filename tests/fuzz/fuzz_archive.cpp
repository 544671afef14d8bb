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
  // Only an import that succeeded leaves anything, and only its pack; one
  // of photos leaves only its one folder in the destination, of the photos
  // it counts (and perhaps their names.csv), each a plain file.
  using Kind = ff::PackArchive::Result::Kind;
  if (r.kind == Kind::kPhotos) {
    if (fs::path(r.folder).parent_path() != fs::path(shelf + "/pack") || r.photos == 0) std::abort();
    for (const auto& e : fs::directory_iterator(shelf, ec))
      if (e.path().filename() != "pack") std::abort();
    for (const auto& e : fs::directory_iterator(shelf + "/pack", ec))
      if (e.path() != fs::path(r.folder)) std::abort();
    size_t files = 0, names = 0;
    for (const auto& e : fs::directory_iterator(r.folder, ec)) {
      if (!e.is_regular_file(ec)) std::abort();
      (e.path().filename() == "names.csv" ? names : files)++;
    }
    if (files != r.photos || names > 1) std::abort();
  } else if (!r.ok()) {
    for (const auto& e : fs::directory_iterator(shelf, ec)) {
      (void)e;
      std::abort();
    }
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
