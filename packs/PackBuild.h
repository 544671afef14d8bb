// One pack build in steps, the same rules on every front end. The
// constructor plans: it checks where the pack goes, reads the photo folder
// (names, names.csv, title, counts) and fixes where each picture goes. Each
// Make then turns one decoded photo into its quarter picture, written at once
// into a temporary folder beside the pack; Finish lists every problem at once
// and moves the pack into place only when there are none, so a failed build
// leaves nothing. fourfaces-pack decodes with libjpeg/libpng and makes the
// photos on all cores; the browser decodes with its own decoder and makes
// one photo per frame, so the page keeps drawing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "packs/Image.h"
#include "platform/formats/Resample.h"
#include "packs/Scan.h"
#include "platform/formats/PackManifest.h"
#include "platform/io/TempClaim.h"

namespace ff::pack {

// The board draws each quarter at this size; the manifest says so too.
inline constexpr int kQuarterW = manifest::kQuarterW;
inline constexpr int kQuarterH = manifest::kQuarterH;

// The pack's line in the menu is 600 px of 30 px bold text.
inline constexpr int kMaxTitleChars = 32;

// Exit codes of fourfaces-pack, and the outcomes of a build.
inline constexpr int kOk = 0;
inline constexpr int kProblems = 1;    // the photos or the folders are not right
inline constexpr int kWriteFailed = 3;

// Pixels to picture file bytes; empty with `error` set when it fails.
using Encoder = std::vector<uint8_t> (*)(const Pixels& px, std::string* error);

// A face's picture made again from its photo, decoded upright (perhaps
// reduced), showing `frame` (in the upright photo's full pixels, kept inside
// it; none, w 0, for the frame a build gives): the bytes, or empty with
// `error` set.
std::vector<uint8_t> FramedPicture(const Decoded& d, const Crop& frame, Encoder encode, std::string* error);

// The photo as a pack keeps it beside its face's picture: upright, shrunk to
// at most manifest::kSourceSide pixels on its long side (never enlarged).
Pixels SourcePixels(const Pixels& px);
// How a build or a maker decodes a photo whose source it keeps: reduced as
// far as the picture allows while the source keeps its kSourceSide pixels.
inline int KeptReduction(int w, int h) { return Reduction(w, h, kQuarterW, kQuarterH, manifest::kSourceSide); }

// One face made again, as the game's makers do it (packs/PackMaker): the
// photo decoded upright, `frame` of it (in the full pixels of the photo,
// which is `fullW` x `fullH` when `d` is a source kept smaller than the
// photo it was made from; 0 to take the decoded size), the picture written
// to `out`, and when `source` is not empty the photo kept there as a pack
// keeps it. Empty when both are written, else why; `size` and `shown` are
// then the photo's full size and the frame the picture shows.
std::string MakeFramed(Decoded d, const Crop& frame, int fullW, int fullH, const std::string& out,
                       const std::string& source, Encoder encode, int size[2], Crop& shown);

class PackBuild {
 public:
  // `ext` is the pictures' extension (".jpg").
  // With `keepSources`, each photo is also kept in the pack as its face's
  // source (manifest::Entry::source), which the game's own builds do; each
  // photo must then be decoded with KeptReduction.
  PackBuild(const std::filesystem::path& src, const std::filesystem::path& out, const std::string& ext,
            Encoder encode, bool keepSources = false);
  ~PackBuild();
  PackBuild(const PackBuild&) = delete;
  PackBuild& operator=(const PackBuild&) = delete;

  // Photos to make, in the order the pack lists them.
  size_t Count() const { return photos_.size(); }
  const std::filesystem::path& PhotoPath(size_t i) const { return photos_[i].photo->path; }
  // False when the build cannot succeed whatever the photos hold (a problem
  // was found already, or the temporary folder cannot be made): each Make
  // then only checks its photo, so that every problem is still listed.
  bool Writing() const { return !tmp_.empty(); }
  // The temporary folder could not be made: Finish says so and nothing else.
  bool OpenFailed() const { return !openFailure_.empty(); }

  // Photo i, decoded upright (or with the decoder's reason in d.error). Safe
  // from several threads at once for different i; each i once.
  void Make(size_t i, Decoded d);
  // Photo i cannot be decoded at all.
  void Fail(size_t i, const std::string& why);

  // Reports every problem and warning, one line each naming the file, then
  // the outcome; returns the exit code of fourfaces-pack (kOk, kProblems,
  // kWriteFailed).
  int Finish(std::ostream& report);

 private:
  // Where each photo goes in the pack, fixed from the names before any
  // picture is made: the folder's list sorted by name, slugs made unique per
  // folder.
  struct Placed {
    const Photo* photo;
    std::string group;  // "male", "female" or "everyone"
    std::string image;  // "male/jane-doe.jpg"
    std::string source;  // "sources/jane-doe.jpg", when sources are kept
  };
  // What is kept of a photo once it is made: its picture is already on
  // disk, so memory does not grow with the number of photos.
  struct Made {
    std::string error, warning;
    size_t bytes = 0;
    Crop frame;  // the window of the upright photo the picture shows
    int fullW = 0, fullH = 0;
    bool sourceKept = false;
  };
  void Place(const Source& s, const std::string& ext);
  void DropTemp();

  std::filesystem::path src_, out_, tmp_;
  TempClaim claim_;  // on tmp_: what a kill leaves of it the next run beside OUT removes
  Encoder encode_;
  Source source_;
  std::vector<Problem> problems_;
  std::vector<Placed> photos_;
  std::vector<Made> made_;
  std::string title_, openFailure_;
  bool replace_ = false, finished_ = false, keepSources_ = false;
};

}  // namespace ff::pack
