// The fact ticker: one line of the fact text every 2 seconds, resuming where the last run stopped.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Behaviour.h"

namespace ff {

class TeleType : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  // The fact text split at every line feed, nothing trimmed.
  static std::vector<std::string> SplitLines(const std::string& text);

 private:
  std::vector<std::string> lines;
  const TextAsset* mfile = nullptr;
  int i = 0;
  Text* label = nullptr;
};

}  // namespace ff
