#include "menus/Firstmenu.h"

namespace ff {

FF_CONTROLLER(Firstmenu)

void Firstmenu::Fields(FieldVisitor& v) {
  v.Ref("retxt", retxt);
  v.Ref("g1", g1);
  v.Ref("g2", g2);
  v.Int("c1", c1);
  v.Int("c2", c2);
  v.Int("ul", ul);
  v.Int("a", a);
  v.Int("b", b);
  v.Int("e", e);
  v.Int("f", f);
  v.Int("rb", rb);
}

void Firstmenu::Ops(OpTable& t) {
  t.Add("Unlock", &Firstmenu::Unlock);
  t.Add("Unlocking", &Firstmenu::Unlocking);
  t.Add("Lock", &Firstmenu::Lock);
  t.Add("Lock2", &Firstmenu::Lock2);
  t.Add("Locking", &Firstmenu::Locking);
  t.Add("Rewarding", &Firstmenu::Rewarding);
  t.Add("RewardMenu", &Firstmenu::RewardMenu);
  t.Add("Reset", &Firstmenu::Reset);
  t.Add("Quiting", &Firstmenu::Quiting);
  t.Add("Moreon", &Firstmenu::Moreon);
  t.Add("Facebook", &Firstmenu::Facebook);
  t.Add("Twitter", &Firstmenu::Twitter);
  t.Add("Internet", &Firstmenu::Internet);
  t.Add("Youtube", &Firstmenu::Youtube);
  t.Add("Privacypolicy", &Firstmenu::Privacypolicy);
  t.Add("Rating", &Firstmenu::Rating);
  t.Add("Share", &Firstmenu::Share);
}

void Firstmenu::Start() {}
void Firstmenu::Unlock(int) {}
void Firstmenu::Unlocking() {}
void Firstmenu::Lock() {}
void Firstmenu::Lock2() {}
void Firstmenu::Locking() {}
void Firstmenu::Rewarding() {}
void Firstmenu::RewardMenu() {}
void Firstmenu::Reset() {}
void Firstmenu::Quiting() {}
void Firstmenu::Moreon() {}
void Firstmenu::Facebook() {}
void Firstmenu::Twitter() {}
void Firstmenu::Internet() {}
void Firstmenu::Youtube() {}
void Firstmenu::Privacypolicy() {}
void Firstmenu::Rating() {}
void Firstmenu::Share() {}

}  // namespace ff
