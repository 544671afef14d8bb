/*
 * Passes drag, zoom and arrow input on to Yourpeople, which does the framing; without one in the
 * scene the input has no effect.
 */
#include "menus/Framedrag.h"

#include "menus/Yourpeople.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Framedrag, "Yourpeople")

void Framedrag::OnPointerDown() { last_ = GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen()); }

void Framedrag::OnDrag() {
  Vec3 now = GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen());
  if (auto* people = GetScene().Find<Yourpeople>()) people->FrameBy(now.x - last_.x, now.y - last_.y);
  // Moving the reference makes the next delta cover only the movement since this event, not since
  // the press.
  last_ = now;
}

void Framedrag::OnZoom(std::optional<Vec3> at, float factor) {
  auto* people = GetScene().Find<Yourpeople>();
  if (!people) return;
  if (at) people->FrameZoomAt(at->x, at->y, factor);
  else people->FrameZoom(factor);
}

bool Framedrag::OnArrow(FocusKey key) {
  auto* people = GetScene().Find<Yourpeople>();
  // False also when there is no Yourpeople to take the key.
  return people && people->FrameArrow(key);
}

}  // namespace ff
