// Trigger zone over quarter 1, the upper left photo.
#pragma once
#include "board/QuarterZone.h"

namespace ff {

class UpperLeft : public QuarterZone {
 public:
  FF_CLASS_NAME;

 protected:
  int Quarter() const override { return 1; }
};

}  // namespace ff
