// Ads in the real game scene with the simulated service: what finished videos
// grant, the switch that turns ads off, interstitials between levels, a
// service that never fills, a reloaded scene, and the placement settings.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "platform/engine/Content.h"
#include "app/SimAds.h"

namespace ff::test {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// Plays the full game scene through script lines and checks what ads do to the player's store, the
// objects on screen and the service's records. Sim runs the script, SimAds answers loads and shows
// cards as frames pass, and Dump returns the store, objects, log and recorded calls as JSON. A
// dump hands over the calls made since the last one, so tests often dump once just to discard
// start-up. In its result, the top-level "ads" is that list of calls, while "ads" inside "store"
// is the off switch. Frames must pass between loading, showing and closing.
SimAds& Service(Sim& sim) { return dynamic_cast<SimAds&>(sim.GetEngine().Ads()); }

// Counts the entries that begin with the prefix, so a call name matches whatever unit follows it.
// An empty list gives 0.
int Count(const json& list, const std::string& prefix) {
  int n = 0;
  for (const json& e : list) n += e.get<std::string>().rfind(prefix, 0) == 0;
  return n;
}

// Plays a whole video: its countdown, then the card closes by itself.
void WatchToTheEnd(Sim& sim) {
  sim.Run("seconds 5");
  // If this fails, only the helper returns, and the calling test goes on to its own checks.
  ASSERT_EQ(Service(sim).CurrentCard().kind, SimAds::Card::kNone);
}

TEST(AdsRewards, CoinsVideoGrantsOneHundredCoinsOnce) {
  Sim sim;
  // The ten frames give the first loads time to be answered; a request made before that would show
  // no card.
  sim.Run("pref koins 40\nframes 10");
  sim.Dump();
  sim.Run("call Admobads.Addingvid(1)\nframes 1");
  ASSERT_EQ(Service(sim).CurrentCard().kind, SimAds::Card::kRewarded);
  WatchToTheEnd(sim);
  json d = sim.Dump();
  // The 40 coins stored at the start plus 100 make 140. Both handler sets hear the video's events,
  // which is why the closing line is counted twice below while the coins are added once.
  EXPECT_EQ(d["store"]["koins"], 140);
  EXPECT_EQ(Count(d["ads"], "ShowRewarded"), 1);
  EXPECT_EQ(Count(d["log"], "HandleRewardBasedVideoClosed event received"), 2);
}

TEST(AdsRewards, HintVideoGrantsOneHint) {
  Sim sim;
  sim.Run("pref hint 3\nframes 10\ncall Admobads.Addingvid(2)\nframes 1");
  WatchToTheEnd(sim);
  json d = sim.Dump();
  EXPECT_EQ(d["store"]["hint"], 4);
  // The key is tested first because reading a missing one from a mutable JSON value would insert a
  // null, which does not equal 0 and would fail the check.
  EXPECT_FALSE(d["store"].contains("koins") && d["store"]["koins"] != 0) << "a hint video grants no coins";
}

TEST(AdsRewards, VideoShownForNothingGrantsNothing) {
  Sim sim;
  sim.Run("pref koins 40\npref hint 3\nframes 10\ncall Admobads.Addingvid(4)\nframes 1");
  EXPECT_EQ(Service(sim).CurrentCard().kind, SimAds::Card::kNone) << "an unknown kind shows nothing";
  // This route shows a video without choosing a kind of grant, so both stored amounts must survive
  // a complete viewing.
  sim.Run("call Admobads.UserOptToWatchAd1\nframes 1");
  ASSERT_EQ(Service(sim).CurrentCard().kind, SimAds::Card::kRewarded);
  WatchToTheEnd(sim);
  json d = sim.Dump();
  EXPECT_EQ(d["store"]["koins"], 40);
  EXPECT_EQ(d["store"]["hint"], 3);
  EXPECT_EQ(sim.Inspect("Admobads")["ad"], 5);
}

TEST(AdsRewards, LockVideoOpensTheLockLastTriedAndTwiceIsOnce) {
  Sim sim;
  // The attempt with only 10 coins has to come before the video: it fails, and it is the lock that
  // the video then opens.
  sim.Run("pref koins 10\nframes 10\ncall GameMenu.Sizedeclare(119)\ncall Firstmenu.Lock\nframes 1");
  ASSERT_TRUE(sim.Find("g1")->SelfShown()) << "too few coins open nothing";
  sim.Run("call Admobads.Addingvid(3)\nframes 1");
  WatchToTheEnd(sim);
  json d = sim.Dump();
  EXPECT_EQ(d["store"]["u1"], 1);
  // Checking the second lock as well catches a video that opens more than one.
  EXPECT_FALSE(d["store"].contains("u2") && d["store"]["u2"] == 1);
  EXPECT_FALSE(sim.Find("g1")->SelfShown());
  EXPECT_TRUE(sim.Find("g2")->SelfShown());
  // The coins are untouched, so the video alone paid for the lock.
  EXPECT_EQ(d["store"]["koins"], 10);
}

TEST(AdsRewards, ReloadedSceneGrantsOnceNotTwice) {
  Sim sim;
  sim.Run("pref koins 0\nframes 10");
  // Taken after start-up as the reference. Each reload must drop as many subscriptions as it adds.
  size_t subscribed = Service(sim).Subscribers();
  for (int reload = 0; reload < 3; ++reload) {
    sim.Run("call Randomgenerate.Rebuyload\nframes 10");
    EXPECT_EQ(Service(sim).Subscribers(), subscribed) << "reload " << reload;
  }
  sim.Dump();
  sim.Run("call Admobads.Addingvid(1)\nframes 1");
  WatchToTheEnd(sim);
  json d = sim.Dump();
  // Sets left over from earlier scenes could each add another 100. After three reloads there have
  // been four scenes, so with nothing removed the opening line could appear 8 times instead of 2.
  EXPECT_EQ(d["store"]["koins"], 100);
  // Two sets, each logging once per event.
  EXPECT_EQ(Count(d["log"], "HandleRewardBasedVideoOpened event received"), 2);
}

TEST(AdsRewards, SwitchedOffHidesTheSevenControlsAndAsksNothing) {
  Sim sim;
  // The switch must be stored before the first frame, because the controller reads it when the
  // scene starts.
  sim.Run("pref ads 3\nframes 10");
  json d = sim.Dump();
  for (const char* n : {"video coins", "video hint", "video lock", "shop coins", "shop hint", "unavil", "ua"})
    EXPECT_FALSE(d["objects"][n]["shown"]) << n;
  EXPECT_TRUE(d["ads"].empty());
  sim.Run("call Admobads.Addingvid(1)\ncall Admobads.Intlshow\ncall Admobads.Nextad\ncall Admobads.Hidebanner\n"
          "call Admobads.UserOptToWatchAd1\nseconds 2");
  d = sim.Dump();
  EXPECT_TRUE(d["ads"].empty());
  EXPECT_TRUE(d["log"].empty());
  EXPECT_EQ(Service(sim).Subscribers(), 0u);
}

TEST(AdsRewards, SwitchedOffNoCoverOffersAVideoEvenWhenTapped) {
  Sim sim;
  sim.Run("pref ads 3\nframes 2\ntap play btn\ntap category women\ntap g1\ntap g2\nframes 2");
  json d = sim.Dump();
  // The gate appearing shows that the tap was handled, so the hidden video buttons are due to the
  // switch and not to a tap that missed.
  EXPECT_TRUE(d["objects"]["video lock gate"]["shown"]) << "the cover's tap did its part";
  EXPECT_FALSE(d["objects"]["video lock"]["shown"]);
  EXPECT_FALSE(d["objects"]["video lock 2"]["shown"]);
}

TEST(AdsRewards, NoadsTakesEffectNowAndAtTheNextStart) {
  Sim sim;
  sim.Run("frames 10\ncall Admobads.Noads");
  // Discards the calls made while ads were still on, so the check below covers only what follows
  // Noads.
  sim.Dump();
  sim.Run("call Admobads.Addingvid(1)\ncall Admobads.Intlshow\nframes 2");
  EXPECT_TRUE(sim.Dump()["ads"].empty());
  EXPECT_EQ(sim.Dump()["store"]["ads"], 3);
  // Reloading the scene starts the controller again, which now finds the stored 3 and hides the
  // offers.
  sim.Run("call Randomgenerate.Rebuyload\nframes 5");
  EXPECT_FALSE(sim.Find("video coins")->SelfShown());
}

TEST(AdsRewards, InterstitialsFollowEveryThirdLevel) {
  Sim sim;
  sim.Run("frames 10");
  sim.Dump();
  std::vector<int> shownAfter;
  for (int level = 1; level <= 9; ++level) {
    // Two seconds let a shown interstitial close and its replacement load before the next level
    // ends.
    sim.Run("call Progressdata.Lvlincrease\nseconds 2");
    // Each dump covers one level only, so a count above zero means that this level showed an ad.
    if (Count(sim.Dump()["ads"], "ShowInterstitial") > 0) shownAfter.push_back(level);
  }
  // The first one follows level 2, and the rest come three levels apart.
  EXPECT_EQ(shownAfter, (std::vector<int>{2, 5, 8}));
}

TEST(AdsRewards, ClosedInterstitialIsReplacedForItsSlot) {
  Sim sim;
  sim.Run("frames 10");
  json f = sim.Inspect("Admobads");
  std::string second = f["Interstitialagain"];
  // Without this dump, the creation at start-up would be counted too and the checks below would
  // find 2 instead of 1.
  sim.Dump();
  sim.Run("call Admobads.Intlshow\nframes 1");
  ASSERT_EQ(Service(sim).CurrentCard().kind, SimAds::Card::kInterstitial);
  EXPECT_EQ(Service(sim).CurrentCard().unit, second) << "the second interstitial goes first when ready";
  sim.Run("seconds 2");
  json d = sim.Dump();
  EXPECT_EQ(Count(d["ads"], "CreateInterstitial " + second), 1);
  EXPECT_EQ(Count(d["ads"], "LoadInterstitial " + second), 1);
  EXPECT_EQ(Count(d["log"], "interstitial HandleAdClosed event received"), 1);
  // The slot holds a different object id, so later shows use the replacement and not the ad that
  // was closed.
  EXPECT_NE(sim.Inspect("Admobads")["interstitialView2"], f["interstitialView2"]);
}

SimDriver::Options NeverFills() {
  SimDriver::Options o;
  o.adFill = "never";
  return o;
}

TEST(AdsRewards, NoFillShowsBothNoticesAndATapClosesThem) {
  Sim sim(NeverFills());
  // The failure arrives within the ten frames, so the request finds the last load failed and shows
  // the notices in place of a video.
  sim.Run("frames 10\ncall Admobads.Addingvid(1)\nframes 1");
  json d = sim.Dump();
  EXPECT_TRUE(d["objects"]["unavil"]["shown"]);
  EXPECT_TRUE(d["objects"]["ua"]["shown"]);
  EXPECT_EQ(Count(d["ads"], "ShowRewarded"), 0);
  sim.Run("tap ua");
  d = sim.Dump();
  EXPECT_FALSE(d["objects"]["unavil"]["shown"]);
  EXPECT_FALSE(d["objects"]["ua"]["shown"]);
}

// Seconds between successive rounds of rewarded loads while nothing fills.
TEST(AdsRewards, NoFillRetriesAfterGrowingDelays) {
  SimDriver::Options o = NeverFills();
  o.adLatencyFrames = 0;  // failures come at the next frame, so the gaps are the delays
  Sim sim(o);
  std::vector<long> rounds;
  SimAds& ads = Service(sim);
  ads.TakeCalls();
  // The first round is the start-up request, and nine retries follow. Their delays add up to 63 +
  // 180 = 243 seconds, which fits within the limit of 250.
  for (int frame = 0; frame < 250 * 60 && rounds.size() < 10; ++frame) {
    sim.Frames(1);
    int loads = 0;
    for (const std::string& c : ads.TakeCalls()) loads += c.rfind("LoadRewarded", 0) == 0;
    if (loads) {
      EXPECT_EQ(loads, 2) << "one load per placement and round";
      rounds.push_back(sim.GetEngine().FrameCount());
    }
  }
  ASSERT_EQ(rounds.size(), 10u);
  std::vector<double> gaps;
  // Rounding to whole seconds absorbs the frame or so that a failure takes to arrive: 61 frames
  // are 1.02 seconds and count as 1.
  for (size_t i = 1; i < rounds.size(); ++i) gaps.push_back(std::round((rounds[i] - rounds[i - 1]) / 60.0));
  EXPECT_EQ(gaps, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
}

TEST(AdsPlacements, ConfiguredIdentifiersAreWellFormedAndDistinct) {
  Content content = Content::Load(Content::DefaultRoot());
  const json& p = content.Config().at("ads").at("placements");
  const std::regex format("ca-app-pub-([0-9]{16})/([0-9]{10})");
  std::string publisher;
  std::vector<std::string> units;
  for (const char* name : {"Banner", "Interstitial", "Rewardvideo", "Interstitialagain", "Rewardvideoagain"}) {
    ASSERT_TRUE(p.contains(name)) << name;
    std::string id = p[name];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(id, m, format)) << name << ": " << id;
    // The first placement sets the publisher that the others are compared with.
    if (publisher.empty()) publisher = m[1];
    EXPECT_EQ(m[1], publisher) << "one publisher for every placement";
    units.push_back(m[2]);
  }
  // Sorting brings equal units together, since std::unique only finds neighbours; it returns the
  // end only when no two are equal.
  std::sort(units.begin(), units.end());
  EXPECT_EQ(std::unique(units.begin(), units.end()), units.end());
  // The scene uses them.
  Sim sim;
  sim.Run("frames 1");
  EXPECT_EQ(sim.Inspect("Admobads")["Rewardvideo"], p["Rewardvideo"]);
}

}  // namespace
}  // namespace ff::test
