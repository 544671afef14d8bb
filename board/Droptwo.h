// Return zone: an option released over it goes home with no penalty.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class Droptwo : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kDrop; }
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  void OnDrop() override;

  void Ovalues(int v);

 private:
  int ovalue = 0;
  Object* b1 = nullptr;
  Object* b2 = nullptr;
  Object* b3 = nullptr;
  Object* b4 = nullptr;
  Object* b5 = nullptr;
  Object* b6 = nullptr;
};

}  // namespace ff
