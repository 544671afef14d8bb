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
  // Made at once, on the calling thread: one photo decodes in well under a
  // second, reduced as it is read.
  bool Reframe(const std::string& photo, int x, int y, int w, int h, const std::string& out,
               std::string& why) override;
  bool TakeReframed(std::string& problem) override;

 private:
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<int> done_{0}, total_{0};
  std::mutex lock_;
  bool finished_ = false;
  Result result_;
  bool reframed_ = false;
  std::string reframeProblem_;
};

}  // namespace ff
