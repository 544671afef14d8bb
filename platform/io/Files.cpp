/*
 * Checks a path before it is read and replaces a file whole, handing failures back in the return
 * value for the caller to word.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ff::io {

namespace fs = std::filesystem;

Regular CheckRegular(const fs::path& path, uintmax_t limit) {
  Regular r;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return {Regular::kMissing, 0, ec ? ec.message() : ""};
  if (!fs::is_regular_file(st)) return {Regular::kNotRegular, 0, ""};
  r.size = fs::file_size(path, ec);
  // Tested before the limit: on failure file_size returns the largest uintmax_t, which would
  // otherwise pass for a file that is too large.
  if (ec) return {Regular::kUnreadable, 0, ec.message()};
  if (r.size > limit) r.kind = Regular::kTooLarge;
  return r;
}

std::string ReplaceFile(const fs::path& file, std::string_view bytes) {
  fs::path tmp = file;
  tmp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  int err = 0;
  // One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
  // byte 4 with 6 left.
  for (size_t done = 0; done < bytes.size() && !err;) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return std::strerror(err);
  }
  return "";
}

}  // namespace ff::io
