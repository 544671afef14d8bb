/*
 * Passes each trigger contact on unfiltered, with the subclass's quarter number and an
 * entering-or-leaving flag.
 */
#include "board/QuarterZone.h"

#include "board/Board.h"

namespace ff {

void QuarterZone::OnTriggerEnter2D(Object& other) { board::ReportQuarter(*this, other, Quarter(), true); }
void QuarterZone::OnTriggerExit2D(Object& other) { board::ReportQuarter(*this, other, Quarter(), false); }

}  // namespace ff
