#include "board/GameMenu.h"

namespace ff {

FF_CONTROLLER(GameMenu)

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

void GameMenu::Awake() {}
void GameMenu::Sizedeclare(int) {}
void GameMenu::Malehc() {}
void GameMenu::Femalehc() {}
void GameMenu::Singershc() {}
void GameMenu::Allhc() {}
void GameMenu::MandFhc() {}
void GameMenu::Gameplay() {}
void GameMenu::ChapterName() {}

}  // namespace ff
