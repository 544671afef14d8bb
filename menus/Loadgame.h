// The splash: shows for 4 seconds, then loads the game scene.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Loadgame : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Loadnew();

 private:
  // The splash's progress bar, if the scene has one: it only shows how far
  // the wait has come.
  Image* bar_ = nullptr;
  double shownAt_ = 0;
};

}  // namespace ff
