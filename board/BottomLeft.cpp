#include "board/BottomLeft.h"

namespace ff {

FF_CONTROLLER(BottomLeft)

void BottomLeft::Fields(FieldVisitor& v) {
}

void BottomLeft::Ops(OpTable& t) {
}

void BottomLeft::OnTriggerEnter2D(Object& other) {}
void BottomLeft::OnTriggerExit2D(Object& other) {}

}  // namespace ff
