// Photos and folders dropped together, gathered into one folder a build can
// read: each photo file as a link to itself, each real folder as a folder of
// its own links. Nothing is copied, so gathering writes no photo's bytes, and
// a link to a folder is passed over as a scan of that folder passes it over,
// so a loop ("sub/up -> ..") is never followed round.
//
// What else the screen of the player's packs asks of a drop: which of it are
// shared packs, the photos in it, and a gathering kept in the shelf's
// temporary folder for as long as the photos are needed.
#pragma once
#include <string>
#include <vector>

namespace ff {

class PackShelf;

// What one gathering takes at most: more is not a folder of photos.
inline constexpr size_t kMostDroppedEntries = 100000;
inline constexpr int kDeepestDroppedFolder = 32;

// Gathers `paths` into the folder `into`, made here. Empty on success, else
// the reason, naming what was dropped; `into` may then hold part of it.
std::string GatherDropped(const std::vector<std::string>& paths, const std::string& into);

// The folder a build reads a drop from: a folder dropped alone is read where
// it is; anything else (photos dropped one by one, a folder beside them) is
// gathered in a temporary of `shelf`, in a folder named after the folder the
// first came from ("Dropped photos" when it has no name): that name becomes
// the pack's.
struct Gathered {
  enum class Kind {
    kGathered,  // build from `source`; `temp`, when not empty, holds it
    kNoRoom,    // the shelf gave no temporary
    kRefused,   // `problem` says why (GatherDropped's reason); nothing is left
  };
  Kind kind = Kind::kGathered;
  std::string temp;  // the shelf's temporary, for DropTemp once the photos are not needed
  std::string source;
  std::string problem;
};
Gathered GatherForBuild(PackShelf& shelf, const std::vector<std::string>& paths);

// Whether `path` names a shared pack: a .zip, by its name in any case.
bool IsPackFile(const std::string& path);
// The last part of `path`, as the player's lines name what was dropped.
std::string FileNameOf(const std::string& path);
// The folder the photos of a drop are read from: a folder dropped alone, else
// the folder the first of them is in.
std::string DroppedFrom(const std::vector<std::string>& paths);
// A face's new photo: the first file of the drop (inside a folder, the first
// that is not a shared pack, a names list or a text); empty when none.
std::string FirstPhoto(const std::vector<std::string>& paths);

// Each photo (.jpg, .jpeg, .png) of a drop, files and folders read through,
// ordered by path.
struct DroppedPhoto {
  std::string path;
  std::string named;  // as its folder names it ("Year 2/Ann.jpg"), or its file name
  std::string face;   // its file name without the extension
};
std::vector<DroppedPhoto> PhotosDropped(const std::vector<std::string>& paths);

// The photos of an earlier choice and of this one, each as a file, with the
// earlier choice's names list and title when it was one folder: gathered,
// they make one folder named after the earlier one's. A photo of this choice
// with the file name of an earlier one (in any case) is that photo chosen
// again, and is left out.
std::vector<std::string> PhotosTogether(const std::vector<std::string>& earlier, const std::vector<std::string>& now);

// The photo `named` of the folder a pack was made from: PhotoPathIn its
// path, PhotoInSource the same when the file is still there. Empty when
// either is empty (or, for PhotoInSource, the file is gone).
std::string PhotoPathIn(const std::string& source, const std::string& named);
std::string PhotoInSource(const std::string& source, const std::string& named);

}  // namespace ff
