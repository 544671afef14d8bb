// The main menu: tier locks, the video-reward offer, quitting, outside pages and sharing.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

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
  // A cover's video control: the lock (1 or 2) that the next lock video is
  // for, without paying.
  void Videolock(int which);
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
  void HideUnlinkedControls();
  void NamePlayedPack();
  // Lock and Lock2: `code` is c1 or c2, `other` the other cover's code, the
  // keys those of its cover.
  void TryLock(int& code, int& other, const char* femaleKey, const char* bothKey);
  // Gives `code` the current category's lock code and clears `other`, so that
  // one payment or one video opens exactly this cover. The cover's key, or
  // null when the category has no locks.
  const char* Aim(int& code, int& other, const char* femaleKey, const char* bothKey);
  void ShowCoinNote();
  void ShowLockNote();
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
  Object* playtext = nullptr;
  Object* playpack = nullptr;

  // The short notice of a lock tried with too few coins, and its wording
  // with and without videos on offer.
  Object* coinNote_ = nullptr;
  Object* lockNote_ = nullptr;
  Text* coinNoteText_ = nullptr;
  int coinNoteShows_ = 0;
};

}  // namespace ff
