// Banner, interstitials and rewarded videos, and what a finished video grants.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class Admobads : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Noads();
  void Addingvid(int v);
  void UserOptToWatchAd();
  void UserOptToWatchAd1();
  void Intlshow();
  void Nextad();
  void Showbanner();
  void Hidebanner();

 private:
  std::string Banner;
  std::string Interstitial;
  std::string Rewardvideo;
  std::string Interstitialagain;
  std::string Rewardvideoagain;
  Object* cbtn = nullptr;
  Object* hbtn = nullptr;
  Object* rbtn = nullptr;
  Object* cb = nullptr;
  Object* hb = nullptr;
  Object* unavil = nullptr;
  Object* ua = nullptr;
  int ad = 0;
  int x = 0;
  int r = 0;
  bool loded = true;
  int bannerView = -1;
  int interstitialView = -1;
  int interstitialView2 = -1;
  int rewardVideo = -1;
  int rewardVideo2 = -1;
};

}  // namespace ff
