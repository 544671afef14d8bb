#include "board/UpperLeft.h"

#include "board/Board.h"

namespace ff {

FF_CONTROLLER(UpperLeft)

void UpperLeft::Fields(FieldVisitor& v) {}

void UpperLeft::Ops(OpTable& t) {}

void UpperLeft::OnTriggerEnter2D(Object& other) { board::ReportQuarter(*this, other, 1, true); }
void UpperLeft::OnTriggerExit2D(Object& other) { board::ReportQuarter(*this, other, 1, false); }

}  // namespace ff
