#include "board/UpperRight.h"

#include "board/Board.h"

namespace ff {

FF_CONTROLLER(UpperRight)

void UpperRight::Fields(FieldVisitor& v) {}

void UpperRight::Ops(OpTable& t) {}

void UpperRight::OnTriggerEnter2D(Object& other) { board::ReportQuarter(*this, other, 2, true); }
void UpperRight::OnTriggerExit2D(Object& other) { board::ReportQuarter(*this, other, 2, false); }

}  // namespace ff
