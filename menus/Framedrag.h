// The photo of the face being named, framed by the player: a drag of a
// finger or the mouse moves the frame the board will show over the photo, a
// pinch or the wheel brings it closer or wider about the point between the
// fingers (or under the pointer), and the arrow keys move it. Each goes to
// the "Your people" screen, which keeps the frame.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace ff {

class Framedrag : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kPointerDown | kDrag | kZoom | kArrows; }
  void OnPointerDown() override;
  void OnDrag() override;
  void OnZoom(std::optional<Vec3> at, float factor) override;
  bool OnArrow(FocusKey key) override;

 private:
  Vec3 last_;
};

}  // namespace ff
