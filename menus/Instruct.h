// Writes a random tip into the tips panel.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class Instruct : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void INstructing();

 private:
  Text* instruction = nullptr;
};

}  // namespace ff
