/*
 * Reads a whole file into memory, or words the reason it could not. CheckRegular judges kind and
 * size first, and only a file that passes goes on to ReadStart.
 */
#include "packs/Image.h"

#include "platform/io/Files.h"

namespace ff::pack {

std::string ReadSmallFile(const std::filesystem::path& path, uintmax_t limit, std::string& out) {
  io::Regular file = io::CheckRegular(path, limit);
  switch (file.kind) {
    case io::Regular::kOk: break;
    case io::Regular::kMissing: return "the file cannot be read (" + (file.why.empty() ? "missing" : file.why) + ")";
    case io::Regular::kNotRegular: return "the file cannot be read (not a regular file)";
    case io::Regular::kUnreadable: return "the file cannot be read (" + file.why + ")";
    case io::Regular::kTooLarge: return FileSizeError(file.size, limit);
  }
  // Asks for the size that was just held against `limit`.
  if (!io::ReadStart(path, static_cast<size_t>(file.size), out)) return "the file cannot be read";
  return "";
}

}  // namespace ff::pack
