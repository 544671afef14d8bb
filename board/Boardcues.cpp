#include "board/Boardcues.h"

#include "board/Dropone.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(Boardcues)

void Boardcues::Fields(FieldVisitor& v) {
  v.Refs("zones", zones);
  v.Refs("glows", glows);
  v.Refs("options", options);
  v.Ref("ring", ring);
}

// Runs every frame after the drag has moved the name: the cue follows the
// finger in the frame it moves.
void Boardcues::Update() {
  target_ = 0;
  if (Object* held = GetEngine().Dragged()) {
    Vec3 p = held->WorldPosition();
    for (size_t i = 0; i < zones.size(); ++i)
      if (zones[i] && zones[i]->WorldRect().Contains(p.x, p.y)) target_ = static_cast<int>(i) + 1;
  }
  for (size_t i = 0; i < glows.size(); ++i)
    if (glows[i]) glows[i]->SetShown(target_ == static_cast<int>(i) + 1);

  if (!ring) return;
  const Dropone* board = GetScene().Find<Dropone>();
  int chosen = board ? board->TappedSlot() : 0;
  Object* option = chosen >= 1 && chosen <= 6 ? options[static_cast<size_t>(chosen - 1)] : nullptr;
  ring->SetShown(option != nullptr);
  if (option) ring->SetWorldPosition(option->WorldPosition());
}

}  // namespace ff
