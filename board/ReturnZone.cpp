#include "board/ReturnZone.h"

#include "board/Board.h"
#include "board/Dropone.h"
#include "feedback/Audiomanager.h"
#include "platform/engine/Scene.h"

namespace ff {

void ReturnZone::Fields(FieldVisitor& v) {
  v.Int("ovalue", ovalue);
  v.Ref("b1", b1);
  v.Ref("b2", b2);
  v.Ref("b3", b3);
  v.Ref("b4", b4);
  v.Ref("b5", b5);
  v.Ref("b6", b6);
}

// A neutral return: the option goes home with no cost and keeps its colour.
void ReturnZone::OnDrop() {
  BeforeReturn();
  if (auto* am = GetScene().Find<Audiomanager>()) am->Noterror();
  board::SendHome({b1, b2, b3, b4, b5, b6}, ovalue, HomeFromTop() ? board::kHomeFromTop : board::kHome);
}

void ReturnZone::OnPointerDown() {
  if (auto* board = GetScene().Find<Dropone>()) board->CancelTap();
}

}  // namespace ff
