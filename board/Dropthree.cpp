/*
 * Adds the inherited Ovalues to the operation table under its name.
 */
#include "board/Dropthree.h"

namespace ff {

FF_CONTROLLER_NEEDS(Dropthree, "Audiomanager")

void Dropthree::Ops(OpTable& t) { t.Add("Ovalues", &Dropthree::Ovalues); }

}  // namespace ff
