// Writes a random tip into the tips panel.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Instruct : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void INstructing();
  // The tip for one draw of 1..9, or nullptr when the draw keeps the current line.
  static const char* TipFor(int draw);

 private:
  Text* instruction = nullptr;
};

}  // namespace ff
