// Return zone: the strip above the board; an option released over it goes home with no penalty,
// slot 1 one unit left of its usual home.
#pragma once
#include "board/ReturnZone.h"

namespace ff {

class Dropthree : public ReturnZone {
 public:
  FF_CLASS_NAME;
  void Ops(OpTable& t) override;

 protected:
  bool HomeFromTop() const override { return true; }
};

}  // namespace ff
