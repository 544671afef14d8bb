// The desktop's and the headless driver's pack builder: the pack tool's own
// build (packs/Pack.h) on one worker thread, which itself makes the
// photos on every core. Progress and the result cross to the main thread
// under a lock; the game's frames never wait for a build.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

#include "packs/PackMaker.h"

namespace ff {

class PackMakerThread : public PackMaker {
 public:
  PackMakerThread() = default;
  // Waits for a build under way: a pack half written would be left behind.
  ~PackMakerThread() override;
  PackMakerThread(const PackMakerThread&) = delete;
  PackMakerThread& operator=(const PackMakerThread&) = delete;

  bool Start(const std::string& source, const std::string& out, std::string& why) override;
  Progress Poll() override;
  bool Take(Result& result) override;

 private:
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<int> done_{0}, total_{0};
  std::mutex lock_;
  bool finished_ = false;
  Result result_;
};

}  // namespace ff
