#include "packs/DroppedPhotos.h"

#include <filesystem>
#include <system_error>

namespace ff {

namespace fs = std::filesystem;

namespace {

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
    if (!fs::is_regular_file(fs::status(from, ec))) return true;
    fs::path target = fs::absolute(from, ec);
    if (!ec) fs::create_symlink(target, to, ec);
    if (ec) {
      problem = "cannot gather " + from.filename().string() + " from " + dropped.filename().string() + " (" +
                ec.message() + ")";
      return false;
    }
    return true;
  }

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
    for (fs::directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!Count(dropped)) return false;
      std::error_code kind;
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
    const fs::path from(p), to = fs::path(into) / from.filename();
    if (!g.Count(from)) return g.problem;
    bool ok = fs::is_directory(fs::status(from, ec)) ? g.Folder(from, to, from, 0) : g.Link(from, to, from);
    if (!ok) return g.problem;
    if (!fs::exists(fs::symlink_status(to, ec)))
      return "cannot read " + from.filename().string() + ": it is not a photo or a folder";
  }
  return "";
}

}  // namespace ff
