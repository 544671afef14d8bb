#include "board/BottomLeft.h"

#include "board/Board.h"

namespace ff {

FF_CONTROLLER(BottomLeft)

void BottomLeft::Fields(FieldVisitor& v) {}

void BottomLeft::Ops(OpTable& t) {}

void BottomLeft::OnTriggerEnter2D(Object& other) { board::ReportQuarter(*this, other, 3, true); }
void BottomLeft::OnTriggerExit2D(Object& other) { board::ReportQuarter(*this, other, 3, false); }

}  // namespace ff
