#include "board/Randomgenerate.h"

namespace ff {

FF_CONTROLLER(Randomgenerate)

void Randomgenerate::Fields(FieldVisitor& v) {
  v.IntList("pl1", pl1);
  v.IntList("pl2", pl2);
  v.IntList("pl3", pl3);
  v.IntList("ebtn", ebtn);
  v.IntList("ranpath", ranpath);
  v.StringList("eopt", eopt);
  v.Refs("pic", pic);
  v.Refs("opt", opt);
  v.SpriteList("Mceleb", Mceleb);
  v.SpriteList("Fceleb", Fceleb);
  v.SpriteList("mfCeleb", mfCeleb);
  v.Ref("btn5", btn5);
  v.Ref("btn6", btn6);
  v.Ref("leevl", leevl);
  v.Int("p", p);
  v.Int("q", q);
  v.Int("r", r);
  v.Int("z", z);
  v.Int("s", s);
  v.Int("al", al);
  v.Int("nob", nob);
  v.Int("rpi", rpi);
  v.Int("a", a);
  v.Int("c", c);
  v.Int("extralevels", extralevels);
  v.Int("level", level);
  v.Int("i", i);
  v.Int("pg", pg);
  v.Int("b", b);
}

void Randomgenerate::Ops(OpTable& t) {
  t.Add("Setno", &Randomgenerate::Setno);
  t.Add("Lvlshow", &Randomgenerate::Lvlshow);
  t.Add("Levelup", &Randomgenerate::Levelup);
  t.Add("Rebuyload", &Randomgenerate::Rebuyload);
  t.Add("Generatequiz", &Randomgenerate::Generatequiz);
  t.Add("Optlist", &Randomgenerate::Optlist);
  t.Add("Extbutton", &Randomgenerate::Extbutton);
  t.Add("Ivalue", &Randomgenerate::Ivalue);
  t.Add("Max", &Randomgenerate::Max);
  t.Add("Quizgen", &Randomgenerate::Quizgen);
  t.Add("Rpichange", &Randomgenerate::Rpichange);
  t.Add("Backoff", &Randomgenerate::Backoff);
  t.Add("Showhint", &Randomgenerate::Showhint);
  t.Add("Pathway", &Randomgenerate::Pathway);
  t.Add("Tutoranim", &Randomgenerate::Tutoranim);
}

void Randomgenerate::Awake() {}
void Randomgenerate::Start() {}
void Randomgenerate::Update() {}
void Randomgenerate::Setno(int) {}
void Randomgenerate::Lvlshow() {}
void Randomgenerate::Levelup() {}
void Randomgenerate::Rebuyload() {}
void Randomgenerate::Generatequiz(int) {}
void Randomgenerate::Optlist() {}
void Randomgenerate::Extbutton() {}
void Randomgenerate::Ivalue() {}
void Randomgenerate::Max(int) {}
void Randomgenerate::Quizgen() {}
void Randomgenerate::Rpichange(int) {}
void Randomgenerate::Backoff() {}
void Randomgenerate::Showhint() {}
void Randomgenerate::Pathway() {}
void Randomgenerate::Tutoranim() {}
bool Randomgenerate::HasHintTarget() const { return !ranpath.empty(); }

}  // namespace ff
