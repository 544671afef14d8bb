#include "menus/Backbtns.h"

namespace ff {

FF_CONTROLLER(Backbtns)

void Backbtns::Fields(FieldVisitor& v) {
  v.Ref("bm", bm);
  v.Ref("bc", bc);
  v.Ref("bl", bl);
  v.Ref("bpl", bpl);
  v.Ref("bsa", bsa);
  v.Ref("bsb", bsb);
  v.Ref("bo", bo);
  v.Ref("be", be);
  v.Int("b", b);
  v.Int("c", c);
  v.Int("a", a);
}

void Backbtns::Ops(OpTable& t) {
  t.Add("Bchange", &Backbtns::Bchange);
  t.Add("Cchange", &Backbtns::Cchange);
  t.Add("Achange", &Backbtns::Achange);
}

void Backbtns::Start() {}
void Backbtns::Update() {}
void Backbtns::Bchange(int) {}
void Backbtns::Cchange(int) {}
void Backbtns::Achange(int) {}

}  // namespace ff
