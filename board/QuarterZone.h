// What the four quarter zones share: an option tagged "options" entering the
// zone tells the board its quarter number, leaving it tells the board 10.
#pragma once
#include "platform/engine/Behaviour.h"

namespace ff {

class QuarterZone : public Behaviour {
 public:
  unsigned Handles() const override { return kTrigger; }
  void OnTriggerEnter2D(Object& other) override;
  void OnTriggerExit2D(Object& other) override;

 protected:
  virtual int Quarter() const = 0;
};

}  // namespace ff
