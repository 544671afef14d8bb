// What the three return zones share: the slot of the option to send home and
// the six options; a release over the zone plays "noterror" and sends that
// option home with no cost. Each zone class adds only what sets it apart.
#pragma once
#include <array>

#include "platform/engine/Behaviour.h"

namespace ff {

class ReturnZone : public Behaviour {
 public:
  unsigned Handles() const override { return kDrop | kPointerDown; }
  void Fields(FieldVisitor& v) override;
  void OnDrop() override;
  // A press on the zone, beside every name: a name chosen by a tap is let go.
  void OnPointerDown() override;
  void Ovalues(int v) { ovalue = v; }

 protected:
  // Before the sound; Dropfour writes its log line here.
  virtual void BeforeReturn() {}
  // Dropthree puts slot 1 one unit left of where the others do.
  virtual bool HomeFromTop() const { return false; }
  int ovalue = 0;

 private:
  Object* b1 = nullptr;
  Object* b2 = nullptr;
  Object* b3 = nullptr;
  Object* b4 = nullptr;
  Object* b5 = nullptr;
  Object* b6 = nullptr;
};

}  // namespace ff
