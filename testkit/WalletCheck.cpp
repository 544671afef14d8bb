/*
 * Holds the wallet's figures against each other, against the store and against the previous
 * scene's closing total. The scene-unload hook records that total, and the next Check to find a
 * started wallet compares it once and drops it.
 */
#include "testkit/WalletCheck.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "progress/Progressdata.h"

namespace ff {

WalletCheck::WalletCheck(Engine& engine) : engine_(engine) {
  engine_.onSceneUnload = [this] {
    auto* p = engine_.Current()->Find<Progressdata>();
    if (p && p->Started()) {
      unloaded_ = true;
      unloadTotal_ = p->Coins() + p->PendingCoins();
    }
  };
}

// The hook captures `this`, so it must not outlive the object.
WalletCheck::~WalletCheck() { engine_.onSceneUnload = nullptr; }

std::string WalletCheck::Check() {
  auto* p = engine_.Current()->Find<Progressdata>();
  if (!p || !p->Started()) return "";
  if (unloaded_) {
    unloaded_ = false;
    if (p->StartCoins() != unloadTotal_)
      return "the new run starts with " + std::to_string(p->StartCoins()) + " coins, the last one ended with " +
             std::to_string(unloadTotal_);
  }
  // Wide: a balance near the 32-bit limits must not wrap the ledger itself.
  int64_t grants = int64_t{p->Coins()} + p->PendingCoins() - p->StartCoins() - p->RunAwards();
  // Start 200, balance 250, 75 counting and awards 25 leave 325 - 200 - 25 = 100, which passes;
  // 120 would not.
  if (grants % 100 != 0)
    return "balance " + std::to_string(p->Coins()) + " + counting " + std::to_string(p->PendingCoins()) +
           " is off its awards by " + std::to_string(grants);
  int stored = engine_.Prefs().ReadInt("koins", 0);
  if (stored != p->Coins()) return "the store holds " + std::to_string(stored) + " coins, the balance is " + std::to_string(p->Coins());
  return "";
}

}  // namespace ff
