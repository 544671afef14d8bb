// Checks, from outside the wallet, that the balance moves by exactly its
// awards and grants: within a run, balance + coins still counting = start +
// net awards + whole grants (amounts of 100); the store holds the balance at
// the end of every frame; and a new run starts where the last one would have
// ended, counts included. Used by monkey play and its tests.
#pragma once
#include <cstdint>
#include <string>

namespace ff {

class Engine;

class WalletCheck {
 public:
  explicit WalletCheck(Engine& engine);
  ~WalletCheck();
  // Empty when the wallet is sound; otherwise what is wrong.
  std::string Check();

 private:
  Engine& engine_;
  bool unloaded_ = false;
  int unloadTotal_ = 0;
};

}  // namespace ff
