/*
 * Turns SRC/male and SRC/female into two sorted photo lists and settles the name of each photo. A
 * name starts as the file name without its extension, a row of names.csv may replace it, and the
 * result is then checked for validity and for clashes across both lists. The steps share one
 * Source: each appends to its problems and carries on, so a bad entry doesn't hide later ones.
 * Order matters, since the CSV step needs the finished lists and the name checks need the final
 * names.
 */
#include "tools/pack/Scan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/pack/Image.h"
#include "tools/pack/Names.h"
#include "tools/pack/NamesCsv.h"

namespace ff::pack {

namespace fs = std::filesystem;

namespace {

// Changes A to Z alone, so the bytes of UTF-8 letters pass through untouched whatever the locale.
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
  std::string f = LowerAscii(file);
  return f.empty() || f[0] == '.' || f == "thumbs.db" || f == "desktop.ini" || f == "names.csv";
}

// names.csv is a short list: a FIFO or a device in its place would block or
// never end, and anything this big is not a list of names.
constexpr uintmax_t kLargestCsv = 4u << 20;

// Expects `out` to be empty at the start, because its size serves as the photo index in the sort
// order. A skipped entry takes the number of the next photo: a folder met after five women gets
// 3,000,005, and so does the sixth woman.
void ListFolder(const fs::path& src, const std::string& gender, int order, std::vector<Photo>& out,
                std::vector<Problem>& problems) {
  fs::path dir = src / gender;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    problems.push_back({true, kOrderFolders + (gender == "male" ? 0 : 1), gender + "/",
                        "the folder is missing; put the photos of " +
                            std::string(gender == "male" ? "men" : "women") + " in " + dir.string() +
                            " (the game needs at least " +
                            std::to_string(gender == "male" ? kMaleNeeded : kFemaleNeeded) + ")"});
    return;
  }
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  // A read that fails part way is reported, but the entries gathered before it are still listed
  // and checked.
  if (ec) problems.push_back({true, kOrderFolders, gender + "/", "the folder cannot be read (" + ec.message() + ")"});
  // Directory iteration has no guaranteed order; sorting by file name keeps photo indexes the same
  // from run to run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  for (const auto& e : entries) {
    std::string file = e.path().filename().string();
    std::string rel = gender + "/" + file;
    if (IsClutter(file)) continue;
    std::error_code dec;
    if (e.is_directory(dec)) {
      problems.push_back({false, order + static_cast<int>(out.size()), rel, "skipped: a folder, not a photo"});
      continue;
    }
    if (!IsPhotoFile(e.path())) {
      problems.push_back({false, order + static_cast<int>(out.size()), rel,
                          "skipped: not a .jpg, .jpeg or .png file"});
      continue;
    }
    Photo p;
    p.rel = rel;
    p.path = e.path();
    // stem() drops just the last extension, so "J. R. Smith.jpg" gives "J. R. Smith".
    p.name = Nfc(TrimName(e.path().stem().string()));
    p.order = order + static_cast<int>(out.size());
    out.push_back(std::move(p));
  }
}

void ApplyCsv(const fs::path& src, Source& s) {
  fs::path file = src / "names.csv";
  std::error_code ec;
  // exists() follows links and is false for a dangling one; the second test keeps such a link from
  // passing as no names.csv at all.
  if (!fs::exists(file, ec) && !fs::is_symlink(file, ec)) return;
  std::string text;
  if (std::string why = ReadSmallFile(file, kLargestCsv, text); !why.empty()) {
    s.problems.push_back({true, kOrderCsv, "names.csv", why});
    return;
  }
  NamesCsv csv = ParseNamesCsv(text);
  auto where = [](int line) { return "names.csv line " + std::to_string(line); };
  for (const CsvProblem& p : csv.problems) s.problems.push_back({true, kOrderCsv + p.line, where(p.line), p.what});

  // Both maps point into s.male and s.female, so neither list may grow or be reordered while they
  // are in use.
  std::map<std::string, Photo*> byRel;
  std::map<std::string, std::vector<Photo*>> byFile;
  for (auto* list : {&s.male, &s.female})
    for (Photo& p : *list) {
      // A Mac writes file names decomposed, a spreadsheet composed.
      byRel[Nfc(p.rel)] = &p;
      byFile[Nfc(p.rel.substr(p.rel.find('/') + 1))].push_back(&p);
    }
  for (const CsvName& row : csv.rows) {
    std::string f = Nfc(row.file);
    std::replace(f.begin(), f.end(), '\\', '/');
    // Comes after the backslash swap, so ".\male\x.jpg" becomes "./male/x.jpg" and then
    // "male/x.jpg".
    if (f.rfind("./", 0) == 0) f = f.substr(2);
    Photo* target = nullptr;
    if (f.find('/') != std::string::npos) {
      auto it = byRel.find(f);
      if (it != byRel.end()) target = it->second;
    } else {
      auto it = byFile.find(f);
      if (it != byFile.end() && it->second.size() > 1) {
        s.problems.push_back({true, kOrderCsv + row.line, where(row.line),
                              "\"" + f + "\" is in both male/ and female/; write male/" + f + " or female/" + f});
        continue;
      }
      if (it != byFile.end()) target = it->second.front();
    }
    if (!target) {
      s.problems.push_back({true, kOrderCsv + row.line, where(row.line),
                            "no photo \"" + row.file + "\" in male/ or female/ (the file name must match exactly)"});
      continue;
    }
    // A nonzero csvLine marks a photo as already named: the first row wins and later ones are
    // errors.
    if (target->csvLine) {
      s.problems.push_back({true, kOrderCsv + row.line, where(row.line),
                            target->rel + " is already named on line " + std::to_string(target->csvLine)});
      continue;
    }
    target->csvLine = row.line;
    // The new name may be empty or too long here; CheckNames judges it afterwards.
    target->name = Nfc(TrimName(row.name));
  }
}

// Walks the men and then the women against shared maps, so a clash between the folders is found
// too and is reported on the later photo. An identical name is an error, a lookalike just a
// warning.
void CheckNames(Source& s) {
  std::map<std::string, const Photo*> exact, lookalike;
  for (auto* list : {&s.male, &s.female})
    for (const Photo& p : *list) {
      std::string from = p.csvLine ? " (names.csv line " + std::to_string(p.csvLine) + ")" : "";
      std::string problem = NameProblem(p.name);
      if (!problem.empty()) {
        s.problems.push_back({true, p.order, p.rel, problem + from});
        // A rejected name enters neither map, so it can't also be reported as a duplicate.
        continue;
      }
      // emplace keeps the first entry, so with three equal names the second and third are both
      // compared to the first.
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

void CheckCount(const std::vector<Photo>& list, const std::string& gender, int needed, bool folderThere,
                std::vector<Problem>& problems) {
  int have = static_cast<int>(list.size());
  // A missing folder was already reported by ListFolder, so its count isn't reported as well.
  // Otherwise 118 men against 121 needed gives "3 missing".
  if (have >= needed || !folderThere) return;
  problems.push_back({true, kOrderFolders + (gender == "male" ? 0 : 1), gender + "/",
                      "has " + std::to_string(have) + " photos; the game needs at least " + std::to_string(needed) +
                          " (" + std::to_string(needed - have) + " missing)"});
}

}  // namespace

Source ScanSource(const fs::path& src) {
  Source s;
  ListFolder(src, "male", kOrderMale, s.male, s.problems);
  ListFolder(src, "female", kOrderFemale, s.female, s.problems);
  std::error_code ec;
  CheckCount(s.male, "male", kMaleNeeded, fs::is_directory(src / "male", ec), s.problems);
  CheckCount(s.female, "female", kFemaleNeeded, fs::is_directory(src / "female", ec), s.problems);
  ApplyCsv(src, s);
  CheckNames(s);
  return s;
}

}  // namespace ff::pack
