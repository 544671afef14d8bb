/*
 * Makes the inherited Ovalues callable by name through the operation table.
 */
#include "board/Droptwo.h"

namespace ff {

FF_CONTROLLER_NEEDS(Droptwo, "Audiomanager")

void Droptwo::Ops(OpTable& t) { t.Add("Ovalues", &Droptwo::Ovalues); }

}  // namespace ff
