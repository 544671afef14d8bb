#include "board/Dropfour.h"

namespace ff {

FF_CONTROLLER(Dropfour)

void Dropfour::Fields(FieldVisitor& v) {
  v.Int("ovalue", ovalue);
  v.Ref("b1", b1);
  v.Ref("b2", b2);
  v.Ref("b3", b3);
  v.Ref("b4", b4);
  v.Ref("b5", b5);
  v.Ref("b6", b6);
}

void Dropfour::Ops(OpTable& t) {
  t.Add("Ovalues", &Dropfour::Ovalues);
}

void Dropfour::OnDrop() {}
void Dropfour::Ovalues(int) {}

}  // namespace ff
