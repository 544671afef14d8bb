/*
 * Keeps packs as folders under one root and changes them so that a stop halfway leaves the old
 * pack or the new one. A folder counts as a pack when its name is a plain one and its manifest
 * reads; nothing is cached, so each call reads the disk again. New packs are built in claimed
 * temporary folders beside the others and moved into place when whole. A change to a pack's faces
 * places new files first, then swaps the manifest, then deletes what the manifest no longer lists.
 * The methods that change a pack return an empty string when done, else the reason, and report a
 * change through one callback.
 */
#include "packs/PackShelf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/formats/PackNames.h"
#include "platform/engine/ContentValues.h"
#include "packs/Names.h"
#include "platform/formats/PackManifest.h"
#include "platform/io/Files.h"
#include "platform/io/FolderSwap.h"

namespace ff {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A board of four and two other names.
constexpr int kFacesNeeded = 6;

// The leading dot makes these names fail SafeName, so folders being built or set aside are not
// seen by List or Path.
constexpr const char* kTempPrefix = ".build-";
constexpr const char* kOldPrefix = ".old-";
constexpr size_t kMaxNameBytes = 64;

// Lower-case ASCII letters and digits joined by single hyphens; everything
// else only separates. A title with nothing left is "pack".
std::string Slug(const std::string& title) {
  // "Class 4B!" gives "class-4b". In UTF-8 "Zoë K" gives "zo-k": the first byte of the ë opens a
  // gap and its second byte is passed over.
  std::string out;
  bool gap = false;
  for (char ch : title) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      if (gap && !out.empty()) out.push_back('-');
      gap = false;
      out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    } else if (c < 0x80 || (c & 0xc0) == 0xc0) {
      gap = true;  // one gap per character, not per byte of it
    }
    // Checked after a letter went in, perhaps with a hyphen before it, so 41 bytes is the most.
    // That leaves room under kMaxNameBytes for the "-2" FreeName may add.
    if (out.size() >= 40) break;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "pack" : out;
}

struct Manifest {
  // The whole document is kept, so writing a change back preserves fields this code does not know.
  json doc;
  std::string title;
  int faces = 0;
};

// A pack's manifest, or false when the folder holds none that reads.
bool ReadManifest(const fs::path& folder, Manifest& m) {
  std::error_code ec;
  if (!fs::is_regular_file(folder / manifest::kFile, ec)) return false;
  try {
    m.doc = ReadJson((folder / manifest::kFile).string());
  } catch (const ContentError&) {
    // A manifest that does not parse is treated like a missing one, so one broken folder does not
    // stop the listing of the others.
    return false;
  }
  if (!manifest::IsManifest(m.doc)) return false;
  m.faces = static_cast<int>(manifest::Entries(m.doc).size());
  auto text = [&](const char* key) {
    // Asked with contains first, because [] on a json object that may be changed adds the missing
    // key, and the document may be written back.
    return m.doc.contains(key) && m.doc[key].is_string() ? m.doc[key].get<std::string>() : std::string();
  };
  // As the menu shows it (Content): a title by the title rules, else the
  // pack's name, its first letters when it is long; else the folder.
  if (pack::NameCheck t = pack::CheckPackTitle(text("title")); t.ok()) m.title = t.normal;
  else if (pack::NameCheck n = pack::CheckPackTitle(pack::FirstLetters(text("name"), pack::kMaxTitleLetters)); n.ok())
    m.title = n.normal;
  else m.title = folder.filename().string();
  return true;
}

// The picture file a change to a pack's faces brings: removed with the
// reason whenever the change stops.
struct Brought {
  // A reference, so this must not outlive the Made it was given. It hands the reason back so that
  // a caller can clean up and return in one statement. Files already moved into the pack are no
  // longer at these paths, and the caller removes those itself.
  const PackShelf::Made& made;
  std::string operator()(std::string why) const {
    std::error_code ec;
    fs::remove(made.picture, ec);
    if (!made.source.empty()) fs::remove(made.source, ec);
    return why;
  }
};

// A path listed in a manifest that stays inside the pack's folder.
bool Inside(const std::string& rel) {
  // A test on the text alone: "everyone/ada.jpg" passes, "../ada.jpg" and "/ada.jpg" do not, and
  // neither does a name such as "a..b.jpg" that merely holds two dots.
  return !rel.empty() && !fs::path(rel).is_absolute() && rel.find("..") == std::string::npos;
}

// Moves the source a change brings into `folder` under a name of its own
// beside the picture `image`: its path in the pack, or empty with `why`.
std::string PlaceSource(const fs::path& folder, const std::string& image, const std::string& from, std::string& why) {
  std::error_code ec;
  const std::string rel = manifest::FreeSource(image, [&](const std::string& at) {
    std::error_code e;
    // Looks at the link itself, so a link pointing nowhere still counts as a name in use.
    return fs::exists(fs::symlink_status(folder / at, e));
  });
  // An error here is overwritten by the rename's, which fails too when the folder is not there.
  fs::create_directories(folder / manifest::kSourceFolder, ec);
  fs::rename(from, folder / rel, ec);
  if (ec) {
    why = "cannot keep the photo (" + ec.message() + ")";
    return "";
  }
  return rel;
}

// The folder and manifest of pack `name` on `shelf`, for a change to its
// faces: empty, or why there are none.
std::string OpenFaces(const PackShelf& shelf, const std::string& name, std::string& folder, Manifest& m) {
  folder = shelf.Path(name);
  if (folder.empty()) return "there is no such pack";
  if (!ReadManifest(folder, m)) return "the pack's list of faces cannot be read";
  return "";
}

// The folder of pack `name` on `shelf`, to be replaced or removed: empty, or
// why it may not be (none such, or the pack being played).
std::string Unplayed(const PackShelf& shelf, const std::string& name, std::string& folder) {
  folder = shelf.Path(name);
  if (folder.empty()) return "there is no pack " + name;
  if (name == shelf.InUse()) return "that pack is being played";
  return "";
}

// Where pack `name` lies while it is replaced or removed: a name List skips
// and the next start's sweep takes, once its claim has gone with a kill.
std::string AsideBase(const std::string& root, const std::string& name) {
  return (fs::path(root) / (kOldPrefix + name)).string();
}

// Replaces `file` by `text` in one rename, so a kill leaves the old or the new.
std::string WriteWhole(const fs::path& file, const std::string& text) {
  // Only the file's name goes into the message, not its path on the device.
  std::string why = io::ReplaceFile(file, text);
  return why.empty() ? "" : "cannot write " + file.filename().string() + " (" + why + ")";
}

}  // namespace

PackShelf::PackShelf(std::string root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  // A build or a swap cut short by a kill: never a pack, so never kept. The
  // builder's and the import's own temporaries inside the shelf begin with
  // the build's name, so they are swept with it.
  TempClaim::RemoveStale(root_, kTempPrefix);
  TempClaim::RemoveStale(root_, kOldPrefix);
}

PackShelf::~PackShelf() = default;

bool PackShelf::SafeName(const std::string& name) {
  // With just lower-case letters, digits and hyphens allowed, a name can hold no dot or slash, so
  // joining it to the root cannot lead out of the shelf.
  if (name.empty() || name.size() > kMaxNameBytes || name[0] == '-') return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

std::string PackShelf::TitleProblem(const std::string& raw) { return pack::CheckPackTitle(raw).problem; }

std::string PackShelf::TitleOf(const std::string& folder) {
  Manifest m;
  // An empty title stands for a folder without a readable manifest.
  return ReadManifest(folder, m) ? m.title : "";
}

std::vector<PackShelf::Entry> PackShelf::List() const {
  std::vector<Entry> out;
  std::error_code ec;
  // With the error code given, a root that cannot be read yields an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(root_, ec)) {
    std::string n = e.path().filename().string();
    std::error_code dir;
    if (!SafeName(n) || !e.is_directory(dir)) continue;
    Manifest m;
    if (ReadManifest(e.path(), m)) out.push_back({n, m.title, m.faces});
  }
  // Titles compare byte by byte. The folder's name settles equal titles, so the order does not
  // hang on how the disk lists the folders.
  std::sort(out.begin(), out.end(),
            [](const Entry& a, const Entry& b) { return a.title != b.title ? a.title < b.title : a.name < b.name; });
  return out;
}

std::string PackShelf::Path(const std::string& name) const {
  // A bad name and a missing pack both give an empty path, which is the one thing callers test
  // for.
  if (!SafeName(name)) return "";
  fs::path p = fs::path(root_) / name;
  std::error_code ec;
  if (!fs::is_regular_file(p / "manifest.json", ec)) return "";
  return p.string();
}

std::string PackShelf::TempFolder() {
  // Another game on the same shelf may claim the same names: each claim is
  // taken whole or not at all, so the two never share a folder.
  std::string why;
  // The counter goes up on each try, so a name that is taken is not tried twice: .build-1, then
  // .build-2 and so on. After 10000 failures the caller gets an empty path.
  for (int tries = 0; tries < 10000; ++tries) {
    std::string p = (fs::path(root_) / (kTempPrefix + std::to_string(++temps_))).string();
    TempClaim claim;
    if (!claim.Take(p, why)) continue;
    // The claim is held under its path until DropTemp removes the folder or Settled lets it go, so
    // a caller has to end with one of the two.
    claims_[p] = std::move(claim);
    return p;
  }
  return "";
}

void PackShelf::DropTemp(const std::string& temp) {
  auto it = claims_.find(temp);
  // A path the shelf did not give out is left alone, and a second drop does nothing.
  if (it == claims_.end()) return;
  it->second.Remove();
  claims_.erase(it);
}

std::string PackShelf::TempFile(const std::string& leaf, std::string& temp) {
  temp = TempFolder();
  if (temp.empty()) return "";
  std::error_code ec;
  fs::create_directories(temp, ec);
  if (!ec) return (fs::path(temp) / leaf).string();
  // The caller's temp is emptied while its old value goes to DropTemp, so a failure leaves no path
  // to a folder that is gone.
  DropTemp(std::exchange(temp, {}));
  return "";
}

void PackShelf::Settled(const std::string& temp) {
  auto it = claims_.find(temp);
  if (it == claims_.end()) return;
  // Released, not removed: by now the folder has been moved onto the shelf, and the claim has
  // nothing left to delete.
  it->second.Release();
  claims_.erase(it);
}

std::string PackShelf::FreeName(const std::string& title) const {
  std::string base = Slug(title), name = base;
  std::error_code ec;
  // For the title "Class 4B" the names tried are class-4b, class-4b-2, class-4b-3. Whatever exists
  // there counts as taken, even a folder that is no pack.
  for (int k = 2; fs::exists(fs::path(root_) / name, ec); ++k) name = base + "-" + std::to_string(k);
  return name;
}

void PackShelf::Changed() {
  // The callback is optional, and calling an empty std::function would throw.
  if (changed) changed();
}

// Puts a built pack on the shelf as a new one. The title is settled first, then the folder's name
// from it, and one rename brings the pack in. On failure a folder the shelf had given out is
// removed, so the caller cannot try again with it.
std::string PackShelf::Adopt(const std::string& built, std::string& name) {
  std::error_code ec;
  auto drop = [&] {
    // Only what the shelf made: a folder handed in from elsewhere stays.
    if (claims_.count(built)) DropTemp(built);
  };
  Manifest m;
  if (!ReadManifest(built, m)) {
    drop();
    return "the built pack has no manifest";
  }
  // A second pack of one title could not be told apart in the menu.
  std::vector<Entry> have = List();
  auto taken = [&](const std::string& t) {
    // Titles are compared by their key rather than letter by letter, so two that read the same
    // count as one.
    const std::string key = pack::SameKey(t);
    return std::any_of(have.begin(), have.end(), [&](const Entry& e) { return pack::SameKey(e.title) == key; });
  };
  std::string title = m.title;
  if (taken(title)) {
    // Cut between letters, never inside one: room for " 2" up to " 999".
    std::string stem = pack::FirstLetters(title, kMaxTitleChars - 4);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    // With "Class 4B" and "Class 4B 2" on the shelf, a third gets "Class 4B 3". The number is put
    // on the stem each time, so numbers do not pile up.
    for (int k = 2; taken(title); ++k) title = stem + " " + std::to_string(k);
    m.doc["title"] = title;
    // Written while the pack is still in its temporary folder, so it reaches the shelf with its
    // final title.
    if (std::string why = WriteWhole(fs::path(built) / manifest::kFile, m.doc.dump(1)); !why.empty()) {
      drop();
      return why;
    }
  }
  name = FreeName(title);
  fs::rename(built, fs::path(root_) / name, ec);
  if (ec) {
    drop();
    // The name was set before the move and is taken back, as no pack lies there.
    name.clear();
    return "cannot move the pack onto the shelf (" + ec.message() + ")";
  }
  Settled(built);
  Changed();
  return "";
}

// Puts a built pack in the place of an old one under the same folder name. When it fails, `built`
// keeps its claim, so the caller can still drop it.
std::string PackShelf::Replace(const std::string& built, const std::string& name) {
  std::string target;
  if (std::string why = Unplayed(*this, name, target); !why.empty()) return why;
  const io::Swap swap = io::SwapFolder(built, target, AsideBase(root_, name));
  // At these two steps the old pack has not been moved, so the message speaks of the old one; a
  // later failure concerns the new one.
  if (swap.step == io::Swap::kNotClaimed || swap.step == io::Swap::kNotAside)
    return "cannot move the old pack aside (" + swap.why + ")";
  if (swap.step != io::Swap::kDone) {
    std::string why = "cannot move the new pack in (" + swap.why + ")";
    // Set when the old pack could not be put back. The message then names the folder it lies in,
    // so that it can be found.
    if (!swap.kept.empty()) why += "; the old pack is kept as " + fs::path(swap.kept).filename().string();
    return why;
  }
  Settled(built);
  Changed();
  return "";
}

// Changes the title in the manifest alone. The folder keeps its name, so a path or name held
// elsewhere still finds the pack.
std::string PackShelf::Rename(const std::string& name, const std::string& raw) {
  std::string folder = Path(name);
  if (folder.empty()) return "there is no pack " + name;
  pack::NameCheck check = pack::CheckPackTitle(raw);
  if (!check.ok()) return check.problem;
  const std::string title = check.normal, key = pack::SameKey(title);
  for (const Entry& e : List())
    if (e.name != name && pack::SameKey(e.title) == key) return "another pack is called \"" + e.title + "\"";
  Manifest m;
  if (!ReadManifest(folder, m)) return "the pack's manifest cannot be read";
  // Nothing to write, and no change to report.
  if (m.title == title) return "";
  m.doc["title"] = title;
  if (std::string why = WriteWhole(fs::path(folder) / manifest::kFile, m.doc.dump(1)); !why.empty()) return why;
  Changed();
  return "";
}

// Reads the faces for showing, men first, then women, then the undivided list. An entry without a
// name or a picture inside the pack is left out; an optional field of the wrong type is skipped
// and the face still listed.
std::vector<PackShelf::Face> PackShelf::Faces(const std::string& name) const {
  std::vector<Face> out;
  std::string folder = Path(name);
  Manifest m;
  if (folder.empty() || !ReadManifest(folder, m)) return out;
  for (const char* list : {"male", "female", "everyone"}) {
    if (!m.doc.contains(list) || !m.doc[list].is_array()) continue;
    for (const json& e : m.doc[list]) {
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("image") ||
          !e["image"].is_string())
        continue;
      std::string image = e["image"].get<std::string>();
      fs::path at = (fs::path(folder) / image).lexically_normal();
      if (image.empty() || fs::path(image).is_absolute() || image.find("..") != std::string::npos) continue;
      Face f;
      f.name = e["name"].get<std::string>();
      f.picture = at.string();
      if (e.contains("photo") && e["photo"].is_string()) f.photo = e["photo"].get<std::string>();
      // Both numbers must be integers for either to be taken, so a size is not half filled.
      if (e.contains("size") && e["size"].is_array() && e["size"].size() == 2 && e["size"][0].is_number_integer() &&
          e["size"][1].is_number_integer()) {
        f.photoW = e["size"][0].get<int>();
        f.photoH = e["size"][1].get<int>();
      }
      if (e.contains("frame") && e["frame"].is_array() && e["frame"].size() == 4)
        for (int k = 0; k < 4; ++k)
          if (e["frame"][k].is_number_integer()) f.frame[k] = e["frame"][k].get<int>();
      // The source's path is made whole here, like the picture's, so callers can open both without
      // knowing the pack's folder.
      if (std::string source = manifest::SourceOf(e); !source.empty())
        f.source = (fs::path(folder) / source).lexically_normal().string();
      out.push_back(f);
    }
  }
  return out;
}

std::string PackShelf::SourceProblem(const Face& f) {
  if (f.source.empty()) return "the pack keeps no photo of this face";
  int w = 0, h = 0;
  if (std::string why = Content::SourceProblem(f.source, &w, &h); !why.empty()) return why;
  // Checked before the division below, which needs a height above zero.
  if (f.photoW <= 0 || f.photoH <= 0) return "the photo's size is not listed";
  // The photo shrunk: the same shape, to a pixel's rounding.
  const double shape = static_cast<double>(w) / h, listed = static_cast<double>(f.photoW) / f.photoH;
  // For a 4000x3000 photo the listed shape is 1.333. A kept 1024x768 matches it exactly, while
  // 1024x1024 is off by 0.333 and the slack is only about 0.028: 2 percent of the shape plus
  // 1/1024 for rounding.
  if (std::abs(shape - listed) > listed * 0.02 + 1.0 / h)
    return "is " + std::to_string(w) + "x" + std::to_string(h) + ", not the shape of the " + std::to_string(f.photoW) +
           "x" + std::to_string(f.photoH) + " photo";
  return "";
}

// Gives a face a new name, leaving its picture's file as it is. All three lists are gone through
// before anything is changed, because the new name has to differ from every other face's wherever
// that stands.
std::string PackShelf::RenameFace(const std::string& name, const std::string& face, const std::string& raw) {
  std::string folder = Path(name);
  if (folder.empty()) return "there is no such pack";
  pack::NameCheck check = pack::CheckPersonName(raw);
  if (!check.ok()) return check.problem;
  const std::string to = check.normal, key = pack::SameKey(to);
  Manifest m;
  if (!ReadManifest(folder, m)) return "the pack's list of faces cannot be read";
  json* entry = nullptr;
  for (const char* list : {"male", "female", "everyone"}) {
    if (!m.doc.contains(list) || !m.doc[list].is_array()) continue;
    for (json& e : m.doc[list]) {
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
      std::string other = e["name"].get<std::string>();
      // The first exact match is the face to rename, and it is kept out of the clash check, so it
      // may take another spelling of its own name. The pointer stays good because nothing is added
      // to the document during the search.
      if (other == face && !entry) {
        entry = &e;
        continue;
      }
      if (pack::SameKey(other) == key)
        return other == to ? "\u201c" + other + "\u201d is in this pack already"
                           : "\u201c" + to + "\u201d reads the same as \u201c" + other +
                                 "\u201d, who is in this pack already";
    }
  }
  if (!entry) return "there is no face called \u201c" + face + "\u201d in this pack";
  if ((*entry)["name"] == to) return "";
  (*entry)["name"] = to;
  if (std::string why = WriteWhole(fs::path(folder) / "manifest.json", m.doc.dump(1)); !why.empty()) return why;
  Changed();
  return "";
}

// Gives a face a new picture under a new file name. The old files stay until the new manifest is
// in place, so a stop at any step leaves a manifest whose picture exists, at worst with a stray
// file beside it. `made` is used up either way: its files are moved into the pack or removed.
std::string PackShelf::ReplacePicture(const std::string& name, const std::string& face, const Made& made) {
  std::error_code ec;
  const Brought drop{made};
  std::string folder;
  Manifest m;
  if (std::string why = OpenFaces(*this, name, folder, m); !why.empty()) return drop(why);
  json* entry = nullptr;
  for (const char* list : {"male", "female", "everyone"})
    if (m.doc.contains(list) && m.doc[list].is_array())
      for (json& e : m.doc[list])
        if (!entry && e.is_object() && e.contains("name") && e["name"] == face && e.contains("image") &&
            e["image"].is_string())
          entry = &e;
  if (!entry) return drop("there is no face called \u201c" + face + "\u201d in this pack");
  std::string image = (*entry)["image"].get<std::string>();
  if (!Inside(image)) return drop("the face's picture lies outside the pack");
  // "everyone/ada.jpg" becomes "everyone/ada-f2.jpg", then -f3 ...
  fs::path old(image);
  std::string stem = old.stem().string(), ext = old.extension().string();
  // An earlier number is cut off first: "ada-f2" becomes "ada", so the next is not "ada-f2-f2".
  // "ada-fox" and "ada-f" stay whole, as what follows the "-f" is not a number.
  if (size_t at = stem.rfind("-f"); at != std::string::npos && at + 2 < stem.size() &&
                                    stem.find_first_not_of("0123456789", at + 2) == std::string::npos)
    stem.resize(at);
  fs::path fresh;
  for (int k = 2;; ++k) {
    fresh = old.parent_path() / (stem + "-f" + std::to_string(k) + ext);
    // The old picture is still there, so "ada-f2.jpg" is followed by "ada-f3.jpg". Once it is
    // deleted its number is free, and the change after that takes -f2 again.
    if (!fs::exists(fs::path(folder) / fresh, ec)) break;
  }
  fs::rename(made.picture, fs::path(folder) / fresh, ec);
  if (ec) return drop("cannot put the new picture in place (" + ec.message() + ")");
  // Read before the entry is changed, as the old source is deleted only at the end.
  const std::string oldSource = manifest::SourceOf(*entry);
  std::string source;
  // Without a new source the entry goes on listing the old one, and the deletion at the end leaves
  // that file alone.
  if (!made.source.empty()) {
    std::string why;
    source = PlaceSource(folder, fresh.generic_string(), made.source, why);
    if (source.empty()) {
      // The picture has left the path `drop` knows, so it is removed from its new place here.
      fs::remove(fs::path(folder) / fresh, ec);
      return drop(why);
    }
    (*entry)["source"] = source;
  }
  (*entry)["image"] = fresh.generic_string();
  (*entry)["frame"] = {made.frame[0], made.frame[1], made.frame[2], made.frame[3]};
  // A size that is not known leaves the listed one standing.
  if (made.size[0] > 0 && made.size[1] > 0) (*entry)["size"] = {made.size[0], made.size[1]};
  if (!made.photo.empty()) (*entry)["photo"] = made.photo;
  if (std::string why = WriteWhole(fs::path(folder) / "manifest.json", m.doc.dump(1)); !why.empty()) {
    // The old manifest still holds and still lists the old files, so only the new ones go.
    fs::remove(fs::path(folder) / fresh, ec);
    if (!source.empty()) fs::remove(fs::path(folder) / source, ec);
    return why;
  }
  fs::remove(fs::path(folder) / old, ec);
  if (!source.empty() && !oldSource.empty()) fs::remove(fs::path(folder) / oldSource, ec);
  Changed();
  return "";
}

// Adds a person to a pack whose faces are in one list. `face` brings the name wanted and, on
// success alone, leaves with the name given, which may have a number. As in ReplacePicture the
// files go in before the manifest lists them, and `made` is used up either way.
std::string PackShelf::AddFace(const std::string& name, std::string& face, const Made& made) {
  std::error_code ec;
  const Brought drop{made};
  std::string folder;
  Manifest m;
  if (std::string why = OpenFaces(*this, name, folder, m); !why.empty()) return drop(why);
  if (!m.doc.contains("everyone") || !m.doc["everyone"].is_array())
    return drop("this pack is split into men and women; make it again with the new photos in their folders");
  pack::NameCheck check = pack::CheckPersonName(face);
  if (!check.ok()) return drop(check.problem);
  const std::string base = check.normal;
  // The keys come from all three lists, since a pack may hold the others beside "everyone".
  std::set<std::string> keys;
  for (const char* list : {"male", "female", "everyone"})
    if (m.doc.contains(list) && m.doc[list].is_array())
      for (const json& e : m.doc[list])
        if (e.is_object() && e.contains("name") && e["name"].is_string())
          keys.insert(pack::SameKey(e["name"].get<std::string>()));
  // A name another face reads as gets " 2" (then 3...), its own letters cut
  // between letters where the number would not fit beside them.
  std::string kept = base;
  // With "Ada" in the pack a second one becomes "Ada 2", the next "Ada 3".
  for (int k = 2; keys.count(pack::SameKey(kept)); ++k) {
    const std::string tail = " " + std::to_string(k);
    // Cut from the base each time, since the number takes more room as it grows: " 9" needs two
    // characters, " 10" three.
    std::string stem = pack::FirstLetters(base, pack::kMaxNameChars - static_cast<int>(tail.size()));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    kept = stem + tail;
  }
  // Checked again because cutting and numbering made a text the first check did not see.
  if (pack::NameCheck again = pack::CheckPersonName(kept); !again.ok()) return drop(again.problem);
  std::string stem = pack::Slug(kept);
  fs::path image = fs::path("everyone") / (stem + ".jpg");
  // Two different names can give the same file name, so a free one is looked for: ada.jpg,
  // ada-2.jpg, ada-3.jpg.
  for (int k = 2; fs::exists(fs::path(folder) / image, ec); ++k)
    image = fs::path("everyone") / (stem + "-" + std::to_string(k) + ".jpg");
  fs::create_directories(fs::path(folder) / "everyone", ec);
  fs::rename(made.picture, fs::path(folder) / image, ec);
  if (ec) return drop("cannot put the new picture in place (" + ec.message() + ")");
  json e = {{"name", kept}, {"image", image.generic_string()}};
  if (!made.photo.empty()) e["photo"] = made.photo;
  if (made.size[0] > 0 && made.size[1] > 0) {
    e["size"] = {made.size[0], made.size[1]};
    // The frame is in the full photo's pixels and says nothing without its size, so the two are
    // listed together or not at all.
    e["frame"] = {made.frame[0], made.frame[1], made.frame[2], made.frame[3]};
  }
  std::string source;
  if (!made.source.empty()) {
    std::string why;
    source = PlaceSource(folder, image.generic_string(), made.source, why);
    if (source.empty()) {
      // Already moved into the pack, where `drop` would not find it.
      fs::remove(fs::path(folder) / image, ec);
      return drop(why);
    }
    e["source"] = source;
  }
  m.doc["everyone"].push_back(e);
  if (std::string why = WriteWhole(fs::path(folder) / "manifest.json", m.doc.dump(1)); !why.empty()) {
    // The manifest on disk does not list the new face, so its files are taken out again.
    fs::remove(fs::path(folder) / image, ec);
    if (!source.empty()) fs::remove(fs::path(folder) / source, ec);
    return why;
  }
  // Set only now, so after a failure the caller still has the name it asked for.
  face = kept;
  Changed();
  return "";
}

// Takes a face out of the manifest first and deletes its files afterwards. A stop between the two
// leaves files nobody lists, not a listed face without a picture.
std::string PackShelf::RemoveFace(const std::string& name, const std::string& face) {
  std::string folder;
  Manifest m;
  if (std::string why = OpenFaces(*this, name, folder, m); !why.empty()) return why;
  // A pack of six is refused; one of seven may go down to six.
  if (m.faces <= kFacesNeeded) return "a pack needs at least " + std::to_string(kFacesNeeded) + " people";
  std::string image, source;
  for (const char* list : {"male", "female", "everyone"}) {
    if (!m.doc.contains(list) || !m.doc[list].is_array()) continue;
    json& faces = m.doc[list];
    for (size_t i = 0; i < faces.size() && image.empty(); ++i)
      if (faces[i].is_object() && faces[i].contains("name") && faces[i]["name"] == face) {
        // A filled `image` also marks the face as found and ends both loops, so one face goes even
        // if two share the name.
        image = faces[i].value("image", std::string());
        source = manifest::SourceOf(faces[i]);
        faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(i));
      }
    if (!image.empty()) break;
  }
  if (image.empty()) return "there is no face called \u201c" + face + "\u201d in this pack";
  if (std::string why = WriteWhole(fs::path(folder) / "manifest.json", m.doc.dump(1)); !why.empty()) return why;
  std::error_code ec;
  // The path comes from the manifest and could point anywhere, so a file outside the pack is not
  // deleted.
  if (Inside(image)) fs::remove(fs::path(folder) / image, ec);
  if (!source.empty()) fs::remove(fs::path(folder) / source, ec);
  Changed();
  return "";
}

std::string PackShelf::Delete(const std::string& name) {
  std::string folder;
  if (std::string why = Unplayed(*this, name, folder); !why.empty()) return why;
  // Moved aside first, so a kill halfway leaves no half pack in the list,
  // under a claim, so the next start finishes what a kill cut short.
  TempClaim aside;
  std::string why;
  // An empty answer means the folder was not moved. The pack is then still whole on the shelf, and
  // nothing has been deleted.
  if (io::SetAside(folder, AsideBase(root_, name), aside, why).empty())
    return "cannot remove the pack (" + why + ")";
  // The pack has left the list by now, so the slower deletion of its files happens out of sight of
  // List.
  aside.Remove();
  Changed();
  return "";
}

}  // namespace ff
