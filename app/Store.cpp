/*
 * Wraps a FileSink for the given path in a PrefStore the caller owns, and passes on FileSink's
 * default path.
 */
#include "app/Store.h"

#include "platform/io/FileSink.h"

namespace ff {

std::unique_ptr<PrefStore> FileStore(const std::string& path) {
  return std::make_unique<PrefStore>(std::make_unique<FileSink>(path));
}

std::string DefaultStoreFile() { return FileSink::DefaultPath(); }

}  // namespace ff
