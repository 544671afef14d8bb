// Named animation cues: time-up, options panel, coin cues, next board, picture split, social links, shop.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Clips : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Timeups();
  void Timeup();
  void Splitting();
  void OptionsAnime();
  void CoinsAnime(int v);
  void Nextanime();
  void Splitagain();
  void Socialmedia();
  void Shopopen();
  // Slides the shop panel back off the canvas ("shop close"), so that the
  // panel can stay shown and "shop1" brings it back from anywhere.
  void Shopclose();

 private:
  Animator* timeup = nullptr;
  Animator* options = nullptr;
  Animator* nxtp = nullptr;
  Animator* isplit = nullptr;
  Animator* smedia = nullptr;
  Animator* shop = nullptr;
  int a = 0;
  int x = 0;
  int s = 0;

  void Cue(Animator* player, const char* state);
};

}  // namespace ff
