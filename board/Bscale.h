// Remembers the option buttons' scales when the scene starts and restores them.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Bscale : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void RescaleButtns();

 private:
  std::array<Object*, 6> bscale{};
  std::vector<Vec3> sizx;
};

}  // namespace ff
