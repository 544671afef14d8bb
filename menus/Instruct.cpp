#include "menus/Instruct.h"

namespace ff {

FF_CONTROLLER(Instruct)

void Instruct::Fields(FieldVisitor& v) {
  v.Ref("instruction", instruction);
}

void Instruct::Ops(OpTable& t) {
  t.Add("INstructing", &Instruct::INstructing);
}

void Instruct::INstructing() {}

}  // namespace ff
