// The preference store's text in a plain file (POSIX). Saves replace the file
// atomically (a temporary beside it, synced, renamed over it), so a reader
// sees the old text or the new one, never part of either. A symlinked store
// saves into its target; a read-only file is never replaced; a damaged file
// is renamed aside as <file>.bad-<unix-seconds>, newest few kept.
// One game at a time: the file this game loaded or last saved is held under
// an advisory lock (flock), and a second game on the same file is refused.
// Only regular files are read; a FIFO or a device is refused, not opened.
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/io/StoreSink.h"

namespace ff {

class FileSink : public StoreSink {
 public:
  explicit FileSink(std::string path);
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  ~FileSink() override;

  const std::string& Name() const override { return path_; }
  Loaded Load(size_t max_bytes) override;
  Saved Save(std::string_view text) override;
  bool KeepDamaged(std::string_view text, std::string& where, std::string& why) override;

  // How many set-aside copies are kept; older ones are deleted.
  static constexpr int kKeptDamaged = 8;

  // The per-user data folder's prefs.txt; empty when the system names no home.
  static std::string DefaultPath();

 private:
  // Takes `fd` as the file this game holds, dropping any earlier one.
  void Hold(int fd, dev_t dev, ino_t ino);
  void Release();
  void RemoveStaleTemporaries(const std::string& target) const;

  std::string path_;
  int held_fd_ = -1;  // open and flock'ed: the file this game loaded or last saved
  dev_t held_dev_ = 0;
  ino_t held_ino_ = 0;
  bool ever_held_ = false;  // a file was loaded or saved by this game
};

}  // namespace ff
