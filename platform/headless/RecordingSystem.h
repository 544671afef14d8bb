// Headless system calls: nothing opens, nothing is shared; every call is kept
// for the driver's dumps and for tests.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/System.h"

namespace ff {

class RecordingSystem : public SystemCalls {
 public:
  void OpenUrl(const std::string& url) override { calls_.push_back("open " + url); }
  void ShareText(const std::string& subject, const std::string& text,
                 const std::string& chooserTitle) override {
    calls_.push_back("share [" + chooserTitle + "] text/plain subject=" + subject + " text=" + text);
  }
  void Quit() override { calls_.push_back("quit"); }
  void Vibrate(int milliseconds) override { calls_.push_back("vibrate " + std::to_string(milliseconds)); }
  void Announce(const std::string& text) override { announced_.push_back(text); }
  // The question waits for the script's `type`; it is recorded as a call.
  void AskText(const std::string& prompt, const std::string& initial, int,
               std::function<void(bool ok, const std::string& text)> done) override {
    calls_.push_back("ask [" + prompt + "] " + initial);
    asked_ = std::move(done);
  }
  // Answers the question asked last; false when none waits.
  bool AnswerText(const std::string& text) {
    if (!asked_) return false;
    auto done = std::exchange(asked_, nullptr);
    done(true, text);
    return true;
  }
  std::vector<std::string> Take() { return std::exchange(calls_, {}); }
  // What the game said for screen readers since the last call, apart from
  // the calls, so dumps of the calls read as before.
  std::vector<std::string> TakeAnnounced() { return std::exchange(announced_, {}); }
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  std::vector<std::string> calls_, announced_;
  std::function<void(bool, const std::string&)> asked_;
};

}  // namespace ff
