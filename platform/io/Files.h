// The file operations the layers above share, each written once:
//  - CheckRegular / ReadStart: a whole file read only when it is a regular
//    file of bounded size (a FIFO or a device would block or never end);
//  - ReplaceFile: a file replaced whole through a synced temporary beside it
//    and one rename, so a kill leaves the old bytes or the new ones.
// Each reports what went wrong in a form its caller words for its reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace ff::io {

struct Regular {
  enum Kind {
    kOk,          // a regular file (a link to one is fine) within the limit
    kMissing,     // nothing there, or its status cannot be read; `why` says
    kNotRegular,  // a folder, FIFO, device or socket
    kUnreadable,  // its size cannot be read; `why` says
    kTooLarge,    // `size` is over the limit
  };
  Kind kind = kOk;
  uintmax_t size = 0;  // kOk, kTooLarge
  std::string why;     // kMissing (empty when simply missing), kUnreadable
};
Regular CheckRegular(const std::filesystem::path& path, uintmax_t limit);

// Up to `most` bytes from the start of `path` into `out` (std::string or a
// vector of bytes); false when it cannot be opened or a read fails.
template <class Bytes>
bool ReadStart(const std::filesystem::path& path, size_t most, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(most);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(most));
  out.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

// Replaces `file` by `bytes`; the system's words when it could not (the old
// file then stands as it was, and no temporary is left).
std::string ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ff::io
