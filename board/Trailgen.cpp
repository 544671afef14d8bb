#include "board/Trailgen.h"

namespace ff {

FF_CONTROLLER(Trailgen)

void Trailgen::Fields(FieldVisitor& v) {
  v.Refs("options", options);
  v.Refs("photos", photos);
  v.Ref("tut", tut);
  v.Ref("ptrail", ptrail);
  v.Ref("bulb", bulb);
  v.Int("speed", speed);
  v.Bool("tutorial", tutorial);
  v.Bool("toff", toff);
  v.Vec3Field("orgin", orgin);
  v.Int("a", a);
  v.Int("btn", btn);
  v.Float("wait", wait);
}

void Trailgen::Ops(OpTable& t) {
  t.Add("Tclear", &Trailgen::Tclear);
}

void Trailgen::Awake() {}
void Trailgen::Start() {}
void Trailgen::Update() {}
void Trailgen::Hinton(int ph, int bt) {}
void Trailgen::Tclear(int) {}

}  // namespace ff
