// The preference stores a front end starts the app with: the file the
// desktop and the headless driver keep, and the interface a front end with
// a store of its own implements (StoreSink: the page keeps localStorage).
#pragma once
#include <memory>
#include <string>

#include "platform/engine/PrefStore.h"
#include "platform/io/StoreSink.h"

namespace ff {

// The store kept in the file at `path` (platform/io/FileSink: replaced
// atomically, held by one game at a time, a damaged one set aside).
std::unique_ptr<PrefStore> FileStore(const std::string& path);

// The per-user data folder's store file; empty when the system names no home.
std::string DefaultStoreFile();

}  // namespace ff
