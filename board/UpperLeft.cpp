#include "board/UpperLeft.h"

namespace ff {

FF_CONTROLLER(UpperLeft)

}  // namespace ff
