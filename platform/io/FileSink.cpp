#include "platform/io/FileSink.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

namespace ff {
namespace {

std::string ErrorText(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces: the store's path with every symlink followed, so
// that a linked store stays a link and its target gets the new text. A
// dangling link names the file to create.
std::string Resolve(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return p;
    std::string to(buf, static_cast<size_t>(n));
    p = to[0] == '/' ? to : FolderOf(p) + "/" + to;
  }
  return p;  // a loop of links: opening it reports the loop
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a loop of symbolic links";  // what a link is when Resolve could not end it
  return "something other than a file";
}

// Returns errno, 0 on success. Reads at most one byte past `max_bytes`, so
// the caller can tell a file that is too big.
int ReadAll(int fd, size_t max_bytes, std::string& out) {
  char buf[4096];
  while (out.size() <= max_bytes) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, max_bytes + 1 - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return 0;
}

int MakeFolders(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int SyncFile(int fd) {
#ifdef __APPLE__
  // Plain fsync on macOS stops at the drive's cache.
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Makes the rename itself survive a power cut. The new file is already in
// place, so folders that cannot be opened or synced are not save failures.
int SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return (err == EINVAL || err == ENOTSUP) ? 0 : err;
}

// The player's own word: a file with no write bit is not to be replaced,
// even by root, who could.
bool Writable(const std::string& path, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS);
}

// Held by another game: its lock would block ours.
bool LockedElsewhere(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; }

// "<file>.bad-<seconds>" or "<file>.bad-<seconds>-<n>": the moment it was set
// aside, and the counter that kept two in one second apart. Other names are
// not ours and are never deleted.
bool AsideOrder(std::string_view suffix, std::pair<long long, long long>& order) {
  auto number = [](std::string_view s, long long& v) {
    if (s.empty() || s.size() > 18) return false;
    v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return true;
  };
  size_t dash = suffix.find('-');
  order.second = 0;
  if (dash == std::string_view::npos) return number(suffix, order.first);
  return number(suffix.substr(0, dash), order.first) && number(suffix.substr(dash + 1), order.second);
}

void PruneAside(const std::string& target, int keep) {
  namespace fs = std::filesystem;
  const std::string prefix = BaseOf(target) + ".bad-";
  std::vector<std::pair<std::pair<long long, long long>, fs::path>> aside;
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::pair<long long, long long> order;
    if (name.compare(0, prefix.size(), prefix) == 0 && AsideOrder(std::string_view(name).substr(prefix.size()), order))
      aside.emplace_back(order, it->path());
  }
  if (static_cast<int>(aside.size()) <= keep) return;
  std::sort(aside.begin(), aside.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = static_cast<size_t>(keep); i < aside.size(); ++i) fs::remove_all(aside[i].second, ec);
}

}  // namespace

FileSink::FileSink(std::string path) : path_(std::move(path)) {}

FileSink::~FileSink() { Release(); }

void FileSink::Hold(int fd, dev_t dev, ino_t ino) {
  Release();
  held_fd_ = fd;
  held_dev_ = dev;
  held_ino_ = ino;
  ever_held_ = true;
}

void FileSink::Release() {
  if (held_fd_ >= 0) ::close(held_fd_);
  held_fd_ = -1;
}

// Saves killed half-way leave their temporary behind. Only the game that
// holds the store calls this, so no live save of ours can be hit.
void FileSink::RemoveStaleTemporaries(const std::string& target) const {
  namespace fs = std::filesystem;
  const std::string prefix = BaseOf(target) + ".tmp-";
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      stale.push_back(it->path());
  }
  for (const auto& p : stale) fs::remove(p, ec);
}

StoreSink::Loaded FileSink::Load(size_t max_bytes) {
  using Kind = Loaded::Kind;
  Loaded r;
  const std::string target = Resolve(path_);
  // A save by another program may swap the file between our steps; a few
  // tries see it settle.
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return r;  // first run, or the folder is not made yet
      return {Kind::kDamaged, "", "cannot read it: " + ErrorText(errno)};
    }
    // A folder can be moved aside like a damaged file; a FIFO or a device is
    // someone else's, and opening one could block or have effects.
    if (S_ISDIR(st.st_mode)) return {Kind::kDamaged, "", "cannot read it: " + ErrorText(EISDIR)};
    if (!S_ISREG(st.st_mode))
      return {Kind::kRefused, "", std::string("is ") + KindOf(st.st_mode) + ", not a plain file; the store must be a plain file"};
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      return {Kind::kDamaged, "", "cannot read it: " + ErrorText(errno)};
    }
    struct stat opened, now;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      continue;
    }
    if (LockedElsewhere(fd)) {
      ::close(fd);
      return {Kind::kRefused, "", "is in use by another Four Faces game; close that one first"};
    }
    // The lock must be on the file now at the path, not on one a save of
    // the other game has just replaced.
    if (::stat(target.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
      ::close(fd);
      continue;
    }
    Hold(fd, opened.st_dev, opened.st_ino);
    RemoveStaleTemporaries(target);
    if (int err = ReadAll(fd, max_bytes, r.text)) return {Kind::kDamaged, "", "cannot read it: " + ErrorText(err)};
    r.kind = Kind::kText;
    return r;
  }
  return {Kind::kRefused, "", "keeps changing while it is read: another program is writing it"};
}

StoreSink::Saved FileSink::Save(std::string_view text) {
  using Kind = Saved::Kind;
  const std::string target = Resolve(path_);
  mode_t mode = 0644;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return {Kind::kNotKept, std::string("it is ") + KindOf(st.st_mode) + ", not a plain file"};
    const bool ours = held_fd_ >= 0 && st.st_dev == held_dev_ && st.st_ino == held_ino_;
    if (!ours) {
      // Put there since this game last held the store: by another game, by
      // the player, or by a run that has ended.
      int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd >= 0) {
        const bool elsewhere = LockedElsewhere(fd);
        ::close(fd);
        if (elsewhere) return {Kind::kNotKept, "another Four Faces game is using it"};
        if (!ever_held_) return {Kind::kNotKept, "another Four Faces game made it while this one ran"};
      }
    }
    if (!Writable(target, st)) return {Kind::kNotKept, "it is read-only"};
    mode = st.st_mode & 07777;
  }

  const std::string tmp = target + ".tmp-" + std::to_string(::getpid());
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  int fd = ::open(tmp.c_str(), flags, 0644);
  if (fd < 0 && errno == ENOENT) {
    if (int err = MakeFolders(FolderOf(target))) return {Kind::kFailed, ErrorText(err)};
    fd = ::open(tmp.c_str(), flags, 0644);
  }
  if (fd < 0) return {Kind::kFailed, ErrorText(errno)};
  // Locked before it takes the store's name, so no other game can claim the
  // new file in between.
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (mode != 0644) ::fchmod(fd, mode);
  int err = WriteAll(fd, text);
  if (!err) err = SyncFile(fd);
  struct stat written;
  if (!err && ::fstat(fd, &written) != 0) err = errno;
  if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return {Kind::kFailed, ErrorText(err)};
  }
  Hold(fd, written.st_dev, written.st_ino);
  if (int sync = SyncFolder(FolderOf(target))) return {Kind::kFailed, ErrorText(sync)};
  return {};
}

// Renamed, never copied: the bytes stay exactly as they were, however large.
bool FileSink::KeepDamaged(std::string_view, std::string& where, std::string& why) {
  const std::string target = Resolve(path_);
  // Only what a store can be is moved: renaming a device or a FIFO aside
  // would take it from every other program that uses it.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    why = std::string("it is ") + KindOf(st.st_mode) + ", not a plain file";
    return false;
  }
  const std::string base = target + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = base;
  for (int n = 1; ::lstat(name.c_str(), &st) == 0; ++n) name = base + "-" + std::to_string(n);
  if (::rename(target.c_str(), name.c_str()) != 0) {
    if (errno == ENOENT) {  // someone else moved it
      where.clear();
      return true;
    }
    why = ErrorText(errno);
    return false;
  }
  Release();
  where = name;
  PruneAside(target, kKeptDamaged);
  return true;
}

std::string FileSink::DefaultPath() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    home = pw->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
#ifdef __APPLE__
  if (home.empty()) return {};
  return home + "/Library/Application Support/FourFaces/prefs.txt";
#else
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
    std::string data = x;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    return data + "/fourfaces/prefs.txt";
  }
  if (home.empty()) return {};
  return home + "/.local/share/fourfaces/prefs.txt";
#endif
}

}  // namespace ff
