#include "board/Bscale.h"

namespace ff {

FF_CONTROLLER(Bscale)

void Bscale::Fields(FieldVisitor& v) {
  v.Refs("bscale", bscale);
  v.Vec3List("sizx", sizx);
}

void Bscale::Ops(OpTable& t) {
  t.Add("RescaleButtns", &Bscale::RescaleButtns);
}

// The scales the scene gives the buttons are the ones every new board restores.
void Bscale::Start() {
  sizx.assign(bscale.size(), Vec3{1, 1, 1});
  for (size_t i = 0; i < bscale.size(); ++i)
    if (bscale[i]) sizx[i] = bscale[i]->localScale;
}

// Before the scales are recorded there is nothing to restore.
void Bscale::RescaleButtns() {
  for (size_t i = 0; i < bscale.size() && i < sizx.size(); ++i)
    if (bscale[i]) bscale[i]->localScale = sizx[i];
}

}  // namespace ff
