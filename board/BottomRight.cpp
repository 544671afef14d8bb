#include "board/BottomRight.h"

#include "board/Board.h"

namespace ff {

FF_CONTROLLER(BottomRight)

void BottomRight::Fields(FieldVisitor& v) {}

void BottomRight::Ops(OpTable& t) {}

void BottomRight::OnTriggerEnter2D(Object& other) { board::ReportQuarter(*this, other, 4, true); }
void BottomRight::OnTriggerExit2D(Object& other) { board::ReportQuarter(*this, other, 4, false); }

}  // namespace ff
