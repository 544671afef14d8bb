// The main menu: tier locks, the video-reward offer, quitting, outside pages and sharing.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class Firstmenu : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Unlock(int v);
  void Unlocking();
  void Lock();
  void Lock2();
  void Locking();
  void Rewarding();
  void RewardMenu();
  void Reset();
  void Quiting();
  void Moreon();
  void Facebook();
  void Twitter();
  void Internet();
  void Youtube();
  void Privacypolicy();
  void Rating();
  void Share();

 private:
  // Lock and Lock2: `code` is c1 or c2, the keys those of its cover.
  void TryLock(int& code, const char* femaleKey, const char* bothKey);
  void OpenPage(const char* key);

  Text* retxt = nullptr;
  Object* g1 = nullptr;
  Object* g2 = nullptr;
  int c1 = 0;
  int c2 = 0;
  int ul = 0;
  int a = 0;
  int b = 0;
  int e = 0;
  int f = 0;
  int rb = 0;
};

}  // namespace ff
