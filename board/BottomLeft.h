// Trigger zone over quarter 3, the bottom left photo.
#pragma once
#include "board/QuarterZone.h"

namespace ff {

class BottomLeft : public QuarterZone {
 public:
  FF_CLASS_NAME;

 protected:
  int Quarter() const override { return 3; }
};

}  // namespace ff
