#include "board/GameMenu.h"

#include <charconv>

#include "board/Randomgenerate.h"
#include "feedback/Audiomanager.h"
#include "feedback/Clips.h"
#include "menus/Firstmenu.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(GameMenu, "Firstmenu", "Audiomanager", "Randomgenerate", "Clips")

void GameMenu::Fields(FieldVisitor& v) {
  v.Ref("c1", c1);
  v.Ref("c2", c2);
  v.Int("size", size);
  v.Int("val", val);
  v.String("ch", ch);
  v.String("th", th);
  v.Refs("cats", cats);
  v.Refs("tiers", tiers);
  v.Refs("tiertx", tiertx);
  v.Refs("covers", covers);
  v.Ref("packtitle", packtitle);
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

namespace {

constexpr int kCodes[3] = {121, 119, 240};

// A tier of n options needs a board of four photos and n - 4 other names.
int PhotosFor(int tier) { return 3 + tier; }

const char* PeopleOf(int code) { return code == 121 ? "men" : code == 119 ? "women" : "people"; }

}  // namespace

void GameMenu::Awake() { th.clear(); }

void GameMenu::Start() {
  for (size_t k = 0; k < 3; ++k) {
    if (tiertx[k]) {
      tierWords_[k] = tiertx[k]->text;
      tierSizes_[k] = tiertx[k]->size;
    }
    if (tiers[k] && tiers[k]->image) tierColors_[k] = tiers[k]->image->color;
  }
  OfferCategories();
  if (packtitle && packtitle->text) {
    const Content& c = GetEngine().GetContent();
    packtitle->text->text = c.PackTitle().empty() ? c.PackName() : c.PackTitle();
    packtitle->SetShown(!packtitle->text->text.empty());
  }
}

// A category whose pool cannot fill a board of four is not offered; the ones
// offered close up from the top so an unsplit pack shows one button, first.
void GameMenu::OfferCategories() {
  auto* rg = GetScene().Find<Randomgenerate>();
  if (!rg) return;
  std::array<Vec3, 3> places{};
  for (size_t k = 0; k < 3; ++k)
    if (cats[k]) places[k] = cats[k]->localPosition;
  size_t next = 0;
  for (size_t k = 0; k < 3; ++k) {
    if (!cats[k]) continue;
    bool offered = rg->PoolSize(kCodes[k]) >= PhotosFor(1);
    cats[k]->SetShown(offered);
    if (offered) cats[k]->localPosition = places[next++];
  }
}

// A tier the pool cannot fill stays on the screen, closed, saying what it
// lacks; its lock cover goes, since there is nothing behind it to open.
void GameMenu::OfferTiers(int code) {
  auto* rg = GetScene().Find<Randomgenerate>();
  bool pooled = code == 121 || code == 119 || code == 240;
  int have = rg && pooled ? rg->PoolSize(code) : 0;
  for (size_t k = 0; k < 3; ++k) {
    int need = PhotosFor(static_cast<int>(k) + 1);
    bool offered = !pooled || have >= need;
    if (tiers[k] && tiers[k]->button) tiers[k]->button->interactable = offered;
    if (tiers[k] && tiers[k]->image) {
      const Color& c = tierColors_[k];
      tiers[k]->image->color = offered ? c : Color{0.62f, 0.63f, 0.66f, c.a};
    }
    if (tiertx[k]) {
      tiertx[k]->text = offered ? tierWords_[k]
                                : tierWords_[k] + ": needs " + std::to_string(need) + " " + PeopleOf(code);
      tiertx[k]->size = offered ? tierSizes_[k] : std::min(tierSizes_[k], 26.0f);
    }
    if (!offered && k >= 1 && covers[k - 1]) covers[k - 1]->SetShown(false);
  }
}

// The main menu learns the code too: it decides which tier locks apply.
void GameMenu::Sizedeclare(int sz) {
  size = sz;
  if (auto* fm = GetScene().Find<Firstmenu>()) fm->Unlock(size);
  OfferTiers(size);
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
