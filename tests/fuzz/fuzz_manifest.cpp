// Fuzzes the pack manifest reader: any manifest must load or stop with a
// ContentError, never crash, hang, leak or read outside the pack.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dirs = [] {
    char t[] = "/tmp/fuzzpack-XXXXXX";
    std::string r = mkdtemp(t);
    std::filesystem::create_directories(r + "/content/scenes");
    std::filesystem::create_directories(r + "/pack");
    std::ofstream(r + "/content/scenes/splash.json") << R"({"objects": []})";
    std::ofstream(r + "/content/scenes/game.json") << R"({"objects": []})";
    // A few real pictures for manifests that name them.
    for (const char* f : {"a.png", "b.png"})
      std::filesystem::copy_file(FF_SOURCE_DIR "/tests/fuzz/corpus/tiny.png", r + "/pack/" + f,
                                 std::filesystem::copy_options::overwrite_existing);
    return r;
  }();
  std::ofstream(dirs + "/pack/manifest.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    ff::Content::Load(dirs + "/content", dirs + "/pack");
  } catch (const ff::ContentError&) {
  }
  return 0;
}
