// Trigger zone over quarter 4, the bottom right photo.
#pragma once
#include "board/QuarterZone.h"

namespace ff {

class BottomRight : public QuarterZone {
 public:
  FF_CLASS_NAME;

 protected:
  int Quarter() const override { return 4; }
};

}  // namespace ff
