// Return zone: the foot of the screen, under the banner; an option released over it goes home with
// no penalty. Each drag tells it which option is in hand, as it tells the other return zones.
#pragma once
#include "board/ReturnZone.h"

namespace ff {

class Dropfour : public ReturnZone {
 public:
  FF_CLASS_NAME;
  void Ops(OpTable& t) override;

 protected:
  void BeforeReturn() override;
};

}  // namespace ff
