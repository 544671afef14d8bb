// The board's live cues for a name in hand: the photo a dragged name would
// land on glows, and the name chosen for tap-to-place wears a gold ring.
#pragma once
#include <array>

#include "platform/engine/Behaviour.h"

namespace ff {

class Boardcues : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override;
  void Update() override;

  // The photo (1 to 4) a dragged name is over now, 0 for none.
  int Target() const { return target_; }

 private:
  std::array<Object*, 4> zones{};   // where each photo takes a drop
  std::array<Object*, 4> glows{};   // shown behind photo N while it is the target
  std::array<Object*, 6> options{};
  Object* ring = nullptr;           // behind the chosen name
  int target_ = 0;
};

}  // namespace ff
