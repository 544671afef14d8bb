#include "board/BottomLeft.h"

namespace ff {

FF_CONTROLLER_NEEDS(BottomLeft, "Dropone")

}  // namespace ff
