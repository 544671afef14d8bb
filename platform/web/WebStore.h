// The preference store's text in the browser's localStorage, one key. When
// the browser denies storage or it is full, play goes on in memory and
// Refused() says so, for the page's notice. A damaged text is copied once
// under a key of its own (cut to a bounded size) before anything is saved
// over it, so the player's old progress can still be recovered by hand.
#pragma once
#include <string>

#include "app/Store.h"

namespace ff::web {

class WebStore : public StoreSink {
 public:
  WebStore();
  const std::string& Name() const override { return name_; }
  Loaded Load(size_t max_bytes) override;
  Saved Save(std::string_view text) override;
  bool KeepDamaged(std::string_view text, std::string& where, std::string& why) override;

  // True once the browser has refused to keep the store.
  bool Refused() const { return refused_; }
  int Saves() const { return saves_; }

 private:
  std::string name_;
  bool refused_ = false;
  int saves_ = 0;
};

}  // namespace ff::web
