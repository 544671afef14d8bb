// Trigger zone over quarter 4: reports an option entering or leaving it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class BottomRight : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kTrigger; }
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  void OnTriggerEnter2D(Object& other) override;
  void OnTriggerExit2D(Object& other) override;

 private:
};

}  // namespace ff
