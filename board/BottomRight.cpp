#include "board/BottomRight.h"

namespace ff {

FF_CONTROLLER(BottomRight)

}  // namespace ff
