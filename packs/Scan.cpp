/*
 * Turns a photo folder into lists of named photos and a list of problems, going by file names
 * alone and opening no picture. Listing names each accepted file after itself; the photos are then
 * counted, names.csv puts its names over those, and the names that result are checked. The steps
 * share one Source and add to its problems instead of stopping, each with an order number to sort
 * by. The csv has to be applied before the check, or names it corrects would still be reported.
 */
#include "packs/Scan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "packs/Image.h"
#include "packs/Names.h"
#include "packs/NamesCsv.h"

namespace ff::pack {

namespace fs = std::filesystem;

namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsPhotoFile(const fs::path& p) {
  std::string ext = LowerAscii(p.extension().string());
  return ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif" || ext == ".png";
}

// Files that systems drop into any folder; nobody means them as photos.
bool IsClutter(const std::string& file) {
  // Clutter is passed over without a problem, unlike other files that are not photos. names.csv is
  // among it because ApplyCsv reads it separately.
  std::string f = LowerAscii(file);
  return f.empty() || f[0] == '.' || f == "thumbs.db" || f == "desktop.ini" || f == "names.csv";
}

// names.csv is a short list: a FIFO or a device in its place would block or
// never end, and anything this big is not a list of names.
constexpr uintmax_t kLargestCsv = 4u << 20;

// stem() takes off only the last extension, so "J. R. Doe.jpg" is named "J. R. Doe". The name is
// composed so that the same letters compare equal however a system stored them.
Photo MakePhoto(const fs::path& path, const std::string& rel, int order) {
  Photo p;
  p.rel = rel;
  p.path = path;
  p.name = Nfc(TrimName(path.stem().string()));
  p.order = order;
  return p;
}

// Takes the files directly inside one category folder; a folder deeper down is reported, not
// entered. A missing folder returns quietly, since the counts tell the user about it.
void ListFolder(const fs::path& src, const std::string& gender, int order, std::vector<Photo>& out,
                std::vector<Problem>& problems) {
  fs::path dir = src / gender;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::directory_entry> entries;
  // A failed increment ends the loop with ec set, so the entries read before it are kept and the
  // failure is reported just below.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) problems.push_back({true, kOrderFolders, gender + "/", "the folder cannot be read (" + ec.message() + ")"});
  // Directory order is not specified; sorting makes the order numbers, and so the report, come out
  // alike on each run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  for (const auto& e : entries) {
    std::string file = e.path().filename().string();
    std::string rel = gender + "/" + file;
    if (IsClutter(file)) continue;
    std::error_code dec;
    if (e.is_directory(dec)) {
      // out.size() is the index the next accepted photo will get, so the warning sorts beside it:
      // after two photos in male/ a skipped file gets 2,000,002, as does the third photo.
      problems.push_back({false, order + static_cast<int>(out.size()), rel, "skipped: a folder, not a photo"});
      continue;
    }
    if (!IsPhotoFile(e.path())) {
      problems.push_back({false, order + static_cast<int>(out.size()), rel,
                          "skipped: not a .jpg, .jpeg or .png file"});
      continue;
    }
    out.push_back(MakePhoto(e.path(), rel, order + static_cast<int>(out.size())));
  }
}

// A pack that is not split takes every photo under SRC, in folders or not;
// the folders only help whoever keeps the photos.
void ListEverything(const fs::path& src, std::vector<Photo>& out, std::vector<Problem>& problems) {
  std::error_code ec;
  std::vector<std::pair<std::string, fs::path>> files;
  fs::recursive_directory_iterator it(src, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    std::error_code dec;
    bool dir = it->is_directory(dec);
    if (IsClutter(file) || (it.depth() == 0 && LowerAscii(file) == "title.txt")) {
      // Without this the walk would still go down into a hidden folder, as continue skips only the
      // entry itself.
      if (dir) it.disable_recursion_pending();
      continue;
    }
    if (dir) continue;
    std::string rel = it->path().lexically_relative(src).generic_string();
    if (!IsPhotoFile(it->path())) {
      problems.push_back({false, kOrderEveryone, rel, "skipped: not a .jpg, .jpeg or .png file"});
      continue;
    }
    files.emplace_back(rel, it->path());
  }
  if (ec) problems.push_back({true, kOrderFolders, src.filename().string() + "/", "the folder cannot be read (" + ec.message() + ")"});
  // Order numbers come from the place in the sorted list, so photos are made only after the whole
  // walk; the skip warnings above, found before that, take the base number.
  std::sort(files.begin(), files.end());
  for (auto& [rel, path] : files) out.push_back(MakePhoto(path, rel, kOrderEveryone + static_cast<int>(out.size())));
}

void ApplyCsv(const fs::path& src, Source& s) {
  fs::path file = src / "names.csv";
  std::error_code ec;
  // exists() follows links and says no to a dangling one; the second test passes such a names.csv
  // on to ReadSmallFile instead of treating it as absent.
  if (!fs::exists(file, ec) && !fs::is_symlink(file, ec)) return;
  std::string text;
  if (std::string why = ReadSmallFile(file, kLargestCsv, text); !why.empty()) {
    s.problems.push_back({true, kOrderCsv, "names.csv", why});
    return;
  }
  NamesCsv csv = ParseNamesCsv(text);
  auto where = [](int line) { return "names.csv line " + std::to_string(line); };
  for (const CsvProblem& p : csv.problems) s.problems.push_back({true, kOrderCsv + p.line, where(p.line), p.what});

  // The pointers reach into the lists of s, so no list may grow while rows are applied. A path is
  // one photo; a bare file name may stand for several.
  std::map<std::string, Photo*> byRel;
  std::map<std::string, std::vector<Photo*>> byFile;
  for (auto* list : {&s.male, &s.female, &s.everyone})
    for (Photo& p : *list) {
      // A Mac writes file names decomposed, a spreadsheet composed.
      byRel[Nfc(p.rel)] = &p;
      byFile[Nfc(p.path.filename().string())].push_back(&p);
    }
  const std::string inFolders = s.split ? "in male/ or female/" : "in the photo folder";
  for (const CsvName& row : csv.rows) {
    std::string f = Nfc(row.file);
    // Spellings of one path are brought together: ".\male\Jane.jpg" becomes "male/Jane.jpg".
    std::replace(f.begin(), f.end(), '\\', '/');
    if (f.rfind("./", 0) == 0) f = f.substr(2);
    Photo* target = nullptr;
    if (f.find('/') != std::string::npos) {
      auto it = byRel.find(f);
      if (it != byRel.end()) target = it->second;
    } else {
      auto it = byFile.find(f);
      if (it != byFile.end() && it->second.size() > 1) {
        std::string these = it->second[0]->rel + " or " + it->second[1]->rel;
        s.problems.push_back({true, kOrderCsv + row.line, where(row.line),
                              "\"" + f + "\" is in more than one folder; write the folder too: " + these});
        continue;
      }
      if (it != byFile.end()) target = it->second.front();
    }
    if (!target) {
      s.problems.push_back({true, kOrderCsv + row.line, where(row.line),
                            "no photo \"" + row.file + "\" " + inFolders + " (the file name must match exactly)"});
      continue;
    }
    // The first row for a photo wins and later ones change nothing; csvLine doubles as the mark
    // that it is taken.
    if (target->csvLine) {
      s.problems.push_back({true, kOrderCsv + row.line, where(row.line),
                            target->rel + " is already named on line " + std::to_string(target->csvLine)});
      continue;
    }
    target->csvLine = row.line;
    target->name = Nfc(TrimName(row.name));
  }
}

// Each map remembers the first photo under a name, so a later one can point back to it. An exact
// double is not also reported as a lookalike, and a name with a problem of its own enters neither
// map.
void CheckNames(Source& s) {
  std::map<std::string, const Photo*> exact, lookalike;
  for (auto* list : {&s.male, &s.female, &s.everyone})
    for (const Photo& p : *list) {
      std::string from = p.csvLine ? " (names.csv line " + std::to_string(p.csvLine) + ")" : "";
      std::string problem = NameProblem(p.name);
      if (!problem.empty()) {
        s.problems.push_back({true, p.order, p.rel, problem + from});
        continue;
      }
      auto [it, fresh] = exact.emplace(p.name, &p);
      if (!fresh) {
        s.problems.push_back({true, p.order, p.rel,
                              "two photos are named \"" + p.name + "\"" + from + ": this one and " + it->second->rel});
        continue;
      }
      auto [lk, freshKey] = lookalike.emplace(LookalikeKey(p.name), &p);
      if (!freshKey)
        s.problems.push_back({false, p.order, p.rel,
                              "\"" + p.name + "\" differs from \"" + lk->second->name + "\" (" + lk->second->rel +
                                  ") only in case, spacing or letter forms; players cannot tell them apart"});
    }
}

// What the game will offer, said before the pack is made: too few faces in
// all is an error, a category or a tier that cannot be filled a warning.
void CheckCounts(const fs::path& src, Source& s) {
  int have = static_cast<int>(s.Count());
  if (have < kFacesNeeded) {
    std::string where = s.split ? "male/ and female/" : src.filename().string() + "/";
    s.problems.push_back({true, kOrderFolders, where,
                          "has " + std::to_string(have) + (have == 1 ? " photo" : " photos") + "; a pack needs at least " +
                              std::to_string(kFacesNeeded) + " faces (" + std::to_string(kFacesNeeded - have) +
                              " missing): four for a board and two more names for six options"});
    return;
  }
  if (!s.split) return;
  for (int g = 0; g < 2; ++g) {
    const auto& list = g == 0 ? s.male : s.female;
    std::string folder = g == 0 ? "male/" : "female/", people = g == 0 ? "men" : "women";
    int n = static_cast<int>(list.size());
    // Stays empty, with no warning, from six photos up. Five men and one woman pass the count for
    // the whole pack; the men are then offered up to five names, and the women's category not at
    // all.
    std::string what;
    if (!fs::is_directory(src / folder.substr(0, folder.size() - 1)))
      what = "no such folder, so the pack has no " + std::string(g == 0 ? "men's" : "women's") +
             " category (everyone plays the other folder)";
    else if (n < kBoardPhotos)
      what = "has " + std::to_string(n) + " photos; the " + std::string(g == 0 ? "men's" : "women's") +
             " category needs " + std::to_string(kBoardPhotos) +
             " for a board, so it is not offered (they still play in everyone)";
    else if (n < kFacesNeeded)
      what = "has " + std::to_string(n) + " photos; " + std::to_string(n + 1) + " names or more need as many " + people +
             ", so only the tiers up to " + std::to_string(n) + " names are offered for " + people;
    if (!what.empty()) s.problems.push_back({false, kOrderFolders + g, folder, what});
  }
}

}  // namespace

Source ScanSource(const fs::path& src) {
  Source s;
  std::error_code ec;
  // Either folder is enough to split the pack; photos lying beside the two folders are then not
  // listed.
  s.split = fs::is_directory(src / "male", ec) || fs::is_directory(src / "female", ec);
  if (s.split) {
    ListFolder(src, "male", kOrderMale, s.male, s.problems);
    ListFolder(src, "female", kOrderFemale, s.female, s.problems);
  } else {
    ListEverything(src, s.everyone, s.problems);
  }
  CheckCounts(src, s);
  ApplyCsv(src, s);
  CheckNames(s);
  return s;
}

}  // namespace ff::pack
