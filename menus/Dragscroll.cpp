/*
 * Turns a vertical finger drag into whole list steps, sending Yourpeople only the steps not yet
 * sent.
 */
#include "menus/Dragscroll.h"

#include <cmath>

#include "menus/Yourpeople.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Dragscroll, "Yourpeople")

void Dragscroll::Fields(FieldVisitor& v) {
  v.Int("list", list);
  v.Float("step", step);
}

void Dragscroll::OnPointerDown() {
  startY_ = GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen()).y;
  moved_ = 0;
}

// A finger moving up brings the lines below into view.
void Dragscroll::OnDrag() {
  float dy = GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen()).y - startY_;
  // Truncation gives whole steps toward zero, and the floor of 1 prevents division by zero. With
  // step 130, dy 300 gives 2; if moved_ is 1, one more step is sent.
  int steps = static_cast<int>(std::trunc(dy / std::max(1.0f, step)));
  if (steps == moved_) return;
  if (auto* people = GetScene().Find<Yourpeople>()) people->Scroll(list, steps - moved_);
  moved_ = steps;
}

void Dragscroll::OnEndDrag() { moved_ = 0; }

}  // namespace ff
