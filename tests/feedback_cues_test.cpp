// Animation cues on their players, the timed cues, the animation content the
// cues rely on, and the reward offer's colour cycle and showing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "platform/engine/Animation.h"

namespace ff::test {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// Reading consumes: a Dump reports the animations played since the Dump before it, so a second
// call straight after returns an empty list.
Strings Animations(Sim& sim) { return sim.Dump()["animations"].get<Strings>(); }

struct CueCase {
  const char* name;
  Strings ops;       // Clips operations, in order
  Strings expected;  // "player:state", in order
  int clicks;        // click sounds played
};

class FeedbackCues : public ::testing::TestWithParam<CueCase> {};

TEST_P(FeedbackCues, PlaysTheNamedStatesOnTheirPlayers) {
  const CueCase& c = GetParam();
  Sim sim;
  sim.Run("frames 1");
  // Throws away whatever the first frame logged, so that only the cues of the case are compared.
  sim.Dump();
  for (const std::string& op : c.ops) sim.Run("call Clips." + op);
  json d = sim.Dump();
  EXPECT_EQ(d["animations"].get<Strings>(), c.expected);
  int clicks = 0;
  // The comparison adds 1 for a click and 0 for other sounds.
  for (const json& s : d["sounds"]) clicks += s == "clicksound";
  EXPECT_EQ(clicks, c.clicks);
}

// Order matters within a case, since toggles depend on earlier calls: three OptionsAnime calls
// open, close and open again, with a click each. Codes 2 and -1 log nothing, so four coin calls
// give two entries. The name becomes part of the test's name, so it must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Clips, FeedbackCues,
    ::testing::Values(
        CueCase{"OptionsToggle", {"OptionsAnime", "OptionsAnime", "OptionsAnime"},
                {"anim options:options", "anim options:options close", "anim options:options"}, 3},
        CueCase{"CoinCues", {"CoinsAnime(0)", "CoinsAnime(1)", "CoinsAnime(2)", "CoinsAnime(-1)"},
                {"anim options:add coins", "anim options:less coins"}, 0},
        // The coin cues share the options player without touching its open flag.
        CueCase{"CoinCueBetweenToggles", {"OptionsAnime", "CoinsAnime(0)", "OptionsAnime"},
                {"anim options:options", "anim options:add coins", "anim options:options close"}, 2},
        CueCase{"SocialAlternates", {"Socialmedia", "Socialmedia", "Socialmedia"},
                {"anim social:social1", "anim social:social2", "anim social:social1"}, 0},
        CueCase{"Split", {"Splitting"}, {"anim split:imagesplit"}, 0},
        CueCase{"Shop", {"Shopopen", "Shopclose", "Shopopen"}, {"anim shop:shop1", "anim shop:shop close", "anim shop:shop1"}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(FeedbackCuesState, CoinCodeIsKeptEvenWhenNothingPlays) {
  Sim sim;
  // The code 2 plays no cue but must still be stored.
  sim.Run("frames 1\ncall Clips.CoinsAnime(2)");
  json f = sim.Inspect("Clips");
  EXPECT_EQ(f["x"], 2);
  EXPECT_EQ(f["a"], 0);
  EXPECT_TRUE(Animations(sim).empty());
}

// A timed cue: its first state at once, its second exactly `frames` later.
struct TimedCase {
  const char* op;
  const char* first;
  const char* second;
  // At 60 frames a second, 60 is one second and 180 is three.
  int frames;
};

class FeedbackTimedCues : public ::testing::TestWithParam<TimedCase> {};

TEST_P(FeedbackTimedCues, SecondStateFollowsOnTime) {
  const TimedCase& c = GetParam();
  Sim sim;
  sim.Run("frames 1");
  sim.Dump();
  sim.Run(std::string("call Clips.") + c.op);
  EXPECT_EQ(Animations(sim), Strings{c.first});
  // Stops one frame short to pin the moment from both sides: for 60, nothing may play through
  // frame 59, and the second state must come on frame 60.
  sim.Run("frames " + std::to_string(c.frames - 1));
  EXPECT_TRUE(Animations(sim).empty());
  sim.Run("frames 1");
  EXPECT_EQ(Animations(sim), Strings{c.second});
}

INSTANTIATE_TEST_SUITE_P(Clips, FeedbackTimedCues,
                         ::testing::Values(TimedCase{"Timeups", "anim timeup:time over", "anim timeup:time ver1", 60},
                                           TimedCase{"Timeup", "anim timeup:time over", "anim timeup:time ver1", 60},
                                           TimedCase{"Nextanime", "anim next:next load", "anim split:imagesplit", 180},
                                           TimedCase{"Splitagain", "anim next:next load", "anim split:imagesplit", 180}));

// A second call does not cancel the first. The calls are 30 frames apart, so their second states
// fall on frames 60 and 90, and the first reading already holds one of them.
TEST(FeedbackCuesState, RestartedTimedCueRunsBothToTheirEnd) {
  Sim sim;
  sim.Run("frames 1");
  sim.Dump();
  sim.Run("call Clips.Timeups\nframes 30\ncall Clips.Timeups\nframes 30");
  EXPECT_EQ(Animations(sim), (Strings{"anim timeup:time over", "anim timeup:time over", "anim timeup:time ver1"}));
  sim.Run("frames 30");
  EXPECT_EQ(Animations(sim), Strings{"anim timeup:time ver1"});
}

// Every state the game plays exists on the player that plays it, moves at
// least one object of the scene, and colour or alpha tracks reach something
// that has a colour.
TEST(FeedbackAnimationContent, EveryPlayedStateMovesObjectsOfTheScene) {
  // Keep this table in step with the states the game plays; a state left out of it is not checked
  // here.
  const std::vector<std::pair<const char*, Strings>> players = {
      {"anim timeup", {"time over", "time ver1"}},
      {"anim options", {"options", "options close", "add coins", "less coins"}},
      {"anim next", {"next load"}},
      {"anim split", {"imagesplit"}},
      {"anim social", {"social1", "social2"}},
      {"anim shop", {"shop1", "shop close"}},
      {"anim menu", {"menu2"}}};
  Sim sim;
  sim.Run("frames 1");
  json clips = sim.Inspect("Clips");
  std::set<std::string> bound;
  // These fields of Clips hold the names of the players they are bound to. The menu player is not
  // among them, so it is exempt from the binding check below.
  for (const char* f : {"timeup", "options", "nxtp", "isplit", "smedia", "shop"}) bound.insert(clips[f].get<std::string>());
  for (const auto& [player, states] : players) {
    Object* o = sim.Find(player);
    ASSERT_TRUE(o && o->animator && o->animator->set) << player;
    if (std::string(player) != "anim menu") EXPECT_TRUE(bound.count(player)) << player << " is not bound to Clips";
    for (const std::string& name : states) {
      auto it = o->animator->set->states.find(name);
      // Must stop the test here, as the next line reads through the iterator.
      ASSERT_NE(it, o->animator->set->states.end()) << player << " lacks \"" << name << "\"";
      const AnimationState& st = it->second;
      EXPECT_GT(st.duration, 0) << name;
      ASSERT_FALSE(st.tracks.empty()) << name;
      for (const AnimationTrack& tr : st.tracks) {
        Object* target = sim.GetEngine().Current()->Find(tr.object);
        ASSERT_NE(target, nullptr) << name << " moves '" << tr.object << "', which the scene lacks";
        // One key alone would hold a value still, so a track needs two to move anything.
        EXPECT_GE(tr.keys.size(), 2u) << name << " / " << tr.object;
        if (tr.prop == AnimationTrack::kColor || tr.prop == AnimationTrack::kAlpha)
          EXPECT_TRUE(target->image || target->text || target->canvasGroup) << name << " colours '" << tr.object << "'";
        // The small margin allows for rounding in the stored times.
        for (const auto& k : tr.keys) EXPECT_LE(k.t, st.duration + 1e-4) << name << " has a key after its end";
      }
    }
  }
}

// Panels wait off the canvas while closed and come to rest at their place.
TEST(FeedbackAnimationContent, PanelsSlideInAndOutOfTheCanvas) {
  struct Case {
    const char* op;
    const char* panel;
    float x, y;
  };
  // The rows share one Sim and must keep their order: the first OptionsAnime opens the panel and
  // the second closes it, and the same goes for Socialmedia. Timeups ends off the canvas because
  // its second state starts after 1 s, within the 1.5 s run.
  const Case cases[] = {{"OptionsAnime", "options panel", 0, 0},    {"OptionsAnime", "options panel", 0, -1300},
                        {"Socialmedia", "social panel", 0, 0},      {"Socialmedia", "social panel", 760, 0},
                        {"Shopopen", "shop panel", 0, 0},           {"Shopclose", "shop panel", 0, -1300},
                        {"Timeups", "time banner", 0, 1000}};
  Sim sim;
  sim.Run("frames 1");
  for (const Case& c : cases) {
    sim.Run(std::string("call Clips.") + c.op + "\nseconds 1.5");
    Object* o = sim.Find(c.panel);
    EXPECT_NEAR(o->localPosition.x, c.x, 0.01) << c.op << " " << c.panel;
    EXPECT_NEAR(o->localPosition.y, c.y, 0.01) << c.op << " " << c.panel;
  }
  // The time-up banner is on the canvas between its two states.
  sim.Run("call Clips.Timeups\nseconds 0.6");
  // At 0.6 s the second state, due at 1 s, has not begun, so the banner still rests where the
  // first one put it.
  EXPECT_NEAR(sim.Find("time banner")->localPosition.y, 360, 0.01);
}

TEST(FeedbackAnimationContent, CoinCuePulsesTheLabelAndGivesItsColourBack) {
  Sim sim;
  sim.Run("frames 1");
  Object* coins = sim.Find("coins");
  ASSERT_TRUE(coins->text);
  // Taken before any cue plays, as the colour both cues must return to.
  Color ink = coins->text->color;
  for (int cue : {0, 1}) {
    // Nine frames are 0.15 s, in the middle of the pulse, while size and colour are still changed.
    sim.Run("call Clips.CoinsAnime(" + std::to_string(cue) + ")\nframes 9");
    EXPECT_GT(coins->localScale.x, 1.2f);
    // Gold has more green than red-alert does; both are far from the ink.
    EXPECT_GT(coins->text->color.r, 0.8f);
    // Holds both ways: green must be above one half for cue 0 and not above it for cue 1.
    EXPECT_EQ(coins->text->color.g > 0.5f, cue == 0);
    sim.Run("seconds 1");
    EXPECT_FLOAT_EQ(coins->localScale.x, 1);
    EXPECT_NEAR(coins->text->color.r, ink.r, 0.01);
    EXPECT_NEAR(coins->text->color.b, ink.b, 0.01);
  }
}

TEST(FeedbackAnimationContent, NextBoardDimsThePhotosAndTheSplitBringsThemBack) {
  Sim sim;
  sim.Run("frames 1");
  std::vector<Vec3> homes;
  // Taken at rest, before the cue; photo 1 is homes[0].
  for (int i = 1; i <= 4; ++i) homes.push_back(sim.Find("photo " + std::to_string(i))->localPosition);
  sim.Run("call Clips.Splitagain\nseconds 1");
  for (const char* p : {"photo 1", "photo 2", "photo 3", "photo 4"}) EXPECT_LT(sim.Find(p)->image->color.a, 0.5f) << p;
  EXPECT_NEAR(sim.Find("next flash")->image->color.a, 0, 1e-4);
  // Now 3.1 s after the call. The split started at 3 s, so it is only 0.1 s in and photo 4 is
  // still small.
  sim.Run("seconds 2.1");
  EXPECT_LT(sim.Find("photo 4")->localScale.x, 0.5f) << "the split opens the photos out";
  sim.Run("seconds 1");
  for (int i = 0; i < 4; ++i) {
    Object* p = sim.Find("photo " + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(p->image->color.a, 1);
    EXPECT_FLOAT_EQ(p->localScale.x, 1);
    EXPECT_EQ(p->localPosition, homes[static_cast<size_t>(i)]) << "the photos keep their places";
  }
}

// A whole level through the board: the cues and sounds the board asks for
// come at their times, and photos take drops while they open out.
TEST(FeedbackInPlay, CompletedLevelPlaysItsCuesOnTime) {
  // Both calls come before the first frame, so the level starts with these settings.
  Sim sim;
  sim.Run("call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 2");
  json d = sim.Dump();
  EXPECT_EQ(d["animations"], json({"anim split:imagesplit"}));
  for (int q = 1; q <= 4; ++q) {
    // The right option for a photo is the one whose label equals the photo's sprite name. All four
    // are looked up in the one dump taken before any drop.
    std::string name = d["objects"]["photo " + std::to_string(q)]["sprite"];
    int slot = 0;
    for (int s = 1; s <= 4; ++s)
      if (d["objects"]["label " + std::to_string(s)]["text"] == name) slot = s;
    ASSERT_GT(slot, 0) << "no option carries " << name;
    sim.Run("drag btn " + std::to_string(slot) + " photo " + std::to_string(q) + "\nframes 2");
  }
  // No dump was taken between the drags, so this one holds the sounds and animations of all four.
  json after = sim.Dump();
  auto count = [](const json& list, const std::string& what) {
    return std::count(list.begin(), list.end(), json(what));
  };
  EXPECT_EQ(count(after["sounds"], "dropsound"), 4);
  EXPECT_EQ(count(after["sounds"], "win1"), 4);
  EXPECT_EQ(count(after["animations"], "anim next:next load"), 1);
  EXPECT_EQ(count(after["animations"], "anim options:add coins"), 4);
  // Equality with a one-item list also proves that no other sound came in this time.
  sim.Run("seconds 1.3");
  EXPECT_EQ(sim.Dump()["sounds"], json({"win2"}));
  // Now 3.3 s after the last drop, past the 3 s at which the split follows "next load".
  sim.Run("seconds 2");
  EXPECT_EQ(sim.Dump()["animations"], json({"anim split:imagesplit"}));
}

// With no fill, no loaded video calls Onre on its own.
SimDriver::Options NoFill() {
  SimDriver::Options o;
  o.adFill = "never";
  return o;
}

TEST(FeedbackOffer, FirstLoadedVideoShowsTheOfferOnce) {
  Sim sim(NoFill());
  sim.Run("frames 2");
  Object* offer = sim.Find("offer");
  ASSERT_FALSE(offer->SelfShown());
  sim.Run("call Tweeninganim.Onre(0)");
  EXPECT_FALSE(offer->SelfShown());
  EXPECT_EQ(sim.Inspect("Tweeninganim")["ct"], 1);
  sim.Run("call Tweeninganim.Onre(1)");
  EXPECT_TRUE(offer->SelfShown());
  EXPECT_EQ(sim.Inspect("Tweeninganim")["ct"], 2);
  // Hidden directly and not through Offre, which would bring the offer back by itself after a
  // hundred seconds.
  offer->SetShown(false);
  sim.Run("call Tweeninganim.Onre(1)\nframes 1");
  EXPECT_FALSE(offer->SelfShown());
}

TEST(FeedbackOffer, ClosedOfferComesBackAfterAHundredSeconds) {
  Sim sim(NoFill());
  sim.Run("frames 2\ncall Tweeninganim.Onre(1)\ncall Tweeninganim.Offre");
  Object* offer = sim.Find("offer");
  EXPECT_FALSE(offer->SelfShown());
  // 50 s are 3000 frames, and 2999 more make 5999, one short of the 6000 in a hundred seconds. The
  // Onre call halfway must neither show the offer early nor restart the wait.
  sim.Run("seconds 50\ncall Tweeninganim.Onre(1)\nframes 2999");
  EXPECT_FALSE(offer->SelfShown()) << "shown before its hundred seconds";
  sim.Run("frames 1");
  EXPECT_TRUE(offer->SelfShown());
}

// Here Onre is never called, so the return rests on Offre alone.
TEST(FeedbackOffer, ClosedOfferComesBackEvenWithoutAVideo) {
  Sim sim(NoFill());
  sim.Run("frames 2\ncall Tweeninganim.Offre\nseconds 100");
  EXPECT_TRUE(sim.Find("offer")->SelfShown());
  EXPECT_EQ(sim.Inspect("Tweeninganim")["ct"], 1);
}

TEST(FeedbackOffer, GlowReachesANewRandomOpaqueColourEveryHalfSecond) {
  Sim sim(NoFill());
  sim.Run("frames 1");
  Object* glow = sim.Find("offer glow");
  ASSERT_TRUE(glow && glow->image);
  std::set<std::vector<float>> targets;
  // Starts at 1 because one frame has already run.
  int framesSoFar = 1;
  for (int step = 0; step < 6; ++step) {
    // The colour the glow is now heading for, read before it gets there.
    std::vector<float> c = sim.Inspect("Tweeninganim")["col"].get<std::vector<float>>();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(c[i], 0);
      EXPECT_LE(c[i], 1);
    }
    EXPECT_FLOAT_EQ(c[3], 1);
    targets.insert(c);
    // Run until the next step picks its target; the glow then shows this one.
    int frames = 0;
    // The limit of 40 keeps a colour that never changes from hanging the test; the count check
    // below then fails.
    while (sim.Inspect("Tweeninganim")["col"].get<std::vector<float>>() == c && frames < 40) {
      sim.Run("frames 1");
      ++frames;
    }
    framesSoFar += frames;
    // Allows one frame of drift for each step so far: after the sixth step, 180 frames give or
    // take 6.
    EXPECT_NEAR(framesSoFar, 30 * (step + 1), step + 1) << "steps drift from half a second";
    // Read on the very frame the next target was picked, when the glow must have reached the old
    // one.
    const Color& now = glow->image->color;
    EXPECT_NEAR(now.r, c[0], 1e-5);
    EXPECT_NEAR(now.g, c[1], 1e-5);
    EXPECT_NEAR(now.b, c[2], 1e-5);
  }
  // The set drops repeats, so six entries mean that no target came twice.
  EXPECT_EQ(targets.size(), 6u);
}

}  // namespace
}  // namespace ff::test
