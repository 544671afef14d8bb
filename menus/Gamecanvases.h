// Picks the starting screen of the game scene and the plane distance of one canvas.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Gamecanvases : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Reload();
  void Planechange(float v);

 private:
  Object* c1 = nullptr;
  Object* c2 = nullptr;
  Object* m1 = nullptr;
  Object* m2 = nullptr;
  Object* m3 = nullptr;
  Canvas* ca2 = nullptr;
  float pd = 0;
  int rl = 0;
  Animator* cm = nullptr;
};

}  // namespace ff
