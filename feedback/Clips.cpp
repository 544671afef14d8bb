/*
 * Starts animator states by name, each cue going through Cue, which ignores a missing animator.
 * Some cues are a single state, others a timed sequence run by the scene. The options panel and
 * the social links toggle between two states, with a and s remembering which comes next.
 */
#include "feedback/Clips.h"

#include "feedback/Audiomanager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Clips, "Audiomanager")

void Clips::Fields(FieldVisitor& v) {
  v.Ref("timeup", timeup);
  v.Ref("options", options);
  v.Ref("nxtp", nxtp);
  v.Ref("isplit", isplit);
  v.Ref("smedia", smedia);
  v.Ref("shop", shop);
  v.Int("a", a);
  v.Int("x", x);
  v.Int("s", s);
}

void Clips::Ops(OpTable& t) {
  t.Add("Timeups", &Clips::Timeups);
  t.Add("Timeup", &Clips::Timeup);
  t.Add("Splitting", &Clips::Splitting);
  t.Add("OptionsAnime", &Clips::OptionsAnime);
  t.Add("CoinsAnime", &Clips::CoinsAnime);
  t.Add("Nextanime", &Clips::Nextanime);
  t.Add("Splitagain", &Clips::Splitagain);
  t.Add("Socialmedia", &Clips::Socialmedia);
  t.Add("Shopopen", &Clips::Shopopen);
  t.Add("Shopclose", &Clips::Shopclose);
}

void Clips::Cue(Animator* player, const char* state) {
  if (player) GetEngine().PlayState(*player, state);
}

void Clips::Timeups() { Timeup(); }

void Clips::Timeup() {
  GetScene().StartSequence(Sequence()
                               .Do([this] { Cue(timeup, "time over"); })
                               .Wait(1)
                               .Do([this] { Cue(timeup, "time ver1"); }));
}

void Clips::Splitting() { Cue(isplit, "imagesplit"); }

void Clips::OptionsAnime() {
  if (auto* audio = GetScene().Find<Audiomanager>()) audio->Clicksound();
  // a is 1 while the panel is open. The else keeps one call to one cue: a plain second if would
  // see the 0 just set and reopen the panel.
  if (a == 1) {
    Cue(options, "options close");
    a = 0;
  } else if (a == 0) {
    Cue(options, "options");
    a = 1;
  }
}

// The coin cues share the options panel's player but leave its open flag alone.
void Clips::CoinsAnime(int cnum) {
  // Any value is recorded, but only 0 and 1 have a cue; 2, say, changes x and plays nothing.
  x = cnum;
  if (cnum == 0) Cue(options, "add coins");
  else if (cnum == 1) Cue(options, "less coins");
}

void Clips::Nextanime() { Splitagain(); }

void Clips::Splitagain() {
  // Two animators take part: nxtp plays first, and three seconds later isplit gets the same state
  // that Splitting starts directly.
  GetScene().StartSequence(Sequence()
                               .Do([this] { Cue(nxtp, "next load"); })
                               .Wait(3)
                               .Do([this] { Cue(isplit, "imagesplit"); }));
}

void Clips::Socialmedia() {
  if (s == 0) {
    Cue(smedia, "social1");
    s = 1;
  } else if (s == 1) {
    Cue(smedia, "social2");
    s = 0;
  }
}

void Clips::Shopopen() { Cue(shop, "shop1"); }

void Clips::Shopclose() { Cue(shop, "shop close"); }

}  // namespace ff
