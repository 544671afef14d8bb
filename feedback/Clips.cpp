#include "feedback/Clips.h"

namespace ff {

FF_CONTROLLER(Clips)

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
}

void Clips::Timeups() {}
void Clips::Timeup() {}
void Clips::Splitting() {}
void Clips::OptionsAnime() {}
void Clips::CoinsAnime(int) {}
void Clips::Nextanime() {}
void Clips::Splitagain() {}
void Clips::Socialmedia() {}
void Clips::Shopopen() {}

}  // namespace ff
