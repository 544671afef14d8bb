/*
 * Requests banners, interstitials and rewarded videos from the engine's ad service and turns a
 * finished video into coins, hints or an unlock. Awake fills in the placement identifiers, and
 * Start must follow it because it hands them to the service. After that control comes back as
 * events, whose handlers log them, replace a closed interstitial and reload or retry videos. A
 * video request leaves two marks, x for the prize and ad for the kind of request, which Grant
 * reads when the reward arrives. The stored value r switches advertising off.
 */
#include "ads/Admobads.h"

#include <algorithm>
#include <set>

#include "feedback/Tweeninganim.h"
#include "menus/Firstmenu.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#include "progress/Progressdata.h"

namespace ff {

// These are the classes that OnRewarded and Grant look up in the scene; a lookup of another class
// would belong in this list too.
FF_CONTROLLER_NEEDS(Admobads, "Tweeninganim", "Progressdata", "Firstmenu")

namespace {

// ads.json: placement identifiers by name.
void CheckPlacements(const std::string& file, const nlohmann::json& ads) {
  if (!ads.is_object()) throw ContentError(file + ": must be an object");
  if (!ads.contains("placements")) return;
  const nlohmann::json& p = ads["placements"];
  static const std::set<std::string> known = {"Banner", "Interstitial", "Rewardvideo", "Interstitialagain",
                                              "Rewardvideoagain"};
  if (!p.is_object()) throw ContentError(file + ": \"placements\" must map placement names to identifiers");
  for (auto& [name, id] : p.items()) {
    // A misspelt name has to be refused here, because ReadPlacements would pass over it in
    // silence: with "Baner" in the file, Banner would simply keep the scene's value.
    if (!known.count(name)) throw ContentError(file + ": unknown placement \"" + name + "\"");
    if (!id.is_string()) throw ContentError(file + ": placement \"" + name + "\" must be a text, not " + id.dump());
  }
}

// Registers the check as a side effect of initialising a constant that nothing reads.
[[maybe_unused]] const bool kChecked = Content::AddConfigCheck("ads", CheckPlacements);

}  // namespace

void Admobads::Fields(FieldVisitor& v) {
  // The five placement names appear here, in the set that CheckPlacements accepts and in
  // ReadPlacements, so a rename must be made in all three.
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

namespace {
// The value of r, and of the stored "ads" key, that means no advertising. AdsOn in the header
// compares with a plain 3, so the two must change together.
constexpr int kAdsOff = 3;
}  // namespace

void Admobads::Awake() { ReadPlacements(); }

// content/config/ads.json: {"placements": {"Banner": "ca-app-pub-.../...", ...}}.
// A placement the file lacks keeps the value the scene gave it.
void Admobads::ReadPlacements() {
  const nlohmann::json& config = GetEngine().GetContent().Config();
  if (!config.contains("ads") || !config["ads"].is_object()) return;
  const nlohmann::json& ads = config["ads"];
  if (!ads.contains("placements") || !ads["placements"].is_object()) return;
  const nlohmann::json& p = ads["placements"];
  auto read = [&](const char* name, std::string& field) {
    // The contains test must come first: p is const, and operator[] on a const json object
    // requires the key to exist.
    if (p.contains(name) && p[name].is_string()) field = p[name].get<std::string>();
  };
  read("Banner", Banner);
  read("Interstitial", Interstitial);
  read("Rewardvideo", Rewardvideo);
  read("Interstitialagain", Interstitialagain);
  read("Rewardvideoagain", Rewardvideoagain);
}

void Admobads::Subscribe(int object, std::function<void(AdEvent, const std::string&)> on) {
  // The handlers passed in capture this, so each token is kept for OnDestroy to take the handler
  // back out of the service.
  tokens_.push_back(GetEngine().Ads().Subscribe(object, AdHandlers{std::move(on)}));
}

void Admobads::Start() {
  r = GetEngine().Prefs().ReadInt("ads", 0);
  if (r == kAdsOff) {
    for (Object* o : {cbtn, hbtn, rbtn, unavil, cb, hb, ua})
      if (o) o->SetShown(false);
    // A scene may offer videos from more controls than these seven (the
    // second tier lock has its own); tagged "video offer", they go too.
    for (const auto& o : GetScene().Objects())
      if (o->tag == "video offer") o->SetShown(false);
    // Leaving here keeps the view ids at -1 and tokens_ empty, so OnDestroy finds nothing to undo.
    return;
  }
  AdService& ads = GetEngine().Ads();
  ads.Initialize([] {});

  bannerView = ads.CreateBanner(Banner);
  Subscribe(bannerView, [this](AdEvent e, const std::string& m) { OnBanner(e, m); });
  Showbanner();

  CreateInterstitial(1);
  CreateInterstitial(2);

  // Both rewarded ids name the same shared object. What differs is the set number bound into each
  // handler, which later picks the placement to load, the retry slot and the prizes Grant may
  // give.
  rewardVideo = AdService::kRewardedObject;
  Subscribe(rewardVideo, [this](AdEvent e, const std::string& m) { OnRewarded(1, e, m); });
  ads.LoadRewarded(Rewardvideo);
  rewardVideo2 = AdService::kRewardedObject;
  Subscribe(rewardVideo2, [this](AdEvent e, const std::string& m) { OnRewarded(2, e, m); });
  ads.LoadRewarded(Rewardvideoagain);
}

// A replaced interstitial is not destroyed; it simply stops being used.
void Admobads::CreateInterstitial(int slot) {
  AdService& ads = GetEngine().Ads();
  // A reference, so that the new id lands in the slot's own member, where Intlshow, Nextad and
  // OnDestroy look for it. Slot 1 goes with Interstitial and slot 2 with Interstitialagain.
  int& view = slot == 1 ? interstitialView : interstitialView2;
  view = ads.CreateInterstitial(slot == 1 ? Interstitial : Interstitialagain);
  Subscribe(view, [this, slot](AdEvent e, const std::string& m) { OnInterstitial(slot, e, m); });
  ads.LoadInterstitial(view);
}

// The scene goes: its handler sets leave the shared objects, and its banner
// and interstitials go with it, so that a reload neither doubles rewards nor
// stacks banners.
void Admobads::OnDestroy() {
  // Does not test r, since Noads may have switched advertising off after Start had already made
  // the views. An id of -1 means the view was not created.
  AdService& ads = GetEngine().Ads();
  for (int token : tokens_) ads.Unsubscribe(token);
  tokens_.clear();
  if (bannerView >= 0) ads.DestroyBanner(bannerView);
  if (interstitialView >= 0) ads.DestroyInterstitial(interstitialView);
  if (interstitialView2 >= 0) ads.DestroyInterstitial(interstitialView2);
}

void Admobads::Noads() {
  // Setting r stops further requests from this instance at once; the stored value makes the next
  // Start take its early exit, which is also where the offer controls are hidden.
  r = kAdsOff;
  GetEngine().Prefs().WriteInt("ads", kAdsOff);
}

void Admobads::Addingvid(int av) {
  // The argument picks the prize. Addingvid(2) sets x to 2, UserOptToWatchAd sets ad to 7, and the
  // reward event then makes Grant(1) add 2 hints. A number outside 1 to 3 is ignored and leaves
  // the earlier x in place.
  if (av < 1 || av > 3) return;
  x = av;
  UserOptToWatchAd();
}

void Admobads::UserOptToWatchAd() {
  if (r == kAdsOff) return;
  // Starts out true and turns false only on a failed load, so a request made while the first load
  // is still running passes this test and is decided by IsRewardedReady below.
  if (!loded) {
    // The failure handlers have already asked for another load.
    if (unavil) unavil->SetShown(true);
    if (ua) ua->SetShown(true);
    return;
  }
  AdService& ads = GetEngine().Ads();
  if (ads.IsRewardedReady()) {
    // Marks a video that earns a prize; Grant pays for no other value. It is set before the video
    // is shown so that it is in place whenever the reward comes.
    ad = 7;
    ads.ShowRewarded();
  }
}

void Admobads::UserOptToWatchAd1() {
  if (r == kAdsOff) return;
  AdService& ads = GetEngine().Ads();
  if (ads.IsRewardedReady()) {
    // With 5 here Grant returns at once, so this video plays without a prize. An unready video is
    // passed over without the notice that UserOptToWatchAd can show.
    ad = 5;
    ads.ShowRewarded();
  }
}

void Admobads::Intlshow() {
  if (r == kAdsOff) return;
  AdService& ads = GetEngine().Ads();
  // Prefers slot 2 and otherwise asks for slot 1 without testing whether that one is ready. Nextad
  // has no such fallback and does nothing when slot 2 is not ready.
  if (ads.IsInterstitialReady(interstitialView2)) ads.ShowInterstitial(interstitialView2);
  else ads.ShowInterstitial(interstitialView);
}

void Admobads::Nextad() {
  if (r == kAdsOff) return;
  AdService& ads = GetEngine().Ads();
  if (ads.IsInterstitialReady(interstitialView2)) ads.ShowInterstitial(interstitialView2);
}

void Admobads::Showbanner() {
  if (r == kAdsOff) return;
  GetEngine().Ads().LoadBanner(bannerView);
  GetEngine().Ads().ShowBanner(bannerView);
}

void Admobads::Hidebanner() {
  if (r == kAdsOff) return;
  GetEngine().Ads().HideBanner(bannerView);
}

void Admobads::OnBanner(AdEvent e, const std::string& message) {
  Log& log = GetEngine().GetLog();
  switch (e) {
    case AdEvent::kLoaded: log.Line("HandleAdLoaded event received"); break;
    case AdEvent::kFailedToLoad: log.Line("HandleFailedToReceiveAd event received with message: " + message); break;
    case AdEvent::kOpened: log.Line("HandleAdOpened event received"); break;
    case AdEvent::kClosed: log.Line("HandleAdClosed event received"); break;
    case AdEvent::kLeftApplication:
      GetEngine().Ads().DestroyBanner(bannerView);
      log.Line("HandleAdLeavingApplication event received");
      break;
    default: break;
  }
}

void Admobads::OnInterstitial(int slot, AdEvent e, const std::string& message) {
  Log& log = GetEngine().GetLog();
  switch (e) {
    case AdEvent::kLoaded: log.Line("interstitial HandleAdLoaded event received"); break;
    case AdEvent::kFailedToLoad:
      log.Line("interstitial HandleFailedToReceiveAd event received with message: " + message);
      break;
    case AdEvent::kOpened: log.Line("interstitial HandleAdOpened event received"); break;
    case AdEvent::kClosed:
      log.Line("interstitial HandleAdClosed event received");
      // Makes and loads a fresh view for the same slot, so the slot can be shown again. The old
      // view's token stays in tokens_ until OnDestroy.
      CreateInterstitial(slot);
      break;
    case AdEvent::kLeftApplication:
      log.Line("interstitial HandleAdLeavingApplication event received");
      GetEngine().Ads().DestroyInterstitial(slot == 1 ? interstitialView : interstitialView2);
      break;
    default: break;
  }
}

// `set` is 1 for the handlers of rewardVideo and 2 for those of rewardVideo2;
// the service calls the first set first.
void Admobads::OnRewarded(int set, AdEvent e, const std::string& message) {
  Log& log = GetEngine().GetLog();
  switch (e) {
    case AdEvent::kLoaded:
      log.Line("HandleRewardBasedVideoLoaded event received");
      loded = true;
      retryDelay_[set - 1] = kFirstRetry;
      // Both sets hear a load, so only the first one passes it on; otherwise Onre would be called
      // twice per load.
      if (set == 1)
        if (auto* offer = GetScene().Find<Tweeninganim>()) offer->Onre(1);
      break;
    case AdEvent::kFailedToLoad:
      log.Line("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
      loded = false;
      RetryRewarded(set);
      break;
    case AdEvent::kOpened: log.Line("HandleRewardBasedVideoOpened event received"); break;
    case AdEvent::kStarted: log.Line("HandleRewardBasedVideoStarted event received"); break;
    case AdEvent::kClosed:
      // Each set reloads its own placement, so one closed video leads to two load requests.
      GetEngine().Ads().LoadRewarded(RewardedUnit(set));
      log.Line("HandleRewardBasedVideoClosed event received");
      break;
    case AdEvent::kLeftApplication: log.Line("HandleRewardBasedVideoLeftApplication event received"); break;
    case AdEvent::kRewarded: Grant(set); break;
  }
}

// Both sets hear every failure, including those of the other set's loads; a
// set whose retry already waits lets the failure go, so an offline phone asks
// twice per delay and no more.
void Admobads::RetryRewarded(int set) {
  int i = set - 1;
  if (retryPending_[i]) return;
  retryPending_[i] = true;
  // The delay is read before it is doubled: failures in a row wait 1, 2, 4, 8, 16 and 32 s, and
  // then 60 s, because 64 is cut to the limit.
  double delay = retryDelay_[i];
  retryDelay_[i] = std::min(kLongestRetry, delay * 2);
  GetScene().StartSequence(Sequence().Wait(delay).Do([this, i, set] {
    // Cleared before the load is requested, so that a failure of this very request can queue the
    // next retry.
    retryPending_[i] = false;
    GetEngine().Ads().LoadRewarded(RewardedUnit(set));
  }));
}

// The amount the service sends with the reward is not used; what the player
// asked for decides.
void Admobads::Grant(int set) {
  if (ad != 7) return;
  // One reward event reaches both sets. Coins and hints are paid in set 1 alone and so are not
  // doubled, while for x == 3 both sets call Unlocking.
  if (set == 1) {
    if (x == 1) {
      if (auto* p = GetScene().Find<Progressdata>()) p->Addcoins(1);
    } else if (x == 2) {
      if (auto* p = GetScene().Find<Progressdata>()) p->Addhints(2);
    } else if (x == 3) {
      if (auto* menu = GetScene().Find<Firstmenu>()) menu->Unlocking();
    }
  } else if (x == 3) {
    if (auto* menu = GetScene().Find<Firstmenu>()) menu->Unlocking();
  }
}

}  // namespace ff
