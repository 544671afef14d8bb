#include "platform/web/WebStore.h"

#include <cstdlib>

#include "platform/web/WebJs.h"

namespace ff::web {

WebStore::WebStore() : name_("the browser's storage") {}

StoreSink::Loaded WebStore::Load(size_t max_bytes) {
  int denied = 0;
  char* text = ffjs_store_load(static_cast<int>(max_bytes + 1), &denied);
  if (denied) refused_ = true;
  Loaded r;
  if (!text) return r;
  r.kind = Loaded::Kind::kText;
  r.text = text;
  std::free(text);
  return r;
}

StoreSink::Saved WebStore::Save(std::string_view text) {
  if (ffjs_store_save(std::string(text).c_str())) {
    ++saves_;
    return {};
  }
  refused_ = true;
  return {Saved::Kind::kFailed, "the browser refused it"};
}

// The page copies its own text, so the copy holds what the browser kept,
// not what survived the trip into the game.
bool WebStore::KeepDamaged(std::string_view, std::string& where, std::string& why) {
  char* key = ffjs_store_keep_damaged();
  if (!key) {
    why = "the browser refused the copy";
    return false;
  }
  where = std::string("'") + key + "'";
  std::free(key);
  return true;
}

}  // namespace ff::web
