#include "board/UpperRight.h"

namespace ff {

FF_CONTROLLER(UpperRight)

}  // namespace ff
