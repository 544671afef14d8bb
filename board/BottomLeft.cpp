#include "board/BottomLeft.h"

namespace ff {

FF_CONTROLLER(BottomLeft)

}  // namespace ff
