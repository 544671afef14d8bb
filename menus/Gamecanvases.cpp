#include "menus/Gamecanvases.h"

namespace ff {

FF_CONTROLLER(Gamecanvases)

void Gamecanvases::Fields(FieldVisitor& v) {
  v.Ref("c1", c1);
  v.Ref("c2", c2);
  v.Ref("m1", m1);
  v.Ref("m2", m2);
  v.Ref("m3", m3);
  v.Ref("ca2", ca2);
  v.Float("pd", pd);
  v.Int("rl", rl);
  v.Ref("cm", cm);
}

void Gamecanvases::Ops(OpTable& t) {
  t.Add("Reload", &Gamecanvases::Reload);
  t.Add("Planechange", &Gamecanvases::Planechange);
}

void Gamecanvases::Awake() {}
void Gamecanvases::Start() {}
void Gamecanvases::Reload() {}
void Gamecanvases::Planechange(float) {}

}  // namespace ff
