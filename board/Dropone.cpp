#include "board/Dropone.h"

namespace ff {

FF_CONTROLLER(Dropone)

void Dropone::Fields(FieldVisitor& v) {
  v.Refs("img", img);
  v.Refs("btn", btn);
  v.Refs("options", options);
  v.Refs("cvar", cvar);
  v.Refs("picy", picy);
  v.Refs("names", names);
  v.SpriteList("picx", picx);
  v.Int("nopanel", nopanel);
  v.Int("opt", opt);
  v.Int("nxt", nxt);
  v.Int("ov", ov);
}

void Dropone::Ops(OpTable& t) {
  t.Add("Backing", &Dropone::Backing);
  t.Add("Matchone", &Dropone::Matchone);
  t.Add("Matchtwo", &Dropone::Matchtwo);
  t.Add("Matchthree", &Dropone::Matchthree);
  t.Add("Matchfour", &Dropone::Matchfour);
  t.Add("Aftmatch", &Dropone::Aftmatch);
  t.Add("Buttonpos", &Dropone::Buttonpos);
  t.Add("Error", &Dropone::Error);
  t.Add("Wrongcolor", &Dropone::Wrongcolor);
  t.Add("Nxtlvl", &Dropone::Nxtlvl);
  t.Add("Panelnum", &Dropone::Panelnum);
  t.Add("Optnum", &Dropone::Optnum);
}

void Dropone::Awake() {}
void Dropone::Update() {}
void Dropone::OnDrop() {}
void Dropone::Backing() {}
void Dropone::Matchone(int) {}
void Dropone::Matchtwo(int) {}
void Dropone::Matchthree(int) {}
void Dropone::Matchfour(int) {}
void Dropone::Aftmatch() {}
void Dropone::Buttonpos() {}
void Dropone::Error() {}
void Dropone::Wrongcolor() {}
void Dropone::Nxtlvl() {}
void Dropone::Panelnum(int) {}
void Dropone::Optnum(int) {}

}  // namespace ff
