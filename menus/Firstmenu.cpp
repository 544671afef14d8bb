#include "menus/Firstmenu.h"

#include "ads/Admobads.h"
#include "menus/Links.h"
#include "menus/ShareAndRate.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#include "progress/Progressdata.h"

namespace ff {

FF_CONTROLLER_NEEDS(Firstmenu, "Progressdata", "Admobads", "ShareAndRate")

namespace {
// Categories with tier locks, and the lock code a cover gets under each. The
// codes differ so that a cover tried under one category never opens the
// other category's lock.
constexpr int kFemale = 119, kBoth = 240, kMale = 121;
constexpr int kFemaleCode = 1, kBothCode = 3;
constexpr int kLockPrice = 5000;
constexpr double kCoinNoteSeconds = 2.5;
}  // namespace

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
  v.Ref("playtext", playtext);
  v.Ref("playpack", playpack);
}

void Firstmenu::Ops(OpTable& t) {
  t.Add("Unlock", &Firstmenu::Unlock);
  t.Add("Unlocking", &Firstmenu::Unlocking);
  t.Add("Lock", &Firstmenu::Lock);
  t.Add("Lock2", &Firstmenu::Lock2);
  t.Add("Videolock", &Firstmenu::Videolock);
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

void Firstmenu::Start() {
  coinNote_ = GetScene().Find("coin note");
  lockNote_ = GetScene().Find("m3 caption");
  if (Object* t = GetScene().Find("coin note text"); t && t->text) coinNoteText_ = &*t->text;
  Locking();
  HideUnlinkedControls();
  NamePlayedPack();
}

// Play says which pack it plays when it is not the sample cast: the pack's
// title, quoted (a pack may well be called "Your people"), under the word,
// which moves up to make room.
void Firstmenu::NamePlayedPack() {
  if (!playtext || !playpack || !playpack->text) return;
  const Content& c = GetEngine().GetContent();
  const std::string& title = c.PackTitle().empty() ? c.PackName() : c.PackTitle();
  playpack->text->text = title.empty() ? "" : "\u201c" + title + "\u201d";
  playpack->SetShown(!title.empty());
  if (title.empty() || !playtext->text) return;
  playtext->localPosition.y = 18;
  playtext->size.y = 64;
}

// A control that would open an outside page no address is configured for
// does nothing, so it is not shown at all.
void Firstmenu::HideUnlinkedControls() {
  const auto& config = GetEngine().GetContent().Config();
  for (const auto& o : GetScene().Objects()) {
    if (!o->button) continue;
    for (const BoundAction& a : o->button->onClick) {
      if (a.target != this || a.op < 0) continue;
      const char* page = links::PageOf(Operations().At(a.op).name);
      if (page && links::Address(config, page).empty()) o->SetShown(false);
    }
  }
}

// A new choice of category forgets any lock tried before it: a code left by
// a failed attempt must not open the lock when the category comes back.
void Firstmenu::Unlock(int v) {
  ul = v;
  c1 = c2 = 0;
  if (v == kMale) {
    if (g1) g1->SetShown(false);
    if (g2) g2->SetShown(false);
  }
  ShowLockNote();
}

// The note on how to open a level is for a tier that is locked: a screen of
// open tiers has nothing to pay for.
void Firstmenu::ShowLockNote() {
  if (!lockNote_) return;
  lockNote_->SetShown((g1 && g1->SelfShown()) || (g2 && g2->SelfShown()));
}

void Firstmenu::Unlocking() {
  PrefStore& prefs = GetEngine().Prefs();
  auto open = [&prefs](Object* cover, const char* key) {
    if (cover) cover->SetShown(false);
    if (key) prefs.WriteInt(key, 1);
  };
  // A code opens its cover once: it was paid or watched for that one opening.
  auto paid = [](int& code, int want) {
    if (code != want) return false;
    code = 0;
    return true;
  };
  if (ul == kFemale) {
    a = prefs.ReadInt("u1", 0);
    b = prefs.ReadInt("u2", 0);
    if (paid(c1, kFemaleCode) || a == 1) open(g1, "u1");
    if (paid(c2, kFemaleCode) || b == 1) open(g2, "u2");
  } else if (ul == kBoth) {
    e = prefs.ReadInt("u5", 0);
    f = prefs.ReadInt("u6", 0);
    if (paid(c1, kBothCode) || e == 1) open(g1, "u5");
    if (paid(c2, kBothCode) || f == 1) open(g2, "u6");
  } else if (ul == kMale) {
    open(g1, nullptr);
    open(g2, nullptr);
  }
  ShowLockNote();
}

const char* Firstmenu::Aim(int& code, int& other, const char* femaleKey, const char* bothKey) {
  if (ul == kFemale) {
    code = kFemaleCode;
    other = 0;
    return femaleKey;
  }
  if (ul == kBoth) {
    code = kBothCode;
    other = 0;
    return bothKey;
  }
  return nullptr;
}

void Firstmenu::TryLock(int& code, int& other, const char* femaleKey, const char* bothKey) {
  const char* key = Aim(code, other, femaleKey, bothKey);
  // Coins are taken only for a lock that is there and still shut.
  if (!key || GetEngine().Prefs().ReadInt(key, 0) == 1) return;
  auto* progress = GetScene().Find<Progressdata>();
  if (!progress) return;
  // Keypass pays 5000 for an unlock when the balance allows, and the payment
  // runs Unlocking; with fewer coins the code stays set for a lock video, and
  // the player is told why nothing opened.
  if (progress->Coins() >= kLockPrice) progress->Keypass();
  else ShowCoinNote();
}

void Firstmenu::Lock() { TryLock(c1, c2, "u1", "u5"); }
void Firstmenu::Lock2() { TryLock(c2, c1, "u2", "u6"); }

void Firstmenu::Videolock(int which) {
  if (which == 1) Aim(c1, c2, "u1", "u5");
  else if (which == 2) Aim(c2, c1, "u2", "u6");
}

// Shown for a few seconds; a later notice restarts the time.
void Firstmenu::ShowCoinNote() {
  if (!coinNote_) return;
  auto* ads = GetScene().Find<Admobads>();
  bool videos = ads && ads->AdsOn();
  if (coinNoteText_)
    coinNoteText_->text = std::to_string(kLockPrice) + (videos ? " coins needed \u2014 or watch a video" : " coins needed");
  coinNote_->SetShown(true);
  int shows = ++coinNoteShows_;
  GetScene().StartSequence(Sequence().Wait(kCoinNoteSeconds).Do([this, shows] {
    if (shows == coinNoteShows_ && coinNote_) coinNote_->SetShown(false);
  }));
}

void Firstmenu::Locking() {
  if (g1) g1->SetShown(true);
  if (g2) g2->SetShown(true);
  ShowLockNote();
}

void Firstmenu::Rewarding() {
  rb = GetEngine().Rng().Range(1, 3);
  if (!retxt) return;
  // The coins offer names what its video grants: Addcoins code 1, 100 coins.
  if (rb == 2) retxt->text = "+1 Hint";
  else if (rb == 1) retxt->text = "+100 Coins";
}

void Firstmenu::RewardMenu() {
  if (auto* ads = GetScene().Find<Admobads>()) ads->Addingvid(rb);
}

// Says what the tap did, on the control itself and to a screen reader: ads
// switched off come back with the next game; ads that are on stay on.
void Firstmenu::Reset() {
  PrefStore& prefs = GetEngine().Prefs();
  const bool wereOff = prefs.ReadInt("ads", 0) == 3;
  prefs.WriteInt("ads", 1);
  const char* said = wereOff ? "Ads show again from the next game" : "Ads are on";
  if (Object* t = GetScene().Find("ads again text"); t && t->text) t->text->text = said;
  GetEngine().System().Announce(said);
}

void Firstmenu::Quiting() {
  GetEngine().System().Quit();
  GetEngine().RequestQuit();
}

void Firstmenu::OpenPage(const char* key) {
  std::string url = links::Address(GetEngine().GetContent().Config(), key);
  if (!url.empty()) GetEngine().System().OpenUrl(url);
}

void Firstmenu::Moreon() { OpenPage(links::kStore); }
void Firstmenu::Facebook() { OpenPage(links::kSocial); }
void Firstmenu::Twitter() { OpenPage(links::kMessages); }
void Firstmenu::Internet() { OpenPage(links::kWebsite); }
void Firstmenu::Youtube() { OpenPage(links::kVideos); }
void Firstmenu::Privacypolicy() { OpenPage(links::kPrivacy); }
void Firstmenu::Rating() { OpenPage(links::kRate); }

void Firstmenu::Share() {
  if (auto* share = GetScene().Find<ShareAndRate>()) share->Sharing();
}

}  // namespace ff
