// Gives the back key a meaning on every screen through a persisted state.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Backbtns : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Bchange(int v);
  void Cchange(int v);
  void Achange(int v);

 private:
  // Performs a button's bound actions as a tap would; a missing button does nothing.
  void Press(Object* button);
  // Closes the topmost popup that shows, if any: see the .cpp.
  bool ClosePopup();

  Object* bm = nullptr;
  Object* bc = nullptr;
  Object* bl = nullptr;
  Object* bpl = nullptr;
  Object* bsa = nullptr;
  Object* bsb = nullptr;
  Object* bo = nullptr;
  Object* be = nullptr;
  int b = 0;
  int c = 0;
  int a = 0;
};

}  // namespace ff
