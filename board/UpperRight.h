// Trigger zone over quarter 2, the upper right photo.
#pragma once
#include "board/QuarterZone.h"

namespace ff {

class UpperRight : public QuarterZone {
 public:
  FF_CLASS_NAME;

 protected:
  int Quarter() const override { return 2; }
};

}  // namespace ff
