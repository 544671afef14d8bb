#include "board/BottomRight.h"

namespace ff {

FF_CONTROLLER_NEEDS(BottomRight, "Dropone")

}  // namespace ff
