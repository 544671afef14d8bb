#include "board/Boardcues.h"

#include "board/Board.h"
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
  // The photo the name would count for if let go now.
  if (Object* held = GetEngine().Dragged()) {
    std::array<const Object*, 4> under{};
    for (size_t i = 0; i < zones.size() && i < under.size(); ++i) under[i] = zones[i];
    target_ = board::QuarterUnder(held->WorldRect(), under);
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
