// The engine's rest query: when a front end may sleep, until when, and that a
// game run with sleeps sees the same waits and states as one that never sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "SimFixture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Scene.h"
#include "app/App.h"
#include "packs/PackMaker.h"

namespace ff {

// Test-only controllers that change the state without changing the picture.
class RestCounter : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override {
    v.Bool("on", on);
    v.Int("n", n);
  }
  void Update() override {
    if (on) ++n;
  }
  bool on = false;
  int n = 0;
};
FF_CONTROLLER(RestCounter)

class RestDice : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Fields(FieldVisitor& v) override { v.Bool("on", on); }
  void Update() override {
    if (on) GetEngine().Rng().Range(0, 6);
  }
  bool on = false;
};
FF_CONTROLLER(RestDice)

namespace {

using nlohmann::json;
using test::EngineRig;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDt = 1.0 / 60.0;

json Scene() {
  return json::parse(R"J([
    {"name": "root", "canvas": {"plane": 100}, "size": [720, 1280], "children": [
      {"name": "panel", "pos": [0, 0], "size": [300, 200], "image": {}},
      {"name": "spark", "particles": {"duration": 1}},
      {"name": "label", "pos": [0, -300], "size": [300, 60], "text": {"text": "0000"}},
      {"name": "counter", "controllers": [{"class": "RestCounter"}, {"class": "RestDice"}]}
    ]}
  ])J");
}

struct RestRig : EngineRig {
  RestRig() : EngineRig(Scene()) {
    engine.TrackStillness(true);
    Frames(3);
  }
  bool AtRest() { return engine.StillUntil() > engine.Time(); }
};

TEST(Rest, AStillSceneWaitsForInputOnly) {
  RestRig r;
  EXPECT_EQ(r.engine.StillUntil(), kInf);
}

TEST(Rest, NothingRestsUntilStillnessIsTracked) {
  EngineRig r(Scene());
  r.Frames(3);
  EXPECT_EQ(r.engine.StillUntil(), r.engine.Time());
}

// Each case disturbs a still scene in one way; the frame after it must not
// count as rest, and once the disturbance is over the scene rests again.
struct Disturbance {
  const char* name;
  const char* what;
  std::function<void(RestRig&)> start;
  std::function<void(RestRig&)> stop;
};

class RestIsBroken : public ::testing::TestWithParam<Disturbance> {};

TEST_P(RestIsBroken, ByAnyChangeAndResumesAfterIt) {
  RestRig r;
  ASSERT_TRUE(r.AtRest());
  GetParam().start(r);
  r.Frames(1);
  EXPECT_FALSE(r.AtRest()) << GetParam().what;
  r.Frames(2);
  EXPECT_FALSE(r.AtRest()) << GetParam().what << " (still going)";
  GetParam().stop(r);
  r.Frames(2);
  EXPECT_TRUE(r.AtRest()) << GetParam().what << " (over)";
}

RestCounter& Counter(RestRig& r) { return *r.engine.Current()->Find<RestCounter>(); }
RestDice& Dice(RestRig& r) { return *r.engine.Current()->Find<RestDice>(); }

INSTANTIATE_TEST_SUITE_P(
    Engine, RestIsBroken,
    ::testing::Values(
        Disturbance{"Field", "a controller field counting every frame", [](RestRig& r) { Counter(r).on = true; },
                    [](RestRig& r) { Counter(r).on = false; }},
        Disturbance{"Random", "a random number drawn every frame", [](RestRig& r) { Dice(r).on = true; },
                    [](RestRig& r) { Dice(r).on = false; }},
        Disturbance{"Motion", "an object moved every frame by a sequence",
                    [](RestRig& r) {
                      Object* p = r.Find("panel");
                      auto frames = std::make_shared<int>(0);
                      r.engine.Current()->StartSequence([p, frames]() -> Wait {
                        p->localPosition.x += 1;
                        return ++*frames < 4 ? Wait::EndOfFrame() : Wait::Done();
                      });
                    },
                    [](RestRig&) {}},
        Disturbance{"Text", "a text tween", [](RestRig& r) {
                      r.engine.Current()->GetTweens().TextTo(&*r.Find("label")->text, "1234", 0.1);
                    },
                    [](RestRig& r) { r.Frames(10); }},
        Disturbance{"Particles", "a particle effect", [](RestRig& r) { r.Find("spark")->particles->Play(); },
                    [](RestRig& r) { r.Frames(70); }}),
    [](const ::testing::TestParamInfo<Disturbance>& info) { return std::string(info.param.name); });

TEST(Rest, AFadeOnScreenIsPacedAndAHiddenOneSleeps) {
  RestRig r;
  Object* panel = r.Find("panel");
  bool done = false;
  r.engine.Current()->GetTweens().ColorTo(&*panel->image, Color::Red(), 1.0, [&] { done = true; });
  r.Frames(2);
  EXPECT_NEAR(r.engine.StillUntil(), r.engine.Time() + Engine::kFadeStep, 1e-9);
  // Paced frames still bring the fade to its end on time.
  double started = r.engine.Time();
  while (!done && r.engine.Time() < started + 2) {
    r.engine.Rest(r.engine.StillUntil() - r.engine.Time());
    r.engine.Frame(kDt);
  }
  EXPECT_TRUE(done);
  EXPECT_LE(r.engine.Time(), started + 1 + Engine::kFadeStep + kDt);
  EXPECT_EQ(panel->image->color, Color::Red());

  r.engine.Current()->GetTweens().ColorTo(&*panel->image, Color::White(), 1.0, nullptr);
  panel->SetShown(false);
  r.Frames(2);
  EXPECT_EQ(r.engine.StillUntil(), kInf);
}

TEST(Rest, QueuedInputEndsRestAtOnce) {
  RestRig r;
  r.engine.PointerDown({10, 10});
  EXPECT_EQ(r.engine.StillUntil(), r.engine.Time());
  r.engine.BackKey();
  EXPECT_EQ(r.engine.StillUntil(), r.engine.Time());
}

TEST(Rest, ASleepEndsWhenTheNextWaitIsOverAndThatWaitRunsOnTime) {
  RestRig r;
  double started = r.engine.Time();
  double ranAt = -1;
  r.engine.Current()->StartSequence(Sequence().Wait(2).Do([&] { ranAt = r.engine.Time(); }));
  r.Frames(2);
  double until = r.engine.StillUntil();
  EXPECT_NEAR(until, started + 2, 1e-5);
  // A sleep far longer than the wait is credited only up to it.
  const double room = until - r.engine.Time();
  EXPECT_NEAR(r.engine.Rest(60), room, 1e-9);
  EXPECT_NEAR(r.engine.Time(), until, 1e-9);
  EXPECT_LT(ranAt, 0);
  r.engine.Frame(kDt);
  EXPECT_GE(ranAt, started + 2 - 1e-5);
  EXPECT_LE(ranAt, started + 2 + kDt);
}

// A front end whose timer wakes it late (a busy phone) credits what the rest
// takes and adds what is left to the next frame: over many rests the game
// clock keeps the wall clock's time, instead of losing the lateness and the
// frames' own work at every rest.
TEST(Rest, WhatARestCannotTakeGoesToTheNextFrame) {
  RestRig r;
  Object* panel = r.Find("panel");
  r.engine.Current()->GetTweens().ColorTo(&*panel->image, Color::Red(), 30.0, nullptr);
  r.Frames(2);
  const double work = 0.004, late = 0.03;
  const double gameFrom = r.engine.Time();
  double wall = 0, carried = 0;
  for (int i = 0; i < 200; ++i) {
    r.engine.Frame(carried);
    const double room = r.engine.StillUntil() - r.engine.Time();
    ASSERT_GT(room, 0) << "a paced fade rests between its steps";
    const double owed = work + room + late;  // the frame's work and the sleep
    const double credited = r.engine.Rest(owed);
    EXPECT_NEAR(credited, room, 1e-9) << "a rest goes no further than the time the game named";
    carried = owed - credited;
    wall += owed;
  }
  r.engine.Frame(carried);
  EXPECT_NEAR(r.engine.Time() - gameFrom, wall, 1e-6);
}

TEST(Rest, ABusyGameTakesNoCredit) {
  RestRig r;
  Counter(r).on = true;
  r.Frames(2);
  double t = r.engine.Time();
  r.engine.Rest(5);
  EXPECT_EQ(r.engine.Time(), t);
}

// The real game, played twice with the same seed: once a frame every 1/60 s
// as the headless driver does, once sleeping whenever the engine allows it.
// What the player sees at each checkpoint must be the same.
struct Play {
  test::Sim sim;
  explicit Play(bool rests, SimDriver::Options o = {}) : sim(std::move(o)), rests_(rests) {
    if (rests_) sim.GetEngine().TrackStillness(true);
  }
  // Plays up to game time `t`, counting the frames it took.
  void Until(double t) {
    Engine& e = sim.GetEngine();
    while (e.Time() + kDt <= t + 1e-9) {
      if (rests_) {
        double until = e.StillUntil();
        if (until > e.Time())
          e.Rest(std::min(until, t) - e.Time() - kDt);
        else
          ++busy;
      }
      e.Frame(kDt);
      ++frames;
    }
  }
  long frames = 0;
  long busy = 0;  // of them, frames run without a rest before them

 private:
  bool rests_;
};

// What the player sees, one line a shown object, back to front; the colour
// of an image under a colour tween is left out, as its frames are paced.
std::string Picture(test::Sim& sim) {
  ff::Scene& scene = *sim.GetEngine().Current();
  std::ostringstream out;
  for (Object* o : scene.DrawOrder()) {
    if (!o->Shown()) continue;
    Rect r = o->WorldRect();
    out << o->Name() << " " << r.cx << "," << r.cy << ',' << r.w << ',' << r.h << " a" << o->GroupAlpha();
    if (o->image && !scene.GetTweens().Changes(&*o->image))
      out << " c" << o->image->color.r << ',' << o->image->color.g << ',' << o->image->color.b << ','
          << o->image->color.a << " f" << o->image->fill << " s" << (o->image->sprite ? o->image->sprite->name : "");
    if (o->text) out << " '" << o->text->text << "'";
    if (o->slider) out << " v" << o->slider->value;
    out << '\n';
  }
  return out.str();
}

TEST(Rest, TheStillMenuSleepsYetItsTickerKeepsTime) {
  Play fixed(false), resting(true);
  for (double t : {1.0, 3.0, 5.5, 8.0, 10.0}) {
    fixed.Until(t);
    resting.Until(t);
    EXPECT_EQ(resting.sim.Inspect("TeleType"), fixed.sim.Inspect("TeleType")) << "at " << t << " s";
    EXPECT_EQ(Picture(resting.sim), Picture(fixed.sim)) << "at " << t << " s";
    EXPECT_EQ(resting.sim.Prefs().Entries(), fixed.sim.Prefs().Entries()) << "at " << t << " s";
  }
  // Only the ticker and the offer's glow change the menu: most frames are slept.
  EXPECT_LT(resting.frames * 2, fixed.frames);
}

// A front end that sleeps runs only the frames the menu needs: while the
// offer's glow cycles its colours, one a fade step, each new colour
// included, and besides them no more frames run at once, without a rest
// before them, than on a menu without the offer (its ticker's). Counted
// over the same stretch of game time.
TEST(Rest, TheGlowingMenuRunsOneFrameAFadeStepAndNoMore) {
  SimDriver::Options noOffer;
  noOffer.adFill = "never";
  Play glowing(true), plain(true, noOffer);
  const double from = 2, to = 12;
  glowing.Until(from);
  plain.Until(from);
  ASSERT_TRUE(glowing.sim.Find("offer")->Shown());
  ASSERT_FALSE(plain.sim.Find("offer")->Shown());
  const long frames0 = glowing.frames, busy0 = glowing.busy, plainFrames0 = plain.frames, plainBusy0 = plain.busy;
  glowing.Until(to);
  plain.Until(to);
  const long frames = glowing.frames - frames0, busy = glowing.busy - busy0;
  const long plainFrames = plain.frames - plainFrames0, plainBusy = plain.busy - plainBusy0;
  const long steps = std::lround((to - from) / Engine::kFadeStep);
  EXPECT_GE(frames, steps) << "the glow is drawn at its pace";
  EXPECT_LE(frames, steps + plainFrames) << "more frames than the fade's steps and the ticker's";
  EXPECT_LE(busy, plainBusy + 1) << "frames run at once beside the ticker's: " << busy << " against " << plainBusy;
}

// What every front end asks before it sleeps (App::StillFor): a scene at
// rest lets it, a pack that builds does not, so the build's progress shows.
class BusyMaker : public PackMaker {
 public:
  explicit BusyMaker(bool* running) : running_(running) {}
  bool Start(const std::string&, const std::string&, std::string&) override { return true; }
  Progress Poll() override { return {*running_, 0, 0}; }

 private:
  bool* running_;
};

TEST(Rest, NoFrontEndSleepsWhileAPackBuilds) {
  test::Sim sim;
  App& app = sim.Driver().GetApp();
  app.GetEngine().TrackStillness(true);
  for (int i = 0; i < 600 && app.StillFor() <= 0; ++i) sim.Frames(1);
  ASSERT_GT(app.StillFor(), 0) << "the game scene comes to rest";
  bool running = true;
  app.SetPackMaker(std::make_unique<BusyMaker>(&running));
  EXPECT_EQ(app.StillFor(), 0) << "a build under way";
  running = false;
  EXPECT_GT(app.StillFor(), 0) << "the build has ended";
}

}  // namespace
}  // namespace ff

