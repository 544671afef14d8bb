// A list the player scrolls with a finger: dragging up or down on the object
// this sits on moves the list of the "Your people" screen named by `list`
// (0 the problems of a build, 1 the faces of a pack) by one step for every
// `step` canvas units dragged.
#pragma once
#include "platform/engine/Behaviour.h"

namespace ff {

class Dragscroll : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kPointerDown | kDrag; }
  // The finger is measured from where it went down, not from where the drag began.
  void OnPointerDown() override;
  void OnBeginDrag() override {}
  void OnDrag() override;
  void OnEndDrag() override;
  void Fields(FieldVisitor& v) override;

 private:
  int list = 0;
  float step = 130;
  float startY_ = 0;
  int moved_ = 0;
};

}  // namespace ff
