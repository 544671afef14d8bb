#include "board/Droptwo.h"

namespace ff {

FF_CONTROLLER(Droptwo)

void Droptwo::Fields(FieldVisitor& v) {
  v.Int("ovalue", ovalue);
  v.Ref("b1", b1);
  v.Ref("b2", b2);
  v.Ref("b3", b3);
  v.Ref("b4", b4);
  v.Ref("b5", b5);
  v.Ref("b6", b6);
}

void Droptwo::Ops(OpTable& t) {
  t.Add("Ovalues", &Droptwo::Ovalues);
}

void Droptwo::OnDrop() {}
void Droptwo::Ovalues(int) {}

}  // namespace ff
