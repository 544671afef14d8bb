/*
 * Links the option names to the board's numbered places. Zone contacts go on to the scene's
 * Dropone, while the overlap test and the homing work only on what the caller passes in. No state
 * is kept between calls.
 */
#include "board/Board.h"

#include <algorithm>

#include "board/Dropone.h"
#include "platform/engine/Scene.h"

namespace ff::board {

void ReportQuarter(Behaviour& zone, Object& other, int quarter, bool entered) {
  if (other.tag != "options") return;
  // In a scene with no Dropone the contact is ignored.
  if (Dropone* d = zone.GetScene().Find<Dropone>()) d->Contact(other, quarter, entered);
}

int QuarterUnder(const Rect& name, const std::array<const Object*, 4>& zones) {
  int best = 0;
  float most = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    if (!zones[i] || !zones[i]->Shown()) continue;
    Rect z = zones[i]->WorldRect();
    // Spans -50..50 and 20..100 overlap by 50 - 20 = 30; a gap comes out negative.
    float w = std::min(name.cx + name.w / 2, z.cx + z.w / 2) - std::max(name.cx - name.w / 2, z.cx - z.w / 2);
    float h = std::min(name.cy + name.h / 2, z.cy + z.h / 2) - std::max(name.cy - name.h / 2, z.cy - z.h / 2);
    // Two negative sides would multiply to a positive area.
    if (w <= 0 || h <= 0) continue;
    // On equal areas the lower quarter stays.
    if (w * h > most) {
      most = w * h;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

void SendHome(const std::array<Object*, 6>& options, int slot, const std::array<Vec3, 6>& home) {
  if (slot < 1 || slot > 6) return;
  if (Object* o = options[static_cast<size_t>(slot - 1)]) o->localPosition = home[static_cast<size_t>(slot - 1)];
}

}  // namespace ff::board
