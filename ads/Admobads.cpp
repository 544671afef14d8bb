#include "ads/Admobads.h"

namespace ff {

FF_CONTROLLER(Admobads)

void Admobads::Fields(FieldVisitor& v) {
  v.String("Banner", Banner);
  v.String("Interstitial", Interstitial);
  v.String("Rewardvideo", Rewardvideo);
  v.String("Interstitialagain", Interstitialagain);
  v.String("Rewardvideoagain", Rewardvideoagain);
  v.Ref("cbtn", cbtn);
  v.Ref("hbtn", hbtn);
  v.Ref("rbtn", rbtn);
  v.Ref("cb", cb);
  v.Ref("hb", hb);
  v.Ref("unavil", unavil);
  v.Ref("ua", ua);
  v.Int("ad", ad);
  v.Int("x", x);
  v.Int("r", r);
  v.Bool("loded", loded);
  v.Int("bannerView", bannerView);
  v.Int("interstitialView", interstitialView);
  v.Int("interstitialView2", interstitialView2);
  v.Int("rewardVideo", rewardVideo);
  v.Int("rewardVideo2", rewardVideo2);
}

void Admobads::Ops(OpTable& t) {
  t.Add("Noads", &Admobads::Noads);
  t.Add("Addingvid", &Admobads::Addingvid);
  t.Add("UserOptToWatchAd", &Admobads::UserOptToWatchAd);
  t.Add("UserOptToWatchAd1", &Admobads::UserOptToWatchAd1);
  t.Add("Intlshow", &Admobads::Intlshow);
  t.Add("Nextad", &Admobads::Nextad);
  t.Add("Showbanner", &Admobads::Showbanner);
  t.Add("Hidebanner", &Admobads::Hidebanner);
}

void Admobads::Awake() {}
void Admobads::Start() {}
void Admobads::Noads() {}
void Admobads::Addingvid(int) {}
void Admobads::UserOptToWatchAd() {}
void Admobads::UserOptToWatchAd1() {}
void Admobads::Intlshow() {}
void Admobads::Nextad() {}
void Admobads::Showbanner() {}
void Admobads::Hidebanner() {}

}  // namespace ff
