/*
 * Fades an image through random colours without end and controls when the reward object shows:
 * Onre can show it once, while Offre hides it and has Retime bring it back.
 */
#include "feedback/Tweeninganim.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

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

void Tweeninganim::Start() { Animate(); }

Color Tweeninganim::Getthecolor() {
  Random& rng = GetEngine().Rng();
  float r = rng.Value(), g = rng.Value(), b = rng.Value();
  return {r, g, b, 1};
}

// Each finished step starts the next, for as long as the scene lives.
void Tweeninganim::Animate() {
  col = Getthecolor();
  if (!alpha) return;
  GetScene().GetTweens().ColorTo(alpha, col, 0.5, [this] { Animate(); });
}

void Tweeninganim::Onre(int re) {
  // ct starts at 1 and becomes 2 after the first accepted call, so later calls do nothing; a re
  // other than 1 leaves the latch unused.
  if (re != 1 || ct != 1) return;
  if (rew) rew->SetShown(true);
  ct = 2;
}

void Tweeninganim::Offre() {
  if (rew) rew->SetShown(false);
  Retime();
}

void Tweeninganim::Retime() {
  // Shows the object after 100 seconds without consulting ct, so a spent latch does not stop it.
  GetScene().StartSequence(Sequence().Wait(100).Do([this] {
    if (rew) rew->SetShown(true);
  }));
}

}  // namespace ff
