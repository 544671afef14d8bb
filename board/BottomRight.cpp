#include "board/BottomRight.h"

namespace ff {

FF_CONTROLLER(BottomRight)

void BottomRight::Fields(FieldVisitor& v) {
}

void BottomRight::Ops(OpTable& t) {
}

void BottomRight::OnTriggerEnter2D(Object& other) {}
void BottomRight::OnTriggerExit2D(Object& other) {}

}  // namespace ff
