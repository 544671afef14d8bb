// fourfaces-pack SRC OUT: a folder of photos in, a picture pack out.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "packs/Names.h"
#include "packs/Pack.h"
#include "packs/Scan.h"

namespace {

// Lies between kProblems (1) and kWriteFailed (3), so a caller can tell a bad command line from a
// failed build.
constexpr int kUsage = 2;

// The caller picks the stream: standard output when help was asked for, standard error after a
// mistake.
void Usage(std::ostream& out) {
  out << "usage: fourfaces-pack [--quiet | --progress] [--jobs N] [--png] SRC OUT\n"
         "  SRC holds JPEG or PNG photos, one person each: in SRC/male/ and\n"
         "  SRC/female/ for a pack with men's and women's categories, or anywhere\n"
         "  in SRC (folders or not) for one group, \"everyone\". The file name\n"
         "  without extension is the name shown (SRC/names.csv, lines file,name,\n"
         "  overrides it); SRC/title.txt, if there, titles the pack in the menu.\n"
         "  Needs at least "
      << ff::pack::kFacesNeeded << " photos, names of at most " << ff::pack::kMaxNameChars
      << " characters.\n  Writes OUT/manifest.json and the pictures as JPEG (--png: lossless\n"
         "  PNG, smaller for flat drawn art).\n"
         "  Play it with: fourfaces --pack OUT\n";
}

}  // namespace

int main(int argc, char** argv) {
  ff::pack::Options o;
  // Progress lines default to on just when standard error is a terminal. This must precede the
  // loop, where --quiet and --progress override it and the last one given wins.
  o.progress = isatty(STDERR_FILENO);
  std::vector<std::string> paths;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An empty argument or a lone "-" counts as a path. After "--" everything does, so a folder
    // named "-photos" can be given.
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      paths.push_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "-h" || a == "--help") {
      Usage(std::cout);
      return 0;
    } else if (a == "--quiet") {
      o.progress = false;
    } else if (a == "--progress") {
      o.progress = true;
    } else if (a == "--png") {
      o.png = true;
    } else if (a == "--jobs" && i + 1 < argc) {
      // Stepping `i` keeps the number from being read as a path. atoi gives 0 for text such as
      // "x", which is refused along with 0 itself. A --jobs with nothing after it falls through to
      // the unknown option branch.
      o.threads = std::atoi(argv[++i]);
      if (o.threads < 1) {
        std::cerr << "fourfaces-pack: --jobs takes a number of at least 1\n";
        return kUsage;
      }
    } else {
      std::cerr << "fourfaces-pack: unknown option " << ff::pack::Printable(a) << "\n";
      Usage(std::cerr);
      return kUsage;
    }
  }
  if (paths.size() != 2) {
    Usage(std::cerr);
    return kUsage;
  }
  o.src = paths[0];
  o.out = paths[1];
  return ff::pack::BuildPack(o, std::cerr);
}
