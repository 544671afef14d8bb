/*
 * Works out which photos a drop holds and gathers them as symbolic links under one folder.
 * GatherForBuild reads a lone folder where it is, or takes a temporary from the shelf and has
 * GatherDropped fill it. There a single Gathering walks the dropped paths in turn, and its first
 * problem ends the walk. The remaining functions only look: they list the photos of a drop, join
 * two drops, or find a photo in its source folder again.
 */
#include "packs/DroppedPhotos.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "packs/PackShelf.h"

namespace ff {

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  // The lambda takes unsigned char because tolower is undefined for the negative values a signed
  // char gives for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The state of one gathering: `entries` runs on over all the dropped paths together. A method that
// returns false has set `problem`, and its callers stop at once.
struct Gathering {
  size_t entries = 0;
  std::string problem;

  bool Count(const fs::path& dropped) {
    if (++entries <= kMostDroppedEntries) return true;
    problem = dropped.filename().string() + " holds more than " + std::to_string(kMostDroppedEntries) +
              " files and folders; drop a folder of photos";
    return false;
  }

  // A file that reads as a plain file (a link to one is fine) becomes a link;
  // anything else is left for the scan to name or pass over.
  bool Link(const fs::path& from, const fs::path& to, const fs::path& dropped) {
    std::error_code ec;
    // status follows links, so a broken link, a device or a missing file is passed over as a
    // success that leaves nothing at `to`.
    if (!fs::is_regular_file(fs::status(from, ec))) return true;
    // A relative target would be resolved from the folder that holds the link, not from the
    // current one, so it is made absolute.
    fs::path target = fs::absolute(from, ec);
    if (!ec) fs::create_symlink(target, to, ec);
    if (ec) {
      problem = "cannot gather " + from.filename().string() + " from " + dropped.filename().string() + " (" +
                ec.message() + ")";
      return false;
    }
    return true;
  }

  // Rebuilds one real folder at `to` and calls itself for those inside. `dropped` stays the path
  // the player dropped, for the messages; it has depth 0, so depth 32 still passes and 33 is
  // refused.
  bool Folder(const fs::path& from, const fs::path& to, const fs::path& dropped, int depth) {
    std::error_code ec;
    if (depth > kDeepestDroppedFolder) {
      problem = dropped.filename().string() + " has folders more than " + std::to_string(kDeepestDroppedFolder) +
                " deep";
      return false;
    }
    fs::create_directory(to, ec);
    if (ec) {
      problem = "cannot gather " + from.filename().string() + " (" + ec.message() + ")";
      return false;
    }
    // increment(ec) is used rather than ++ so that a read error ends the loop and reaches the
    // check below instead of throwing.
    for (fs::directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!Count(dropped)) return false;
      std::error_code kind;
      // symlink_status looks at the link itself, so only real folders are entered; a link to a
      // folder fits neither branch below.
      fs::file_status own = it->symlink_status(kind);
      const fs::path next = to / it->path().filename();
      if (fs::is_directory(own)) {
        if (!Folder(it->path(), next, dropped, depth + 1)) return false;
      } else if (!(fs::is_symlink(own) && fs::is_directory(it->status(kind)))) {
        if (!Link(it->path(), next, dropped)) return false;
      }
    }
    if (ec) {
      problem = "cannot read " + from.filename().string() + " (" + ec.message() + ")";
      return false;
    }
    return true;
  }
};

}  // namespace

std::string GatherDropped(const std::vector<std::string>& paths, const std::string& into) {
  std::error_code ec;
  fs::create_directories(into, ec);
  if (ec) return "cannot make a folder for the photos (" + ec.message() + ")";
  Gathering g;
  for (const std::string& p : paths) {
    const fs::path from(p);
    // Files of the same name from different folders: "IMG_0001 (2).jpg".
    fs::path to = fs::path(into) / from.filename();
    // symlink_status makes a name count as taken even when the link there points nowhere. A second
    // a.jpg becomes "a (2).jpg", a third "a (3).jpg".
    for (int k = 2; fs::exists(fs::symlink_status(to, ec)) && k < 1000; ++k)
      to = fs::path(into) / (from.stem().string() + " (" + std::to_string(k) + ")" + from.extension().string());
    if (!g.Count(from)) return g.problem;
    // status follows links here, so a link to a folder is gathered as that folder when dropped
    // itself, unlike one met inside a folder.
    bool ok = fs::is_directory(fs::status(from, ec)) ? g.Folder(from, to, from, 0) : g.Link(from, to, from);
    if (!ok) return g.problem;
    // Link passes over what is not a regular file. That is fine inside a folder, but a path the
    // player dropped must have left something behind.
    if (!fs::exists(fs::symlink_status(to, ec)))
      return "cannot read " + from.filename().string() + ": it is not a photo or a folder";
  }
  return "";
}

Gathered GatherForBuild(PackShelf& shelf, const std::vector<std::string>& paths) {
  Gathered g;
  std::error_code ec;
  // `temp` stays empty here, which tells the caller there is no temporary to drop.
  if (paths.size() == 1 && fs::is_directory(paths[0], ec)) {
    g.source = paths[0];
    return g;
  }
  g.temp = shelf.TempFolder();
  if (g.temp.empty()) {
    g.kind = Gathered::Kind::kNoRoom;
    return g;
  }
  // "/media/Holiday/a.jpg" gives "Holiday"; "/a.jpg" gives an empty name and so the fallback.
  std::string from = paths.empty() ? "" : fs::path(paths[0]).parent_path().filename().string();
  g.source = (fs::path(g.temp) / (from.empty() ? "Dropped photos" : from)).string();
  g.problem = GatherDropped(paths, g.source);
  if (!g.problem.empty()) {
    // exchange empties g.temp as the folder is given up, so the caller cannot drop it a second
    // time; `source` lay inside it and is cleared too.
    shelf.DropTemp(std::exchange(g.temp, {}));
    g.source.clear();
    g.kind = Gathered::Kind::kRefused;
  }
  return g;
}

bool IsPackFile(const std::string& path) { return LowerExtension(path) == ".zip"; }

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string DroppedFrom(const std::vector<std::string>& paths) {
  if (paths.empty()) return "";
  std::error_code ec;
  return paths.size() == 1 && fs::is_directory(paths[0], ec) ? paths[0] : fs::path(paths[0]).parent_path().string();
}

std::string FirstPhoto(const std::vector<std::string>& paths) {
  std::error_code ec;
  for (const std::string& p : paths) {
    if (!fs::is_directory(p, ec)) return p;
    // Goes by the order the file system lists entries, which is unspecified, not by the sorted
    // order of PhotosDropped.
    for (const auto& e : fs::recursive_directory_iterator(p, ec)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file(ec) && !IsPackFile(e.path().string()) && ext != ".csv" && ext != ".txt")
        return e.path().string();
    }
  }
  return "";
}

std::vector<DroppedPhoto> PhotosDropped(const std::vector<std::string>& paths) {
  std::vector<DroppedPhoto> photos;
  std::error_code ec;
  auto take = [&](const fs::path& file, const fs::path& from) {
    std::string ext = LowerExtension(file);
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png")
      photos.push_back({file.string(), file.lexically_relative(from).generic_string(), file.stem().string()});
  };
  for (const std::string& p : paths) {
    if (fs::is_directory(p, ec)) {
      for (const auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file(ec)) take(e.path(), p);
    } else {
      // Measured from its own parent, so `named` is just the file name.
      take(p, fs::path(p).parent_path());
    }
  }
  // Directory order is unspecified, hence the sort. Dropping /d together with /d/x/a.jpg lists
  // that path twice, named "x/a.jpg" and "a.jpg"; `named` then settles their order.
  std::sort(photos.begin(), photos.end(), [](const DroppedPhoto& a, const DroppedPhoto& b) {
    return a.path != b.path ? a.path < b.path : a.named < b.named;
  });
  return photos;
}

std::vector<std::string> PhotosTogether(const std::vector<std::string>& earlier, const std::vector<std::string>& now) {
  std::vector<std::string> out;
  // Holds names from `earlier` only, so two photos of `now` that share a name both stay;
  // GatherDropped gives such a pair different names.
  std::set<std::string> had;
  // The extension is part of the key: "Ann.jpg" matches "ann.JPG" but not "Ann.png".
  auto key = [](const std::string& path) {
    std::string name = fs::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
  };
  for (const DroppedPhoto& p : PhotosDropped(earlier)) {
    out.push_back(p.path);
    had.insert(key(p.path));
  }
  // A photo chosen again (all of them picked anew, say) is taken once.
  for (const DroppedPhoto& p : PhotosDropped(now))
    if (!had.count(key(p.path))) out.push_back(p.path);
  std::error_code ec;
  // PhotosDropped lists picture files only, so these two have to be added by hand.
  if (earlier.size() == 1 && fs::is_directory(earlier[0], ec))
    for (const char* text : {"names.csv", "title.txt"})
      if (fs::is_regular_file(fs::path(earlier[0]) / text, ec)) out.push_back((fs::path(earlier[0]) / text).string());
  return out;
}

std::string PhotoPathIn(const std::string& source, const std::string& named) {
  return source.empty() || named.empty() ? "" : (fs::path(source) / named).string();
}

std::string PhotoInSource(const std::string& source, const std::string& named) {
  std::string photo = PhotoPathIn(source, named);
  std::error_code ec;
  // exists follows links, so a link whose photo is gone counts as gone.
  return !photo.empty() && fs::exists(photo, ec) ? photo : "";
}

}  // namespace ff
