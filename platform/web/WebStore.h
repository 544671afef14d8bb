// Keeps the preference store in the browser's localStorage. The store itself
// stays file-based on the in-memory file system: its text is put there from
// localStorage before the store is built, and every time the store has
// replaced its file, the new text goes back to localStorage. When the browser
// denies storage or it is full, play goes on in memory and Refused() says so.
#pragma once
#include <string>
#include <sys/types.h>

namespace ff::web {

class WebStore {
 public:
  explicit WebStore(std::string path) : path_(std::move(path)) {}
  // Before the store is built: the saved text, if any, becomes its file.
  void Prepare();
  // After a frame or a flush: copies a newly saved file to the browser.
  void Sync();
  const std::string& Path() const { return path_; }
  // True once the browser has refused to keep the store.
  bool Refused() const { return refused_; }
  int Saves() const { return saves_; }

 private:
  std::string path_;
  ino_t ino_ = 0;
  time_t mtime_ = 0;
  off_t size_ = -1;
  bool refused_ = false;
  int saves_ = 0;
};

}  // namespace ff::web
