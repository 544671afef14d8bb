// Fuzzes the scene loader: any game scene description must build or stop with
// a ContentError, never crash, hang or leak.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"

// The temporary folder and its splash scene are made once per process, and each input then
// rewrites only game.json, so runs stay fast.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    char t[] = "/tmp/fuzzscene-XXXXXX";
    std::string r = mkdtemp(t);
    std::filesystem::create_directories(r + "/scenes");
    std::ofstream(r + "/scenes/splash.json") << R"({"objects": []})";
    return r;
  }();
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before Load reads them.
  std::ofstream(root + "/scenes/game.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
  // Only ContentError is caught; another exception escapes and counts as a crash.
  try {
    ff::Content content = ff::Content::Load(root, FF_SOURCE_DIR "/content/pools");
    ff::PrefStore prefs;
    ff::Engine engine(content, prefs);
    engine.Boot(1);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  } catch (const ff::ContentError&) {
  }
  return 0;
}
