#include "feedback/Tweeninganim.h"

namespace ff {

FF_CONTROLLER(Tweeninganim)

void Tweeninganim::Fields(FieldVisitor& v) {
  v.Ref("rew", rew);
  v.Ref("alpha", alpha);
  v.ColorField("col", col);
  v.Int("ct", ct);
}

void Tweeninganim::Ops(OpTable& t) {
  t.Add("Animate", &Tweeninganim::Animate);
  t.Add("Onre", &Tweeninganim::Onre);
  t.Add("Offre", &Tweeninganim::Offre);
  t.Add("Retime", &Tweeninganim::Retime);
}

void Tweeninganim::Start() {}
Color Tweeninganim::Getthecolor() { return {}; }
void Tweeninganim::Animate() {}
void Tweeninganim::Onre(int) {}
void Tweeninganim::Offre() {}
void Tweeninganim::Retime() {}

}  // namespace ff
