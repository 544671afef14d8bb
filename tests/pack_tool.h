// What fourfaces-pack prints for a folder, one line each: the words every
// builder of the game is held to.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace ff::test {

inline std::vector<std::string> PackToolLines(const std::filesystem::path& src, const std::filesystem::path& out) {
  std::string cmd = std::string(FF_PACK_BIN) + " --quiet '" + src.string() + "' '" + out.string() + "' 2>&1";
  std::vector<std::string> lines;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::string all;
  while (p && fgets(buf, sizeof buf, p)) all += buf;
  if (p) pclose(p);
  size_t at = 0;
  for (size_t nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
    if (nl > at) lines.push_back(all.substr(at, nl - at));
  return lines;
}

}  // namespace ff::test
