// Admobads against a scripted ad service: every event of every placement, the
// order of each handler's log line and service calls, the growing retry of a
// failed rewarded load, and what a scene that goes away leaves subscribed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/AdService.h"
#include "platform/engine/Inspect.h"
#include "platform/engine/Scene.h"

namespace ff::test {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// Runs the Admobads controller alone in a small scene against a service that only records what it
// is asked to do. AdsRig builds the scene and boots the engine with ScriptedAds in it; service
// calls and log lines land in one timeline, so tests can check their order against each other. A
// test performs an operation or fires an event, then compares what Take returns. Take empties the
// timeline, so a test that looks at later calls first drops the start-up ones with it. Readiness
// is set by hand, and no load is answered unless the test fires the event.
const char* kUnits[] = {"ca-app-pub-0000000000000001/1000000001", "ca-app-pub-0000000000000001/1000000002",
                        "ca-app-pub-0000000000000001/1000000003", "ca-app-pub-0000000000000001/1000000004",
                        "ca-app-pub-0000000000000001/1000000005"};
const std::string kBanner = kUnits[0], kInter1 = kUnits[1], kReward1 = kUnits[2], kInter2 = kUnits[3],
                  kReward2 = kUnits[4];

// Records every call in one timeline with the game's log lines, and lets the
// test raise any event of any object.
class ScriptedAds : public AdService {
 public:
  // Keeps a reference, so the timeline must outlive the service.
  explicit ScriptedAds(Strings& timeline) : timeline_(timeline) {}
  // The completion callback is dropped without being called, so the start-up requests seen in the
  // tests do not wait for it.
  void Initialize(std::function<void()>) override { Note("Initialize"); }
  int CreateBanner(const std::string& u) override { return Make("CreateBanner", u); }
  void LoadBanner(int b) override { Note("LoadBanner " + units_[b]); }
  void ShowBanner(int b) override { Note("ShowBanner " + units_[b]); }
  void HideBanner(int b) override { Note("HideBanner " + units_[b]); }
  void DestroyBanner(int b) override { Note("DestroyBanner " + units_[b]); }
  int CreateInterstitial(const std::string& u) override { return Make("CreateInterstitial", u); }
  void LoadInterstitial(int a) override { Note("LoadInterstitial " + units_[a]); }
  // Readiness belongs to the object id, not the unit, so an interstitial made to replace a closed
  // one starts out not ready.
  bool IsInterstitialReady(int a) const override { return ready_.count(a) && ready_.at(a); }
  void ShowInterstitial(int a) override { Note("ShowInterstitial " + units_[a]); }
  void DestroyInterstitial(int a) override { Note("DestroyInterstitial " + units_[a]); }
  void LoadRewarded(const std::string& u) override { Note("LoadRewarded " + u); }
  bool IsRewardedReady() const override { return rewardedReady; }
  void ShowRewarded() override { Note("ShowRewarded"); }
  // Several subscriptions may name the same object, as the two rewarded sets do; the token is what
  // tells them apart when one is removed.
  int Subscribe(int object, AdHandlers h) override {
    subs_.push_back({next_, object, std::move(h)});
    return next_++;
  }
  void Unsubscribe(int token) override {
    std::erase_if(subs_, [token](const Sub& s) { return s.token == token; });
  }
  void Update(double) override {}
  std::vector<std::string> TakeCalls() override { return {}; }

  void Fire(int object, AdEvent e, const std::string& message = "") {
    // Handlers run over a copy because one may subscribe while it runs: a closed interstitial
    // makes its successor and subscribes to it, which can reallocate subs_. The newcomer does not
    // hear the event in progress.
    std::vector<Sub> subs = subs_;
    for (const Sub& s : subs)
      if (s.object == object) s.h.on(e, message);
  }
  // The object last made for a placement.
  int Of(const std::string& unit) const {
    // Ids only grow and the map is walked in id order, so the last match is the newest object. If
    // unit X was made as 2 and again as 4, the result is 4; a unit that was never created gives
    // -1.
    int found = -1;
    for (auto& [id, u] : units_)
      if (u == unit) found = id;
    return found;
  }
  size_t Subscribers() const { return subs_.size(); }
  void SetReady(int object, bool r) { ready_[object] = r; }
  bool rewardedReady = false;

 private:
  struct Sub {
    int token, object;
    AdHandlers h;
  };
  int Make(const std::string& what, const std::string& unit) {
    int id = nextObject_++;
    // The name is stored under the id so that later calls, which carry only the id, can be noted
    // by unit. Destroying an object leaves the entry in place.
    units_[id] = unit;
    Note(what + " " + unit);
    return id;
  }
  void Note(const std::string& call) { timeline_.push_back("call " + call); }
  Strings& timeline_;
  std::map<int, std::string> units_;
  std::map<int, bool> ready_;
  std::vector<Sub> subs_;
  int next_ = 1, nextObject_ = 1;
};

// One root object carries the controller, and its children are what the controller's fields refer
// to by name. The two notices start hidden, so a test that finds one shown knows that the
// controller did it; the five offers have no such setting.
json AdsScene() {
  auto notice = [](const char* n) { return json{{"name", n}, {"shown", false}, {"size", {100, 40}}, {"image", json::object()}}; };
  json fields = {{"unavil", "unavil"}, {"ua", "ua"}, {"cbtn", "offer 1"}, {"hbtn", "offer 2"}, {"rbtn", "offer 3"},
                 {"cb", "offer 4"},    {"hb", "offer 5"}};
  json children = json::array({notice("unavil"), notice("ua")});
  for (int i = 1; i <= 5; ++i) children.push_back({{"name", "offer " + std::to_string(i)}, {"size", {10, 10}}});
  return json::array({{{"name", "ads"}, {"controllers", {{{"class", "Admobads"}, {"fields", fields}}}}, {"children", children}}});
}

// The ads controller alone in a scene, with its placements configured and
// the scripted service plugged in before the first frame.
struct AdsRig {
  // The order matters: the settings file must exist before the content is loaded, the switch must
  // be stored before the controller starts, and the service and log echo must be in place before
  // Boot so that start-up is recorded. The echo captures this, so a rig must not be moved.
  explicit AdsRig(int adsSwitch = 0) : files(AdsScene()) {
    json placements = {{"Banner", kBanner},       {"Interstitial", kInter1},       {"Rewardvideo", kReward1},
                       {"Interstitialagain", kInter2}, {"Rewardvideoagain", kReward2}};
    files.Write("config/ads.json", json{{"placements", placements}}.dump());
    content = std::make_unique<Content>(files.Load());
    // Zero leaves the preference unwritten, as on a first run; 3 is the value that Noads stores.
    if (adsSwitch) prefs.WriteInt("ads", adsSwitch);
    engine = std::make_unique<Engine>(*content, prefs, 3);
    auto s = std::make_unique<ScriptedAds>(timeline);
    ads = s.get();
    engine->SetAds(std::move(s));
    engine->GetLog().echo = [this](const std::string& l) { timeline.push_back("log " + l); };
    engine->Boot(1);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
  }
  Strings Take() { return std::exchange(timeline, {}); }
  json Fields() { return InspectFields(*engine->Current()->FindController("Admobads")); }
  void Perform(const std::string& op, int arg = 0) {
    // The controller is looked up on every call because a scene change replaces it.
    Behaviour* b = engine->Current()->FindController("Admobads");
    int i = b->Operations().Find(op);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_GE(i, 0) << op;
    engine->Perform({op, b, i, b->Operations().At(i).takesArg, arg});
  }
  Object* Find(const std::string& n) { return engine->Current()->Find(n); }

  // Declared first so that it is destroyed last: the engine owns the service, which writes here,
  // and its log echo does so too. The preferences and content likewise outlive the engine built on
  // them.
  Strings timeline;
  TempContent files;
  std::unique_ptr<Content> content;
  PrefStore prefs;
  std::unique_ptr<Engine> engine;
  ScriptedAds* ads = nullptr;
};

// The order is fixed by placement kind: the banner is made, loaded and shown, then each
// interstitial is made and loaded, then both rewarded units are requested.
TEST(AdsHandlers, StartUpAsksForEveryPlacementInOrder) {
  AdsRig rig;
  EXPECT_EQ(rig.Take(), (Strings{"call Initialize", "call CreateBanner " + kBanner, "call LoadBanner " + kBanner,
                                 "call ShowBanner " + kBanner, "call CreateInterstitial " + kInter1,
                                 "call LoadInterstitial " + kInter1, "call CreateInterstitial " + kInter2,
                                 "call LoadInterstitial " + kInter2, "call LoadRewarded " + kReward1,
                                 "call LoadRewarded " + kReward2}));
  json f = rig.Fields();
  EXPECT_EQ(f["Banner"], kBanner);
  EXPECT_EQ(f["Rewardvideoagain"], kReward2);
  EXPECT_EQ(f["rewardVideo"], AdService::kRewardedObject);
  EXPECT_EQ(f["rewardVideo2"], AdService::kRewardedObject);
  // The flag starts out true although no load has been answered yet. It turns false only through a
  // failure, which is what separates the two request tests further down.
  EXPECT_EQ(f["loded"], true);
  // One subscription for the banner, one for each of the two interstitials, and two for the single
  // rewarded object, one per rewarded unit.
  EXPECT_EQ(rig.ads->Subscribers(), 5u);
}

TEST(AdsHandlers, SwitchedOffMakesNoRequestAndHidesTheOffers) {
  AdsRig rig(3);
  EXPECT_TRUE(rig.Take().empty());
  for (const char* n : {"unavil", "ua", "offer 1", "offer 2", "offer 3", "offer 4", "offer 5"})
    EXPECT_FALSE(rig.Find(n)->SelfShown()) << n;
  // With a video ready, the switch is the only thing left that can hold back a show.
  rig.ads->rewardedReady = true;
  for (const char* op : {"Intlshow", "Nextad", "UserOptToWatchAd", "UserOptToWatchAd1", "Hidebanner", "Showbanner"})
    rig.Perform(op);
  rig.Perform("Addingvid", 1);
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_EQ(rig.ads->Subscribers(), 0u);
}

struct EventCase {
  const char* name;
  int placement;  // 0 banner, 1 and 2 the interstitials, 3 the rewarded object
  AdEvent event;
  Strings expected;  // timeline after the event; "U" stands for the placement's own unit
};

class AdsHandlerTable : public ::testing::TestWithParam<EventCase> {};

// Each case gets a new rig, so no event sees the effects of another. Placeholders in the expected
// lines are filled in first: $U becomes the unit of the chosen placement, $R1 and $R2 the two
// rewarded units.
TEST_P(AdsHandlerTable, LogsAndActsInOrder) {
  const EventCase& c = GetParam();
  AdsRig rig;
  rig.Take();
  // For placement 3 this falls through to the second interstitial's unit, which goes unused: the
  // object is picked separately below and those cases contain no $U.
  const std::string unit = c.placement == 0 ? kBanner : c.placement == 1 ? kInter1 : kInter2;
  int object = c.placement == 3 ? AdService::kRewardedObject : rig.ads->Of(unit);
  // The message goes along with every event, but only the failure lines are expected to show it.
  rig.ads->Fire(object, c.event, "No fill");
  Strings expected;
  for (std::string line : c.expected) {
    // The loop ends because the inserted unit contains no $U itself.
    for (size_t at; (at = line.find("$U")) != std::string::npos;) line.replace(at, 2, unit);
    for (size_t at; (at = line.find("$R1")) != std::string::npos;) line.replace(at, 3, kReward1);
    for (size_t at; (at = line.find("$R2")) != std::string::npos;) line.replace(at, 3, kReward2);
    expected.push_back(line);
  }
  EXPECT_EQ(rig.Take(), expected);
}

const char* kRwLoaded = "log HandleRewardBasedVideoLoaded event received";

// Rewarded events reach both handler sets, so their lines come in pairs. On close each set
// requests its own unit and then logs, which gives load, log, load, log rather than two loads
// followed by two logs. The position of the call differs by kind: a banner that is left is
// destroyed before its line is logged, an interstitial after it. A closed interstitial is replaced
// by a new object for the same unit, while a failed load of any kind requests nothing at once.
INSTANTIATE_TEST_SUITE_P(
    Events, AdsHandlerTable,
    ::testing::Values(
        EventCase{"BannerLoaded", 0, AdEvent::kLoaded, {"log HandleAdLoaded event received"}},
        EventCase{"BannerFailed", 0, AdEvent::kFailedToLoad,
                  {"log HandleFailedToReceiveAd event received with message: No fill"}},
        EventCase{"BannerOpened", 0, AdEvent::kOpened, {"log HandleAdOpened event received"}},
        EventCase{"BannerClosed", 0, AdEvent::kClosed, {"log HandleAdClosed event received"}},
        EventCase{"BannerLeft", 0, AdEvent::kLeftApplication,
                  {"call DestroyBanner $U", "log HandleAdLeavingApplication event received"}},
        EventCase{"InterLoaded", 1, AdEvent::kLoaded, {"log interstitial HandleAdLoaded event received"}},
        EventCase{"InterFailedLoadsNothing", 2, AdEvent::kFailedToLoad,
                  {"log interstitial HandleFailedToReceiveAd event received with message: No fill"}},
        EventCase{"InterOpened", 2, AdEvent::kOpened, {"log interstitial HandleAdOpened event received"}},
        EventCase{"InterClosedMakesANewOne", 1, AdEvent::kClosed,
                  {"log interstitial HandleAdClosed event received", "call CreateInterstitial $U",
                   "call LoadInterstitial $U"}},
        EventCase{"SecondInterClosedMakesANewSecond", 2, AdEvent::kClosed,
                  {"log interstitial HandleAdClosed event received", "call CreateInterstitial $U",
                   "call LoadInterstitial $U"}},
        EventCase{"InterLeft", 2, AdEvent::kLeftApplication,
                  {"log interstitial HandleAdLeavingApplication event received", "call DestroyInterstitial $U"}},
        EventCase{"VideoLoaded", 3, AdEvent::kLoaded, {kRwLoaded, kRwLoaded}},
        EventCase{"VideoFailedWaitsBeforeLoading", 3, AdEvent::kFailedToLoad,
                  {"log HandleRewardBasedVideoFailedToLoad event received with message: No fill",
                   "log HandleRewardBasedVideoFailedToLoad event received with message: No fill"}},
        EventCase{"VideoOpened", 3, AdEvent::kOpened,
                  {"log HandleRewardBasedVideoOpened event received", "log HandleRewardBasedVideoOpened event received"}},
        EventCase{"VideoStarted", 3, AdEvent::kStarted,
                  {"log HandleRewardBasedVideoStarted event received", "log HandleRewardBasedVideoStarted event received"}},
        EventCase{"VideoClosedLoadsForEachSet", 3, AdEvent::kClosed,
                  {"call LoadRewarded $R1", "log HandleRewardBasedVideoClosed event received", "call LoadRewarded $R2",
                   "log HandleRewardBasedVideoClosed event received"}},
        EventCase{"VideoLeft", 3, AdEvent::kLeftApplication,
                  {"log HandleRewardBasedVideoLeftApplication event received",
                   "log HandleRewardBasedVideoLeftApplication event received"}},
        EventCase{"RewardLogsNothing", 3, AdEvent::kRewarded, {}}),
    [](const auto& info) { return info.param.name; });

TEST(AdsHandlers, LoadedFlagFollowsTheLastOutcome) {
  AdsRig rig;
  rig.ads->Fire(AdService::kRewardedObject, AdEvent::kFailedToLoad, "offline");
  EXPECT_EQ(rig.Fields()["loded"], false);
  rig.ads->Fire(AdService::kRewardedObject, AdEvent::kLoaded);
  EXPECT_EQ(rig.Fields()["loded"], true);
}

// Frames from a failure to the loads it causes, for successive failures.
std::vector<int> RetryGaps(AdsRig& rig, int failures) {
  std::vector<int> gaps;
  for (int f = 0; f < failures; ++f) {
    // Drops lines from start-up or the previous round, so that only loads that follow this failure
    // are counted.
    rig.Take();
    rig.ads->Fire(AdService::kRewardedObject, AdEvent::kFailedToLoad, "offline");
    // Each failure reaches both sets; a second failure while they wait adds nothing.
    rig.ads->Fire(AdService::kRewardedObject, AdEvent::kFailedToLoad, "offline");
    int frames = 0;
    Strings loads;
    // The limit of 3660 frames lies just above the longest expected delay of 3600, so a retry that
    // does not come fails the check below instead of looping forever.
    while (loads.empty() && frames < 61 * 60) {
      rig.Frames(1);
      ++frames;
      for (const std::string& l : rig.Take())
        if (l.rfind("call LoadRewarded", 0) == 0) loads.push_back(l);
    }
    // The loop stops at the first frame with a load, so finding both units here also shows that
    // they were requested in the same frame.
    EXPECT_EQ(loads, (Strings{"call LoadRewarded " + kReward1, "call LoadRewarded " + kReward2})) << "failure " << f;
    gaps.push_back(frames);
  }
  return gaps;
}

TEST(AdsHandlers, FailedVideoLoadIsRetriedAfterADoublingDelay) {
  AdsRig rig;
  // At 60 frames a second the waits are 1, 2, 4, 8, 16 and 32 seconds. The next doubling would
  // give 64 seconds, or 3840 frames, but the delay is held at 60 seconds, or 3600 frames.
  EXPECT_EQ(RetryGaps(rig, 9), (std::vector<int>{60, 120, 240, 480, 960, 1920, 3600, 3600, 3600}));
}

TEST(AdsHandlers, LoadedVideoStartsTheDelayAgain) {
  AdsRig rig;
  // Four failures use up the waits of 60, 120, 240 and 480 frames, so without the load event the
  // next gap would be 960.
  RetryGaps(rig, 4);
  rig.ads->Fire(AdService::kRewardedObject, AdEvent::kLoaded);
  EXPECT_EQ(RetryGaps(rig, 2), (std::vector<int>{60, 120}));
}

// The fields ad and x are the values expected in the controller after the request; an ad of 0 also
// means that no video is expected. Since a kind of 0 selects the other operation, Addingvid is not
// called with 0 here.
struct GrantCase {
  const char* name;
  int kind;  // Addingvid argument; 0: shown through UserOptToWatchAd1
  int ad, x;
};

class AdsRewardRequest : public ::testing::TestWithParam<GrantCase> {};

// The controller notes the request in two fields. Addingvid(2) shows the video and leaves ad at 7
// and x at 2, an unknown kind shows nothing and leaves both at 0, and UserOptToWatchAd1 shows a
// video with ad at 5 and x at 0.
TEST_P(AdsRewardRequest, ShowsAReadyVideoAndRemembersWhatItGrants) {
  const GrantCase& c = GetParam();
  AdsRig rig;
  // No load event is needed before the request, since the controller's own flag already starts out
  // true.
  rig.ads->rewardedReady = true;
  rig.Take();
  if (c.kind) rig.Perform("Addingvid", c.kind);
  else rig.Perform("UserOptToWatchAd1");
  bool shown = c.ad != 0;
  EXPECT_EQ(rig.Take(), shown ? Strings{"call ShowRewarded"} : Strings{});
  json f = rig.Fields();
  EXPECT_EQ(f["ad"], c.ad);
  EXPECT_EQ(f["x"], c.x);
  EXPECT_FALSE(rig.Find("unavil")->SelfShown());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdsRewardRequest,
                         ::testing::Values(GrantCase{"Coins", 1, 7, 1}, GrantCase{"Hint", 2, 7, 2},
                                           GrantCase{"Lock", 3, 7, 3}, GrantCase{"UnknownKind", 4, 0, 0},
                                           GrantCase{"ZeroKind", -1, 0, 0}, GrantCase{"NoGrant", 0, 5, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(AdsHandlers, RequestBeforeAnyLoadShowsNothing) {
  AdsRig rig;
  rig.Take();
  // No load has failed, so the notices stay hidden, and no video is ready, so none is shown: the
  // request has no visible effect.
  rig.Perform("Addingvid", 1);
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_FALSE(rig.Find("unavil")->SelfShown());
  EXPECT_FALSE(rig.Find("ua")->SelfShown());
}

TEST(AdsHandlers, RequestAfterAFailedLoadShowsBothNotices) {
  AdsRig rig;
  rig.ads->Fire(AdService::kRewardedObject, AdEvent::kFailedToLoad, "offline");
  rig.ads->rewardedReady = true;  // even so: the last load failed
  // Removes the failure lines, which would otherwise make the empty check below fail.
  rig.Take();
  rig.Perform("Addingvid", 2);
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_TRUE(rig.Find("unavil")->SelfShown());
  EXPECT_TRUE(rig.Find("ua")->SelfShown());
  // The kind is remembered even though no video could be shown.
  EXPECT_EQ(rig.Fields()["x"], 2);
}

TEST(AdsHandlers, InterstitialPrefersTheSecondWhenItIsReady) {
  AdsRig rig;
  rig.Take();
  rig.Perform("Intlshow");
  rig.Perform("Nextad");
  // With neither interstitial ready, the two operations together make a single call, and it is for
  // the first unit.
  EXPECT_EQ(rig.Take(), Strings{"call ShowInterstitial " + kInter1});
  // The scripted service does not use up an ad when it is shown, so the second stays ready for
  // both operations and each of them shows it.
  rig.ads->SetReady(rig.ads->Of(kInter2), true);
  rig.Perform("Intlshow");
  rig.Perform("Nextad");
  EXPECT_EQ(rig.Take(), (Strings{"call ShowInterstitial " + kInter2, "call ShowInterstitial " + kInter2}));
}

TEST(AdsHandlers, BannerHidesAndNoadsStopsEveryShowAtOnce) {
  AdsRig rig;
  rig.ads->rewardedReady = true;
  // Both the service and the controller now count the video as ready, so the silence after Noads
  // can only come from the switch.
  rig.ads->Fire(AdService::kRewardedObject, AdEvent::kLoaded);
  rig.Take();
  rig.Perform("Hidebanner");
  EXPECT_EQ(rig.Take(), Strings{"call HideBanner " + kBanner});
  rig.Perform("Noads");
  // The choice is stored as well as applied, so it also holds for the next scene start.
  EXPECT_EQ(rig.prefs.ReadInt("ads", 0), 3);
  for (const char* op : {"Intlshow", "Nextad", "UserOptToWatchAd", "UserOptToWatchAd1", "Hidebanner", "Showbanner"})
    rig.Perform(op);
  rig.Perform("Addingvid", 1);
  // This also covers the Noads call itself: it stops later shows without sending the service
  // anything, not even a request to hide the banner.
  EXPECT_TRUE(rig.Take().empty());
}

TEST(AdsHandlers, SceneThatGoesAwayLeavesNothingSubscribed) {
  AdsRig rig;
  rig.ads->Fire(rig.ads->Of(kInter1), AdEvent::kClosed);  // one more interstitial, one more set
  // The closed interstitial's subscription stays until the scene goes, so its replacement brings
  // the count from 5 to 6.
  EXPECT_EQ(rig.ads->Subscribers(), 6u);
  rig.Take();
  rig.engine->LoadScene(1);
  rig.Frames(2);
  Strings t = rig.Take();
  // The old scene's banner and current interstitials go; the new scene asks afresh.
  ASSERT_GE(t.size(), 3u);
  // Only the first three entries are compared, because the new scene's start-up calls follow them
  // in the same timeline.
  EXPECT_EQ(Strings(t.begin(), t.begin() + 3),
            (Strings{"call DestroyBanner " + kBanner, "call DestroyInterstitial " + kInter1,
                     "call DestroyInterstitial " + kInter2}));
  EXPECT_EQ(rig.ads->Subscribers(), 5u);
  // One event, one set of lines: no handler of the old scene is left.
  rig.ads->Fire(AdService::kRewardedObject, AdEvent::kLoaded);
  // The two lines come from the new scene's two rewarded sets; a set left over from the old scene
  // would add another.
  EXPECT_EQ(rig.Take(), (Strings{kRwLoaded, kRwLoaded}));
}

}  // namespace
}  // namespace ff::test
