#include "board/UpperLeft.h"

namespace ff {

FF_CONTROLLER(UpperLeft)

void UpperLeft::Fields(FieldVisitor& v) {
}

void UpperLeft::Ops(OpTable& t) {
}

void UpperLeft::OnTriggerEnter2D(Object& other) {}
void UpperLeft::OnTriggerExit2D(Object& other) {}

}  // namespace ff
