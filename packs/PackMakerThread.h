// The desktop's and the headless driver's pack builder: the pack tool's own
// build (packs/Pack.h) on one worker thread, which itself makes the
// photos on every core. Progress and the result cross to the main thread
// under a lock; the game's frames never wait for a build, nor for the
// import of a shared pack, which runs on the same thread.
#pragma once
#include <atomic>
#include <functional>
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
  bool StartImport(const std::string& zip, const std::string& out, std::string& why) override;
  Progress Poll() override;
  // Made at once, on the calling thread: one photo decodes in well under a
  // second, reduced as it is read.
  bool Reframe(const Framing& job, std::string& why) override;

 private:
  bool Run(std::function<Result()> job, std::string& why);

  std::thread worker_;
  std::atomic<int> done_{0}, total_{0};
};

}  // namespace ff
