// Reading the photo folder: which files are people, what each is called, and
// every problem with those names, gathered rather than stopped at.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/formats/PackManifest.h"

namespace ff::pack {

// A board shows four photos and its hardest tier six names, so a pack needs
// six faces; a category with fewer than four (or six) photos is not offered
// (or not at six options) in the game, which the scan warns about.
inline constexpr int kFacesNeeded = static_cast<int>(manifest::kFacesNeeded);
inline constexpr int kBoardPhotos = 4;

struct Problem {
  bool error = true;  // else a warning, which does not stop the build
  int order = 0;      // problems are reported sorted by this, then as found
  std::string where;  // the file it is about, as the user knows it: "male/x.jpg"
  std::string what;
};

struct Photo {
  std::string rel;   // "male/Jane Doe.jpg", or "Jane Doe.jpg" in a pack that is not split
  std::filesystem::path path;
  std::string name;  // trimmed
  int csvLine = 0;   // the names.csv record that named it, 0 if none
  int order = 0;     // for Problem::order
};

// SRC with a male/ or a female/ folder is split into those two categories;
// any other SRC is one group, "everyone": its photos and those of any
// folders inside it.
struct Source {
  bool split = true;
  std::vector<Photo> male, female;  // a split pack, each sorted by file name
  std::vector<Photo> everyone;      // a pack that is not split, sorted by path
  std::vector<Problem> problems;
  size_t Count() const { return male.size() + female.size() + everyone.size(); }
};

// Lists the photos, applies SRC/names.csv and checks the names: counts,
// emptiness, encoding, control characters, length, duplicates and
// lookalikes. Decoding the pictures is left to the caller.
Source ScanSource(const std::filesystem::path& src);

// Lowest orders, for problems found before any photo is looked at.
inline constexpr int kOrderOutput = 0;
inline constexpr int kOrderCsv = 1;             // + line number
inline constexpr int kOrderFolders = 1'000'000;  // + 0 male, 1 female
inline constexpr int kOrderMale = 2'000'000;     // + index
inline constexpr int kOrderEveryone = 2'000'000;  // + index (never with male)
inline constexpr int kOrderFemale = 3'000'000;   // + index

}  // namespace ff::pack
