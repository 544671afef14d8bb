// The reward offer's colour cycle and its showing and hiding.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Tweeninganim : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  Color Getthecolor();

  void Animate();
  void Onre(int v);
  void Offre();
  void Retime();

 private:
  Object* rew = nullptr;
  Image* alpha = nullptr;
  Color col;
  int ct = 1;
};

}  // namespace ff
