/*
 * Marks a path as this process's temporary through a locked marker file beside it, so that a later
 * sweep can tell leftovers from paths in use. Take must come before anything is put at the path.
 * Release then drops the marker and leaves the path's contents, Remove deletes both, and
 * destruction alone leaves both on disk for RemoveStale. The file lock and the process-wide set of
 * held markers keep a sweep off a live claim.
 */
#include "platform/io/TempClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace ff {

namespace fs = std::filesystem;

namespace {

constexpr const char kToken[] = "fourfaces-temp ";

// The markers this process holds, for systems whose locks do not lock.
std::mutex& HeldLock() {
  static std::mutex m;
  return m;
}
// Used only under HeldLock: Take adds a key, Close erases it and RemoveStale looks it up.
std::set<std::string>& HeldMarkers() {
  static std::set<std::string> held;
  return held;
}
std::string Key(const std::string& marker) { return fs::absolute(marker).lexically_normal().string(); }

// Looks at the name itself without following a link, so a dangling link counts as taken.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

TempClaim::~TempClaim() { Close(); }

TempClaim::TempClaim(TempClaim&& other) noexcept
    : path_(std::exchange(other.path_, {})), fd_(std::exchange(other.fd_, -1)) {}

TempClaim& TempClaim::operator=(TempClaim&& other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::exchange(other.path_, {});
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Closing the descriptor frees the lock; the marker file and path_ stay, so the name can still be
// read after Release.
void TempClaim::Close() {
  if (fd_ < 0) return;
  {
    std::lock_guard<std::mutex> hold(HeldLock());
    HeldMarkers().erase(Key(path_ + kMarkerSuffix));
  }
  ::close(fd_);
  fd_ = -1;
}

bool TempClaim::Take(const std::string& path, std::string& why) {
  Close();
  path_.clear();
  const std::string marker = path + kMarkerSuffix;
  if (Exists(path)) {
    why = fs::path(path).filename().string() + " is there already";
    return false;
  }
  int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = fs::path(marker).filename().string() + " cannot be made (" + std::strerror(errno) + ")";
    return false;
  }
  // A sweep that opened the new, still empty marker leaves it alone; one
  // that holds its lock this instant makes this claim give way.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    why = fs::path(marker).filename().string() + " is busy";
    return false;
  }
  const std::string token = kToken + std::to_string(::getpid()) + "\n";
  bool written = ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size());
  // Looked at again because the path may have appeared after the first check and before the marker
  // was made.
  if (!written || Exists(path)) {
    why = written ? fs::path(path).filename().string() + " is there already"
                  : fs::path(marker).filename().string() + " cannot be written";
    ::unlink(marker.c_str());
    ::close(fd);
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(HeldLock());
    HeldMarkers().insert(Key(marker));
  }
  path_ = path;
  fd_ = fd;
  return true;
}

std::string TempClaim::TakeFree(const std::string& base, std::string& why) {
  // A name that fails is passed over for the next, up to base-1000; after that `why` holds the
  // last try's reason.
  for (int k = 1; k <= 1000; ++k) {
    std::string path = k == 1 ? base : base + "-" + std::to_string(k);
    if (Take(path, why)) return path;
  }
  return "";
}

// Unlinks the marker while its lock is still held, so a sweep that already opened it finds the
// name gone once the lock is free.
void TempClaim::Release() {
  if (fd_ < 0) return;
  ::unlink((path_ + kMarkerSuffix).c_str());
  Close();
}

void TempClaim::Remove() {
  if (fd_ < 0) return;
  std::error_code ignore;
  // The marker goes last, so a kill during the removal leaves it for a sweep to finish the work.
  fs::remove_all(path_, ignore);
  Release();
}

int TempClaim::RemoveStale(const std::string& folder, const std::string& prefix) {
  const std::string suffix = kMarkerSuffix;
  std::vector<fs::path> markers;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.size() > prefix.size() + suffix.size() && n.compare(0, prefix.size(), prefix) == 0 &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      markers.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& marker : markers) {
    {
      std::lock_guard<std::mutex> hold(HeldLock());
      if (HeldMarkers().count(Key(marker.string()))) continue;  // a live claim of this process
    }
    int fd = ::open(marker.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat held {}, named {};
    char head[sizeof kToken - 1] = {};
    // Ours only when it is a plain file that reads as a marker, its owner's
    // lock is free, and it is still the file of that name.
    bool stale = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                 ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                 std::memcmp(head, kToken, sizeof head) == 0 && ::lstat(marker.c_str(), &named) == 0 &&
                 named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (stale) {
      std::string subject = marker.string();
      subject.resize(subject.size() - suffix.size());
      std::error_code rm;
      fs::remove_all(subject, rm);
      // A subject that was never made is no error, so its marker goes and counts too; after a
      // failed removal the marker stays for the next sweep.
      if (!rm) {
        ::unlink(marker.c_str());
        ++removed;
      }
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace ff
