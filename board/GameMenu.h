// Category choice and the start of play.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class GameMenu : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Sizedeclare(int v);
  void Malehc();
  void Femalehc();
  void Singershc();
  void Allhc();
  void MandFhc();
  void Gameplay();
  void ChapterName();

 private:
  Object* c1 = nullptr;
  Object* c2 = nullptr;
  int size = 0;
  int val = 0;
  std::string ch;
  std::string th;
};

}  // namespace ff
