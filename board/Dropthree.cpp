#include "board/Dropthree.h"

#include <string>

#include "board/Board.h"
#include "feedback/Audiomanager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace ff {

FF_CONTROLLER(Dropthree)

void Dropthree::Fields(FieldVisitor& v) {
  v.Int("ovalue", ovalue);
  v.Ref("b1", b1);
  v.Ref("b2", b2);
  v.Ref("b3", b3);
  v.Ref("b4", b4);
  v.Ref("b5", b5);
  v.Ref("b6", b6);
}

void Dropthree::Ops(OpTable& t) {
  t.Add("Ovalues", &Dropthree::Ovalues);
}

// A neutral return: the option goes home with no cost and keeps its colour.
void Dropthree::OnDrop() {
  if (auto* am = GetScene().Find<Audiomanager>()) am->Noterror();
  board::SendHome({b1, b2, b3, b4, b5, b6}, ovalue, board::kHomeFromTop);
}

void Dropthree::Ovalues(int v) { ovalue = v; }

}  // namespace ff
