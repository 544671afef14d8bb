// Makes one option button draggable and tells the board which option is in hand.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Dragone : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kPointerDown | kDrag; }
  void Awake() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  void OnPointerDown() override;
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;

 private:
  CanvasGroup* cg = nullptr;
  int bvalue = 0;
  CanvasGroup* bc1 = nullptr;
  CanvasGroup* bc2 = nullptr;
  CanvasGroup* bc3 = nullptr;
  CanvasGroup* bc4 = nullptr;
  CanvasGroup* bc5 = nullptr;
  CanvasGroup* bc6 = nullptr;
};

}  // namespace ff
