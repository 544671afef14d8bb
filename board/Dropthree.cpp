#include "board/Dropthree.h"

namespace ff {

FF_CONTROLLER(Dropthree)

void Dropthree::Ops(OpTable& t) { t.Add("Ovalues", &Dropthree::Ovalues); }

}  // namespace ff
