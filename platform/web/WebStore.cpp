#include "platform/web/WebStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/web/WebJs.h"

namespace ff::web {

void WebStore::Prepare() {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  int denied = 0;
  char* text = ffjs_store_load(&denied);
  if (denied) refused_ = true;
  if (!text) return;
  {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::free(text);
  // What came from the browser needs no copy back.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    ino_ = st.st_ino;
    mtime_ = st.st_mtime;
    size_ = st.st_size;
  }
}

void WebStore::Sync() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return;
  // The store replaces its file by a rename, so a new save is a new inode.
  if (st.st_ino == ino_ && st.st_mtime == mtime_ && st.st_size == size_) return;
  ino_ = st.st_ino;
  mtime_ = st.st_mtime;
  size_ = st.st_size;
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (ffjs_store_save(text.str().c_str())) {
    ++saves_;
  } else {
    refused_ = true;
  }
}

}  // namespace ff::web
