#include "board/Board.h"

#include "board/Dropone.h"
#include "platform/engine/Scene.h"

namespace ff::board {

void ReportQuarter(Behaviour& zone, Object& other, int quarter, bool entered) {
  if (other.tag != "options") return;
  if (Dropone* d = zone.GetScene().Find<Dropone>()) d->Contact(other, quarter, entered);
}

void SendHome(const std::array<Object*, 6>& options, int slot, const std::array<Vec3, 6>& home) {
  if (slot < 1 || slot > 6) return;
  if (Object* o = options[static_cast<size_t>(slot - 1)]) o->localPosition = home[static_cast<size_t>(slot - 1)];
}

}  // namespace ff::board
