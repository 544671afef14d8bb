// Reading the photo folder: which files are people, what each is called, and
// every problem with those names, gathered rather than stopped at.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ff::pack {

// The category codes are pool sizes: the game deals from the first 121 men
// and the first 119 women.
inline constexpr int kMaleNeeded = 121;
inline constexpr int kFemaleNeeded = 119;

struct Problem {
  bool error = true;  // else a warning, which does not stop the build
  int order = 0;      // problems are reported sorted by this, then as found
  std::string where;  // the file it is about, as the user knows it: "male/x.jpg"
  std::string what;
};

struct Photo {
  std::string rel;   // "male/Jane Doe.jpg"
  std::filesystem::path path;
  std::string name;  // trimmed
  int csvLine = 0;   // the names.csv record that named it, 0 if none
  int order = 0;     // for Problem::order
};

struct Source {
  std::vector<Photo> male, female;  // each sorted by file name
  std::vector<Problem> problems;
};

// Lists SRC/male and SRC/female, applies SRC/names.csv and checks the names:
// counts, emptiness, encoding, control characters, length, duplicates and
// lookalikes. Decoding the pictures is left to the caller.
Source ScanSource(const std::filesystem::path& src);

// Lowest orders, for problems found before any photo is looked at.
inline constexpr int kOrderOutput = 0;
inline constexpr int kOrderCsv = 1;             // + line number
inline constexpr int kOrderFolders = 1'000'000;  // + 0 male, 1 female
inline constexpr int kOrderMale = 2'000'000;     // + index
inline constexpr int kOrderFemale = 3'000'000;   // + index

}  // namespace ff::pack
