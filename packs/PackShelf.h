// The player's own packs, one folder each under one shelf folder: listed with
// their titles and face counts, taken in whole when a build is done, renamed
// (the title the menu shows) and deleted. A pack's folder may hold other files
// beside its manifest and pictures (study state); they go with it.
//
// Folder names are the shelf's own: a slug of lower-case letters, digits and
// hyphens it makes itself. A name handed in from outside (a script, a page,
// a stored choice) is checked against that form before it reaches a path, so
// no "..", slash or absolute path ever leaves the shelf.
//
// Every change ends with `changed`, the one persistence hook: the page copies
// its in-memory folder to the browser's storage there, and whatever that
// reports comes back through StorageProblem().
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/io/TempClaim.h"

namespace ff {

class PackShelf {
 public:
  struct Entry {
    std::string name;   // the folder name: what every other call takes
    std::string title;  // what the menu shows: the manifest's title, else its name
    int faces = 0;
  };

  // `root` is created when missing. The temporaries a run left behind when
  // it was killed are removed: only those marked as this game's whose owner
  // is gone (platform/TempClaim), never a folder the shelf did not make, nor
  // another game's build under way on the same shelf.
  explicit PackShelf(std::string root);
  // Temporaries still claimed are left marked, for the next start to sweep.
  ~PackShelf();
  PackShelf(const PackShelf&) = delete;
  PackShelf& operator=(const PackShelf&) = delete;

  const std::string& Root() const { return root_; }
  // The packs, ordered by title (then folder name); folders that hold no
  // readable pack manifest are not packs and are passed over.
  std::vector<Entry> List() const;
  // The folder of pack `name`, or empty when `name` is not a shelf name or
  // no such pack is there.
  std::string Path(const std::string& name) const;
  bool Has(const std::string& name) const { return !Path(name).empty(); }

  // A path inside the shelf where nothing is yet, claimed for this game,
  // for a build to write its pack to; the shelf never lists it. Adopt or
  // Replace takes it in, DropTemp removes it; what a kill leaves of it the
  // next start removes. Empty when none can be claimed.
  std::string TempFolder();
  // Removes a temporary TempFolder gave, with whatever is in it.
  void DropTemp(const std::string& temp);
  // The path of a file `leaf` in a temporary folder made here, for a picture
  // to hand to ReplacePicture or AddFace; `temp` is that folder, for
  // DropTemp afterwards. Empty, with nothing left, when none can be made.
  std::string TempFile(const std::string& leaf, std::string& temp);

  // Moves a finished pack folder (inside the shelf, from TempFolder) in under
  // a folder name made from its title by one rename, so a pack is on the
  // shelf whole or not at all. A pack of the same title stays: the new one
  // gets "Title 2" (then 3...). On success `name` is the new folder name.
  // Empty on success, else the reason; the built folder is then removed.
  std::string Adopt(const std::string& built, std::string& name);
  // Replaces pack `name`'s files by the ones in `built` in one swap: for an
  // import the player agreed should overwrite it.
  std::string Replace(const std::string& built, const std::string& name);
  // Gives pack `name` a new title (the rules of pack::CheckPackTitle, kept
  // in its normal form; not a title that looks like another pack's). Empty
  // on success, else the reason.
  std::string Rename(const std::string& name, const std::string& title);
  // One face of a pack, as its manifest lists it.
  struct Face {
    std::string name;
    std::string picture;  // the picture's path
    // What the build made it from, when the manifest says: the photo's file
    // as its folder names it, the upright photo's size and the window of it
    // the picture shows (x, y, w, h).
    std::string photo;
    int photoW = 0, photoH = 0;
    int frame[4] = {0, 0, 0, 0};
    // The photo as the pack keeps it to frame the face again (its path), or
    // empty when the pack keeps none. Listed, not yet checked: see
    // SourceProblem.
    std::string source;
  };
  // Why face `f`'s kept source cannot be framed again (missing, damaged,
  // larger than a source is, not the photo's shape), or empty.
  static std::string SourceProblem(const Face& f);
  // What a change to a face brings, written inside the shelf: its new
  // picture file, and the files it keeps beside it (each moved in under a
  // name of its own, or removed when the change stops).
  struct Made {
    std::string picture;
    // The photo kept as the face's source; empty to keep the source the face
    // has (a new frame of the same photo).
    std::string source;
    std::string photo;  // the photo's file name, when it is a new photo
    int size[2] = {0, 0};  // the photo's upright size, when known
    int frame[4] = {0, 0, 0, 0};  // the window of it the picture shows
  };
  // The faces of pack `name` in the manifest's order; empty when it has none.
  std::vector<Face> Faces(const std::string& name) const;
  // Gives the face called `face` in pack `name` the name `to`, by the one
  // rule of every name (pack::CheckPersonName, kept in its normal form), and
  // not one that reads the same as another face's there (pack::SameKey).
  // The manifest is replaced whole,
  // and everything else in the folder (the other faces' study) stays.
  // Empty on success, else the reason in a player's words.
  std::string RenameFace(const std::string& name, const std::string& face, const std::string& to);
  // Puts the picture file `made.picture` (written beside the pack's folder,
  // inside the shelf) in place of face `face`'s picture of pack `name`, under
  // a file name of its own (no cache of the old one can show it), and keeps
  // the frame it shows; a new source too when it brings one. The manifest is
  // replaced whole; the old files go after it. Empty on success, else the
  // reason; the files brought are gone either way.
  std::string ReplacePicture(const std::string& name, const std::string& face, const Made& made);
  // Adds a face to pack `name` (one of a single group, "everyone"): the
  // picture file `made.picture` (inside the shelf) goes in under a file name
  // made from the name, with its source when it brings one, and the
  // manifest is replaced whole. The name follows the
  // same rule as RenameFace; one that reads the same as another face's is
  // made unique with " 2", " 3" ... (cut to make room); `face` then holds
  // the name kept. Empty on success, else the reason; `made` is
  // gone either way.
  std::string AddFace(const std::string& pack, std::string& face, const Made& made);
  // Takes face `face` out of pack `name` and removes its picture (and its
  // source); refused
  // when the pack would keep fewer faces than a board needs. The manifest is
  // replaced whole; the others' study stays.
  std::string RemoveFace(const std::string& name, const std::string& face);
  // Removes pack `name` and every file in its folder. The pack being played
  // (SetInUse) is refused: its pictures are still being drawn.
  std::string Delete(const std::string& name);

  void SetInUse(const std::string& name) { inUse_ = name; }
  const std::string& InUse() const { return inUse_; }

  // Runs after every change that reached the files.
  std::function<void()> changed;
  // What the last persistence said; empty when all is kept.
  const std::string& StorageProblem() const { return storageProblem_; }
  void SetStorageProblem(std::string problem) { storageProblem_ = std::move(problem); }

  // The title a pack folder's manifest gives (its title, else its name);
  // empty when it holds no pack.
  static std::string TitleOf(const std::string& folder);
  // A shelf folder name: 1 to 64 of a-z, 0-9 and '-', not starting with '-'.
  static bool SafeName(const std::string& name);
  // The problem with a title the player typed, or empty.
  static std::string TitleProblem(const std::string& title);
  static constexpr int kMaxTitleChars = 32;

 private:
  std::string FreeName(const std::string& title) const;
  void Changed();
  // Ends the claim on a temporary that is gone or moved into place.
  void Settled(const std::string& temp);

  std::string root_;
  std::string inUse_;
  std::string storageProblem_;
  int temps_ = 0;
  std::map<std::string, TempClaim> claims_;  // by path: the temporaries this game made
};

}  // namespace ff
