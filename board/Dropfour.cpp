#include "board/Dropfour.h"

#include <string>

#include "board/Board.h"
#include "feedback/Audiomanager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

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

// A neutral return: the option goes home with no cost and keeps its colour.
void Dropfour::OnDrop() {
  GetEngine().GetLog().Line("hello drop 3 is working " + std::to_string(ovalue));
  if (auto* am = GetScene().Find<Audiomanager>()) am->Noterror();
  board::SendHome({b1, b2, b3, b4, b5, b6}, ovalue);
}

void Dropfour::Ovalues(int v) { ovalue = v; }

}  // namespace ff
