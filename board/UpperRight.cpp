#include "board/UpperRight.h"

namespace ff {

FF_CONTROLLER_NEEDS(UpperRight, "Dropone")

}  // namespace ff
