// The hint pointer: glides from the hinted option to its photo, drawing a trail, until the hint ends.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Trailgen : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  void Hinton(int ph, int bt);

  void Tclear(int v);

 private:
  std::array<Object*, 6> options{};
  std::array<Object*, 4> photos{};
  Object* tut = nullptr;
  Trail* ptrail = nullptr;
  Button* bulb = nullptr;
  int speed = 0;
  bool tutorial = false;
  bool toff = false;
  Vec3 orgin;
  int a = 0;
  int btn = 0;
  float wait = 1.0f;
};

}  // namespace ff
