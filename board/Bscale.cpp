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

void Bscale::Start() {}
void Bscale::RescaleButtns() {}

}  // namespace ff
