#include "board/UpperRight.h"

namespace ff {

FF_CONTROLLER(UpperRight)

void UpperRight::Fields(FieldVisitor& v) {
}

void UpperRight::Ops(OpTable& t) {
}

void UpperRight::OnTriggerEnter2D(Object& other) {}
void UpperRight::OnTriggerExit2D(Object& other) {}

}  // namespace ff
