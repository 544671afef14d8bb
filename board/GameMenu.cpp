#include "board/GameMenu.h"

#include <charconv>

#include "board/Randomgenerate.h"
#include "feedback/Audiomanager.h"
#include "feedback/Clips.h"
#include "menus/Firstmenu.h"
#include "platform/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(GameMenu, "Firstmenu", "Audiomanager", "Randomgenerate", "Clips")

void GameMenu::Fields(FieldVisitor& v) {
  v.Ref("c1", c1);
  v.Ref("c2", c2);
  v.Int("size", size);
  v.Int("val", val);
  v.String("ch", ch);
  v.String("th", th);
}

void GameMenu::Ops(OpTable& t) {
  t.Add("Sizedeclare", &GameMenu::Sizedeclare);
  t.Add("Malehc", &GameMenu::Malehc);
  t.Add("Femalehc", &GameMenu::Femalehc);
  t.Add("Singershc", &GameMenu::Singershc);
  t.Add("Allhc", &GameMenu::Allhc);
  t.Add("MandFhc", &GameMenu::MandFhc);
  t.Add("Gameplay", &GameMenu::Gameplay);
  t.Add("ChapterName", &GameMenu::ChapterName);
}

void GameMenu::Awake() { th.clear(); }

// The main menu learns the code too: it decides which tier locks apply.
void GameMenu::Sizedeclare(int sz) {
  size = sz;
  if (auto* fm = GetScene().Find<Firstmenu>()) fm->Unlock(size);
}

void GameMenu::Malehc() { Sizedeclare(92); }
void GameMenu::Femalehc() { Sizedeclare(60); }
void GameMenu::Singershc() { Sizedeclare(37); }
void GameMenu::Allhc() { Sizedeclare(189); }
void GameMenu::MandFhc() { Sizedeclare(152); }

// The first board is dealt here; the free tutorial pointer of a category's
// first level starts right after it.
void GameMenu::Gameplay() {
  if (auto* am = GetScene().Find<Audiomanager>()) am->Clicksound();
  if (c1) c1->SetShown(false);
  if (c2) c2->SetShown(true);
  Randomgenerate* rg = GetScene().Find<Randomgenerate>();
  if (rg) {
    rg->Generatequiz(size);
    rg->Quizgen();
  }
  if (auto* cl = GetScene().Find<Clips>()) cl->Splitting();
  if (rg) rg->Tutoranim();
}

// A number too long for an int leaves `val` as it was.
void GameMenu::ChapterName() {
  for (char k : ch)
    if (k >= '0' && k <= '9') th.push_back(k);
  if (th.empty()) return;
  int parsed = 0;
  auto [end, ec] = std::from_chars(th.data(), th.data() + th.size(), parsed);
  if (ec == std::errc() && end == th.data() + th.size()) val = parsed;
}

}  // namespace ff
