// The photo of the face being named, dragged with a finger or the mouse:
// every move goes to the "Your people" screen, which moves the frame the
// board will show over the photo.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace ff {

class Framedrag : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kPointerDown | kDrag; }
  void OnPointerDown() override;
  void OnDrag() override;

 private:
  Vec3 last_;
};

}  // namespace ff
