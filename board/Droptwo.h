// Return zone: the tray behind the options; an option released over it goes home with no penalty.
#pragma once
#include "board/ReturnZone.h"

namespace ff {

class Droptwo : public ReturnZone {
 public:
  FF_CLASS_NAME;
  void Ops(OpTable& t) override;
};

}  // namespace ff
