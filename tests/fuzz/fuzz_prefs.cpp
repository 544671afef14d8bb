// Fuzzes the store file reader: any bytes on disk must load or be set aside,
// never crash, hang or leak.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/io/FileSink.h"
#include "platform/engine/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    char t[] = "/tmp/fuzzprefs-XXXXXX";
    return std::string(mkdtemp(t));
  }();
  std::string path = dir + "/prefs.txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  {
    ff::PrefStore store(std::make_unique<ff::FileSink>(path), [](const std::string&) {});
    store.WriteInt("koins", store.ReadInt("koins", 0) + 1);
  }
  // Whatever was set aside goes, so the folder does not grow.
  std::string cmd = "rm -f " + dir + "/prefs.txt*";
  if (std::system(cmd.c_str()) != 0) return 0;
  return 0;
}
