#include "board/Dragone.h"

namespace ff {

FF_CONTROLLER(Dragone)

void Dragone::Fields(FieldVisitor& v) {
  v.Ref("cg", cg);
  v.Int("bvalue", bvalue);
  v.Ref("bc1", bc1);
  v.Ref("bc2", bc2);
  v.Ref("bc3", bc3);
  v.Ref("bc4", bc4);
  v.Ref("bc5", bc5);
  v.Ref("bc6", bc6);
}

void Dragone::Ops(OpTable& t) {
}

void Dragone::Awake() {}
void Dragone::OnPointerDown() {}
void Dragone::OnBeginDrag() {}
void Dragone::OnDrag() {}
void Dragone::OnEndDrag() {}

}  // namespace ff
