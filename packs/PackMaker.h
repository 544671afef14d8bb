// Building a pack on the device, in the background: a build starts from a
// folder of photos into a folder the shelf gives (PackShelf::TempFolder), is
// polled once a frame for its progress, and ends with the pack written or
// with every problem the photos have, in the words of fourfaces-pack. A build
// that fails keeps nothing: its folder is gone when it reports.
//
// The desktop and the headless driver build on a worker thread with the
// pack tool's own code (packs/PackMakerThread); the page brings its own.
#pragma once
#include <atomic>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Content.h"
#include "packs/PackArchive.h"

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
    std::string detail;               // an import's problem with the paths it concerns, for the log
    std::string photos;               // an import of a zip of photos and no pack: the folder they are in
    size_t photoCount = 0;
  };

  // How every maker ends a build: the builder's report split into its
  // lines, and the folder kept only when the build succeeded and the pack
  // passes the game's check.
  static Result Ended(bool ok, const std::string& report, const std::string& out) {
    Result r;
    r.ok = ok;
    std::istringstream lines(report);
    for (std::string l; std::getline(lines, l);)
      if (!l.empty()) r.lines.push_back(l);
    // A pack made here passes the one check every pack passes, whatever
    // door it comes in by.
    if (std::string why = ok ? Content::PackProblem(out) : ""; !why.empty()) {
      r.ok = ok = false;
      r.lines.push_back("error: " + why);
    }
    if (ok) {
      r.folder = out;
    } else {
      std::error_code ignore;
      std::filesystem::remove_all(out, ignore);
    }
    return r;
  }

  // How every maker ends an import: the folder when done, else the one line.
  static Result Imported(const PackArchive::Result& r) {
    Result out;
    out.ok = r.ok();
    if (out.ok) out.folder = r.folder;
    else out.lines.push_back(r.message);
    if (r.kind == PackArchive::Result::Kind::kPhotos) {
      out.photos = r.folder;
      out.photoCount = r.photos;
    }
    out.detail = r.detail;
    return out;
  }

  virtual ~PackMaker() = default;
  // False with `why` when a build runs already or cannot start.
  virtual bool Start(const std::string& source, const std::string& out, std::string& why) = 0;
  // Reads a shared pack's zip into the new folder `out` the way
  // PackArchive::Import does, in the background like a build: Poll counts
  // megabytes, and the result's one line says why when it is not ok.
  virtual bool StartImport(const std::string& zip, const std::string& out, std::string& why) {
    why = "shared packs cannot be read on this device";
    return false;
  }
  virtual Progress Poll() = 0;
  // Once, when a build or an import has ended: true and its result.
  bool Take(Result& result) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!finished_) return false;
    finished_ = false;
    result = std::move(result_);
    result_ = {};
    return true;
  }

  // One face's picture made again from its photo, or from the source a
  // pack keeps of it.
  struct Framing {
    std::string photo;  // the photo's file, or the face's kept source
    // The window of the upright photo the picture shows (x, y, w, h), in
    // the full photo's pixels; w 0 for the frame a build gives.
    int frame[4] = {0, 0, 0, 0};
    // When `photo` is a source kept smaller than the photo it was made from:
    // that photo's upright size, which `frame` is in. 0 otherwise.
    int fullW = 0, fullH = 0;
    std::string out;     // the picture is written here
    std::string source;  // when not empty, the photo is kept here too, as a pack keeps it
  };
  // How a reframe ended: `problem` empty when the files were written; the
  // photo's full upright size and the frame shown then.
  struct Framed {
    std::string problem;
    int size[2] = {0, 0};
    int frame[4] = {0, 0, 0, 0};
  };
  // Starts one: false with `why` when it cannot (a build or another
  // reframe runs); the outcome comes once from TakeReframed.
  virtual bool Reframe(const Framing& job, std::string& why) {
    why = "photos cannot be framed again here";
    return false;
  }
  bool TakeReframed(Framed& done) {
    if (!reframed_) return false;
    reframed_ = false;
    done = std::exchange(framed_, {});
    return true;
  }

 protected:
  // How every maker starts a build or an import: not while one runs.
  bool Begin(std::string& why) {
    if (running_) {
      why = "a pack is being built already";
      return false;
    }
    std::lock_guard<std::mutex> hold(lock_);
    finished_ = false;
    result_ = {};
    running_ = true;
    return true;
  }
  // The end of it, from whichever thread made it: Take hands it over.
  void Finish(Result r) {
    std::lock_guard<std::mutex> hold(lock_);
    result_ = std::move(r);
    finished_ = true;
    running_ = false;
  }
  bool Running() const { return running_; }
  // The end of a reframe, on the game's thread.
  void Reframed(Framed done) {
    framed_ = std::move(done);
    reframed_ = true;
  }

 private:
  std::atomic<bool> running_{false};
  std::mutex lock_;
  bool finished_ = false;
  Result result_;
  bool reframed_ = false;
  Framed framed_;
};

}  // namespace ff
