#include "board/Droptwo.h"

namespace ff {

FF_CONTROLLER(Droptwo)

void Droptwo::Ops(OpTable& t) { t.Add("Ovalues", &Droptwo::Ovalues); }

}  // namespace ff
