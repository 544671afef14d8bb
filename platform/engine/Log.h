// The diagnostic log: one plain line each, no level or prefix.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ff {

class Log {
 public:
  void Line(std::string line) {
    if (echo) echo(line);
    recent_.push_back(std::move(line));
    if (recent_.size() > kKeep) recent_.erase(recent_.begin(), recent_.begin() + kKeep / 2);
  }
  // Lines since the last call (for dumps and tests).
  std::vector<std::string> Take() { return std::exchange(recent_, {}); }
  const std::vector<std::string>& Recent() const { return recent_; }
  std::function<void(const std::string&)> echo;

 private:
  static constexpr size_t kKeep = 4096;
  std::vector<std::string> recent_;
};

}  // namespace ff
