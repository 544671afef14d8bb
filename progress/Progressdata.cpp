#include "progress/Progressdata.h"

namespace ff {

FF_CONTROLLER(Progressdata)

void Progressdata::Fields(FieldVisitor& v) {
  v.Ref("coins", coins);
  v.Ref("coins2", coins2);
  v.Ref("timer", timer);
  v.Ref("Fcoins", Fcoins);
  v.Ref("Wcoins", Wcoins);
  v.Ref("hint", hint);
  v.Ref("hint2", hint2);
  v.Ref("fill", fill);
  v.Ref("hearfill", hearfill);
  v.Ref("pars", pars);
  v.Int("l", l);
  v.Int("c", c);
  v.Int("m", m);
  v.Int("h", h);
  v.Int("sc", sc);
  v.Int("dc", dc);
  v.Int("oc", oc);
  v.Int("kains", kains);
  v.Int("hnt", hnt);
  v.Float("count", count);
  v.Float("t", t);
  v.Bool("letcount", letcount);
  v.Bool("hf", hf);
  v.Bool("tanim", tanim);
  v.Bool("canim", canim);
  v.Bool("banim", banim);
  v.Ref("slidecount", slidecount);
  v.Ref("failed", failed);
  v.Ref("handle", handle);
  v.Ref("ps", ps);
  v.Ref("hearts", hearts);
  v.Ref("winning", winning);
  v.Ref("Doopcoins", Doopcoins);
  v.String("scoins", scoins);
}

void Progressdata::Ops(OpTable& t) {
  t.Add("Addcoins", &Progressdata::Addcoins);
  t.Add("Addhints", &Progressdata::Addhints);
  t.Add("Coinschange", &Progressdata::Coinschange);
  t.Add("Keypass", &Progressdata::Keypass);
  t.Add("Lvlincrease", &Progressdata::Lvlincrease);
  t.Add("Playpar", &Progressdata::Playpar);
  t.Add("Lchange", &Progressdata::Lchange);
  t.Add("StopPs", &Progressdata::StopPs);
  t.Add("Heartfill", &Progressdata::Heartfill);
  t.Add("Lcount", &Progressdata::Lcount);
  t.Add("Hintstart", &Progressdata::Hintstart);
}

void Progressdata::Start() {}
void Progressdata::Update() {}
void Progressdata::Addcoins(int) {}
void Progressdata::Addhints(int) {}
void Progressdata::Coinschange(int) {}
void Progressdata::Keypass() {}
void Progressdata::Lvlincrease() {}
void Progressdata::Playpar() {}
void Progressdata::Lchange(int) {}
void Progressdata::StopPs() {}
void Progressdata::Heartfill(int) {}
void Progressdata::Lcount() {}
void Progressdata::Hintstart() {}

}  // namespace ff
