// Return zone: the foot of the screen; an option released over it goes home with no penalty, if
// anything ever told it which one (nothing does but a scene binding).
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
