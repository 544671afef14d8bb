// Building a pack on the device, in the background: a build starts from a
// folder of photos into a folder the shelf gives (PackShelf::TempFolder), is
// polled once a frame for its progress, and ends with the pack written or
// with every problem the photos have, in the words of fourfaces-pack. A build
// that fails keeps nothing: its folder is gone when it reports.
//
// The desktop and the headless driver build on a worker thread with the
// pack tool's own code (packs/PackMakerThread); the page brings its own.
#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ff {

class PackMaker {
 public:
  struct Progress {
    bool running = false;
    int done = 0, total = 0;  // photos made of those found; total is 0 while the folder is read
  };
  struct Result {
    bool ok = false;
    std::string folder;               // the written pack (the `out` given to Start) when ok
    std::vector<std::string> lines;   // every problem and warning, one line each, then the summary
  };

  // How every maker ends a build: the builder's report split into its
  // lines, and the folder kept only when the build succeeded.
  static Result Ended(bool ok, const std::string& report, const std::string& out) {
    Result r;
    r.ok = ok;
    std::istringstream lines(report);
    for (std::string l; std::getline(lines, l);)
      if (!l.empty()) r.lines.push_back(l);
    if (ok) {
      r.folder = out;
    } else {
      std::error_code ignore;
      std::filesystem::remove_all(out, ignore);
    }
    return r;
  }

  virtual ~PackMaker() = default;
  // False with `why` when a build runs already or cannot start.
  virtual bool Start(const std::string& source, const std::string& out, std::string& why) = 0;
  virtual Progress Poll() = 0;
  // Once, when a build has ended: true and its result.
  virtual bool Take(Result& result) = 0;

  // One face's picture made again from its photo (the file at `photo`),
  // showing the window x, y, w, h of the upright photo's full pixels, and
  // written to `out`. False with `why` when it cannot start (a build or
  // another reframe runs); the outcome comes once from TakeReframed.
  virtual bool Reframe(const std::string& photo, int x, int y, int w, int h, const std::string& out,
                       std::string& why) {
    why = "photos cannot be framed again here";
    return false;
  }
  // Once, when a reframe has ended: true, with `problem` empty when the
  // picture was written.
  virtual bool TakeReframed(std::string& problem) { return false; }
};

}  // namespace ff
