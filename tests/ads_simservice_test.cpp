// The simulated ad service: event timing and order, fill modes, the cards and
// their close control, its settings, and the driver's flags over them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "SimFixture.h"
#include "app/SimAds.h"

namespace ff::test {
namespace {

using nlohmann::json;

// Drives the simulated ad service directly on an engine with an almost empty scene, then through
// the game driver. ServiceRig installs a SimAds, notes each event of the objects it listens to
// with its frame, and taps the canvas as a player would. Loads are answered from the frame loop,
// so a test asks, runs frames and then looks at the events, the readiness and the card on screen.
// The last tests cover how settings are read, how driver flags override the content's values, and
// how script commands change the service while the game runs.
struct Heard {
  long frame;
  AdEvent event;
  std::string message;
};

// An engine over an empty scene with a simulated service; every event of the
// subscribed objects is noted with its frame.
struct ServiceRig {
  explicit ServiceRig(SimAds::Config c = {}) : rig(json::array({{{"name", "root"}}})) {
    auto s = std::make_unique<SimAds>(rig.engine, c);
    // The engine takes ownership below; this plain pointer is valid only until the service is
    // replaced.
    ads = s.get();
    rig.engine.SetAds(std::move(s));
  }
  void Listen(int object) {
    // The token is not kept, so the subscription lasts as long as the service does.
    ads->Subscribe(object, {[this](AdEvent e, const std::string& m) { heard.push_back({rig.engine.FrameCount(), e, m}); }});
  }
  void Frames(int n) { rig.Frames(n); }
  void TapCanvas(float x, float y) {
    // The position is given in canvas coordinates and turned into screen coordinates, which the
    // pointer calls expect. Press and release happen between two frames, and the frame after them
    // lets the tap take effect.
    Vec2 p = rig.engine.camera.WorldToScreen({x, y, 0});
    rig.engine.PointerDown(p);
    rig.engine.PointerUp(p);
    Frames(1);
  }
  std::vector<AdEvent> Events() const {
    std::vector<AdEvent> e;
    for (const Heard& h : heard) e.push_back(h.event);
    return e;
  }
  EngineRig rig;
  SimAds* ads = nullptr;
  std::vector<Heard> heard;
};

TEST(AdsSimService, LoadAnswersAfterItsLatencyOnTheFrameLoop) {
  SimAds::Config c;
  // With a latency of 4, a load requested on frame F is silent through F + 3 and answered on F +
  // 4. Both sides are checked, so an answer that comes early fails as well as one that comes late.
  c.latencyFrames = 4;
  ServiceRig s(c);
  s.Listen(AdService::kRewardedObject);
  s.Frames(1);
  long asked = s.rig.engine.FrameCount();
  s.ads->LoadRewarded("unit");
  EXPECT_FALSE(s.ads->IsRewardedReady());
  s.Frames(3);
  EXPECT_TRUE(s.heard.empty());
  s.Frames(1);
  ASSERT_EQ(s.heard.size(), 1u);
  EXPECT_EQ(s.heard[0].event, AdEvent::kLoaded);
  EXPECT_EQ(s.heard[0].frame, asked + 4);
  EXPECT_TRUE(s.ads->IsRewardedReady());
}

TEST(AdsSimService, NeverFillReportsFailureWithAMessage) {
  SimAds::Config c;
  c.fill = SimAds::Config::kNever;
  ServiceRig s(c);
  int banner = s.ads->CreateBanner("b");
  s.Listen(banner);
  s.ads->LoadBanner(banner);
  s.ads->ShowBanner(banner);
  s.Frames(5);
  // Showing the banner adds no event of its own, so the failed load is the only thing heard.
  ASSERT_EQ(s.heard.size(), 1u);
  EXPECT_EQ(s.heard[0].event, AdEvent::kFailedToLoad);
  EXPECT_FALSE(s.heard[0].message.empty());
  EXPECT_FALSE(s.ads->BannerShown()) << "an unfilled banner shows nothing";
}

// The share of filled loads follows the ratio, and a seed replays the same outcomes.
TEST(AdsSimService, RatioFillIsSeededAndNearItsShare) {
  auto outcomes = [](uint64_t seed) {
    SimAds::Config c;
    c.fill = SimAds::Config::kRatio;
    c.ratio = 0.3;
    c.seed = seed;
    // With no latency each load is answered on the next frame, before the following one is
    // requested, so 400 loads give 400 outcomes in order.
    c.latencyFrames = 0;
    ServiceRig s(c);
    int ad = s.ads->CreateInterstitial("i");
    s.Listen(ad);
    std::string bits;
    for (int i = 0; i < 400; ++i) {
      s.ads->LoadInterstitial(ad);
      s.Frames(1);
    }
    // Writes the run as a string of ones and zeros, so that two runs can be compared outcome by
    // outcome.
    for (const Heard& h : s.heard) bits.push_back(h.event == AdEvent::kLoaded ? '1' : '0');
    return bits;
  };
  std::string a = outcomes(5), b = outcomes(5), other = outcomes(6);
  // Checked first, because a lost or doubled answer would shift the outcomes and distort the
  // share.
  ASSERT_EQ(a.size(), 400u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);
  double share = static_cast<double>(std::count(a.begin(), a.end(), '1')) / a.size();
  // Allows between 88 and 152 fills out of 400. The seed is fixed, so the result does not vary
  // from run to run.
  EXPECT_NEAR(share, 0.3, 0.08);
}

TEST(AdsSimService, RewardedCardCountsDownBeforeItCanClose) {
  SimAds::Config c;
  c.videoSeconds = 2;
  ServiceRig s(c);
  s.Listen(AdService::kRewardedObject);
  s.ads->LoadRewarded("r");
  s.Frames(5);
  // Drops the load event, so the final list starts with the card opening.
  s.heard.clear();
  s.ads->ShowRewarded();
  EXPECT_FALSE(s.ads->IsRewardedReady()) << "a shown video is used up";
  ASSERT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kRewarded);
  EXPECT_EQ(s.ads->CurrentCard().unit, "r");
  s.Frames(60);
  // Sixty frames are one of the two seconds, which leaves about 1; the margin allows for rounding
  // in the frame steps.
  EXPECT_GT(s.ads->CurrentCard().countdown, 0.9);
  EXPECT_FALSE(s.ads->CloseControlActive());
  Rect close = SimAds::CloseControl();
  s.TapCanvas(close.cx, close.cy);
  EXPECT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kRewarded) << "closed while counting down";
  s.Frames(60);
  // The reward is earned when the countdown ends, while the card is still open. In the event list
  // it therefore comes before the close.
  EXPECT_TRUE(s.ads->CurrentCard().rewarded);
  EXPECT_TRUE(s.ads->CloseControlActive());
  s.TapCanvas(0, 0);
  EXPECT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kRewarded) << "a tap beside the close control closes nothing";
  s.TapCanvas(close.cx, close.cy);
  s.Frames(2);
  EXPECT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kNone);
  EXPECT_EQ(s.Events(), (std::vector<AdEvent>{AdEvent::kOpened, AdEvent::kStarted, AdEvent::kRewarded, AdEvent::kClosed}));
}

TEST(AdsSimService, InterstitialShowsOnlyWhenLoadedAndClosesByItsControl) {
  ServiceRig s;
  int ad = s.ads->CreateInterstitial("i");
  s.Listen(ad);
  // Nothing is loaded yet, so this request is ignored: no card appears, and the event list at the
  // end starts with the later load.
  s.ads->ShowInterstitial(ad);
  s.Frames(5);
  EXPECT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kNone);
  s.ads->LoadInterstitial(ad);
  s.Frames(5);
  ASSERT_TRUE(s.ads->IsInterstitialReady(ad));
  s.ads->ShowInterstitial(ad);
  EXPECT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kInterstitial);
  // Unlike a rewarded video, an interstitial has no countdown to wait for, so its control works at
  // once.
  s.TapCanvas(SimAds::CloseControl().cx, SimAds::CloseControl().cy);
  s.Frames(2);
  EXPECT_EQ(s.ads->CurrentCard().kind, SimAds::Card::kNone);
  // Closing does not make the ad ready again; another show needs another load.
  EXPECT_FALSE(s.ads->IsInterstitialReady(ad));
  EXPECT_EQ(s.Events(), (std::vector<AdEvent>{AdEvent::kLoaded, AdEvent::kOpened, AdEvent::kClosed}));
}

TEST(AdsSimService, DestroyedObjectsAnswerNothing) {
  ServiceRig s;
  int ad = s.ads->CreateInterstitial("i");
  s.Listen(ad);
  s.ads->LoadInterstitial(ad);
  // Destroyed while the answer is still pending, so the service must drop the answer and not
  // deliver it late.
  s.ads->DestroyInterstitial(ad);
  s.Frames(5);
  EXPECT_TRUE(s.heard.empty());
  EXPECT_FALSE(s.ads->IsInterstitialReady(ad));
}

TEST(AdsSimService, UnsubscribedSetsHearNothingMore) {
  ServiceRig s;
  int token = s.ads->Subscribe(AdService::kRewardedObject, {[&](AdEvent, const std::string&) { ADD_FAILURE(); }});
  // The second listener shows that the event was really sent; without it, a service that delivered
  // nothing would pass as well.
  s.Listen(AdService::kRewardedObject);
  s.ads->Unsubscribe(token);
  s.ads->LoadRewarded("r");
  s.Frames(5);
  EXPECT_EQ(s.heard.size(), 1u);
}

TEST(AdsSimService, ReplacedServiceLeavesTheNewOnesInput) {
  ServiceRig s;
  // The second service is built while the first is still installed, so both exist for a moment.
  // When the first is destroyed, it must not clear the input hook that now belongs to the second.
  auto second = std::make_unique<SimAds>(s.rig.engine, SimAds::Config{});
  SimAds* now = second.get();
  s.rig.engine.SetAds(std::move(second));  // the first is destroyed here
  ASSERT_TRUE(s.rig.engine.overlayInput);
  now->LoadRewarded("r");
  s.Frames(5);
  now->ShowRewarded();
  EXPECT_TRUE(s.rig.engine.overlayInput({0, 0, 0}, 0)) << "the card on screen takes the touch";
}

// The fill and latency are the values expected in the config afterwards, for accepted and refused
// settings alike.
struct SettingCase {
  const char* name;
  json setting;
  bool ok;
  SimAds::Config::Fill fill;
  int latency;
};

class AdsSimSetting : public ::testing::TestWithParam<SettingCase> {};

// A setting applies as a whole or not at all. BadFill pairs an unknown fill with a usable latency
// of 9, yet the latency must stay at 3. The error text is filled in exactly when the setting is
// refused.
TEST_P(AdsSimSetting, AppliesUsableValuesAndRefusesTheRest) {
  const SettingCase& c = GetParam();
  SimAds::Config config;
  std::string error;
  EXPECT_EQ(SimAds::ApplySetting(c.setting, config, error), c.ok);
  EXPECT_EQ(error.empty(), c.ok);
  EXPECT_EQ(config.fill, c.fill);
  EXPECT_EQ(config.latencyFrames, c.latency);
}

// The expected kAlways and 3 are the defaults of an untouched config. A null setting counts as
// absent and is accepted, and a setting may name just one value and leave the rest at their
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdsSimSetting,
    ::testing::Values(SettingCase{"Absent", nullptr, true, SimAds::Config::kAlways, 3},
                      SettingCase{"Never", {{"fill", "never"}, {"latencyFrames", 9}}, true, SimAds::Config::kNever, 9},
                      SettingCase{"Ratio", {{"fill", "ratio:0.25"}}, true, SimAds::Config::kRatio, 3},
                      SettingCase{"BadFill", {{"fill", "sometimes"}, {"latencyFrames", 9}}, false, SimAds::Config::kAlways, 3},
                      SettingCase{"RatioAboveOne", {{"fill", "ratio:1.5"}}, false, SimAds::Config::kAlways, 3},
                      SettingCase{"NegativeLatency", {{"latencyFrames", -2}}, false, SimAds::Config::kAlways, 3},
                      SettingCase{"WrongType", {{"latencyFrames", "soon"}}, false, SimAds::Config::kAlways, 3},
                      SettingCase{"NotAnObject", json::array({1}), false, SimAds::Config::kAlways, 3}),
    [](const auto& info) { return info.param.name; });

// The content's setting serves the driver unless a flag says otherwise.
TEST(AdsSimService, DriverTakesTheContentSettingUnlessAFlagIsGiven) {
  TempContent files(json::array({{{"name", "root"}}}));
  files.Write("config/ads.json", R"({"simulated": {"fill": "never", "latencyFrames": 7, "videoSeconds": 1.5}})");
  // Builds a new driver on each call, so a settings file rewritten between calls is read again.
  // The picture pack is named explicitly because the temporary content directory has none.
  auto service = [&](SimDriver::Options o) {
    o.content = files.Root();
    o.pack = std::string(FF_SOURCE_DIR) + "/content/pools";
    return std::make_unique<SimDriver>(o);
  };
  {
    // With no flags given, all three values come from the file.
    auto d = service({});
    auto& ads = dynamic_cast<SimAds&>(d->GetEngine().Ads());
    EXPECT_EQ(ads.GetConfig().fill, SimAds::Config::kNever);
    EXPECT_EQ(ads.GetConfig().latencyFrames, 7);
    EXPECT_DOUBLE_EQ(ads.GetConfig().videoSeconds, 1.5);
  }
  {
    SimDriver::Options o;
    // The file still says never and 7, so finding always and 2 shows that the flags win.
    o.adFill = "always";
    o.adLatencyFrames = 2;
    auto d = service(o);
    auto& ads = dynamic_cast<SimAds&>(d->GetEngine().Ads());
    EXPECT_EQ(ads.GetConfig().fill, SimAds::Config::kAlways);
    EXPECT_EQ(ads.GetConfig().latencyFrames, 2);
  }
  files.Write("config/ads.json", R"({"simulated": {"fill": "often"}})");
  // An unusable fill in the content stops the driver from being built; it does not fall back to a
  // default.
  EXPECT_THROW(service({}), ContentError);
}

TEST(AdsSimService, DriverCommandsChangeTheFillAndCloseTheCard) {
  SimDriver::Options o;
  // The test closes the card itself with a command, so the automatic close must not get there
  // first.
  o.adAutoClose = 0;
  Sim sim(o);
  // The order of the lines matters: the ten frames let the video load under the old fill, and only
  // then does the mode change. The change affects later loads, not the video already held.
  sim.Run("frames 10\nad fill never\ncall Admobads.Addingvid(1)\nframes 1");
  auto& ads = dynamic_cast<SimAds&>(sim.GetEngine().Ads());
  EXPECT_EQ(ads.GetConfig().fill, SimAds::Config::kNever);
  ASSERT_EQ(ads.CurrentCard().kind, SimAds::Card::kRewarded) << "the video loaded before the fill changed";
  sim.Run("ad close");
  EXPECT_EQ(ads.CurrentCard().kind, SimAds::Card::kRewarded) << "closed during the countdown";
  // Three seconds outlast the countdown, so the same command that was ignored before now closes
  // the card.
  sim.Run("seconds 3\nad close");
  EXPECT_EQ(ads.CurrentCard().kind, SimAds::Card::kNone);
  // Every reload after the close now fails.
  sim.Run("seconds 1");
  EXPECT_EQ(sim.Inspect("Admobads")["loded"], false);
}

}  // namespace
}  // namespace ff::test
