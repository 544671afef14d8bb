// Banner, interstitials and rewarded videos, and what a finished video grants.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/AdService.h"
#include "platform/engine/Behaviour.h"

namespace ff {

class Admobads : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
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
  // Whether advertising is on for this load of the scene (videos on offer).
  bool AdsOn() const { return r != 3; }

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

  // The placement identifiers come from the ads configuration.
  void ReadPlacements();
  void Subscribe(int object, std::function<void(AdEvent, const std::string&)> on);
  void CreateInterstitial(int slot);  // 1 or 2
  void OnBanner(AdEvent e, const std::string& message);
  void OnInterstitial(int slot, AdEvent e, const std::string& message);
  void OnRewarded(int set, AdEvent e, const std::string& message);
  void RetryRewarded(int set);
  void Grant(int set);
  const std::string& RewardedUnit(int set) const { return set == 1 ? Rewardvideo : Rewardvideoagain; }

  // Every handler set this instance registered, removed with its scene so that
  // the shared rewarded-video object never calls into a destroyed one.
  std::vector<int> tokens_;
  // A failed rewarded load is retried after a delay that doubles per failure
  // (from 1 s to at most 60 s) and returns to 1 s on a load; one retry waits per set.
  static constexpr double kFirstRetry = 1, kLongestRetry = 60;
  double retryDelay_[2] = {kFirstRetry, kFirstRetry};
  bool retryPending_[2] = {false, false};
};

}  // namespace ff
