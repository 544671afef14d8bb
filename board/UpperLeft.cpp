#include "board/UpperLeft.h"

namespace ff {

FF_CONTROLLER_NEEDS(UpperLeft, "Dropone")

}  // namespace ff
