// The application core's start: one verdict on the content before any play,
// the peers a controller class declares, and a check that wakes no controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PackFixture.h"
#include "app/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff {

namespace {
// Counters bumped by the two controllers below and read by the tests. They outlive a single test,
// so a test that checks exact counts has to zero them first.
struct Calls {
  int awake = 0, destroyed = 0, peerCalls = 0;
};
// The one shared instance, built on first use. It returns a reference, so `Seen() = {}` resets all
// three counts at once.
Calls& Seen() {
  static Calls c;
  return c;
}
}  // namespace

// The peer that StartCaller depends on. It only counts, which lets a test tell a scene that was
// merely built from one that was played.
class StartPeer : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override { ++Seen().awake; }
  void OnDestroy() override { ++Seen().destroyed; }
  void Answer() { ++Seen().peerCalls; }
};
FF_CONTROLLER(StartPeer)

class StartCaller : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override { ++Seen().awake; }
  void OnDestroy() override { ++Seen().destroyed; }
  // Calls the peer once if the scene holds one. The null check matters because a scene may be
  // started without its peers when requirePeers is off.
  void Start() override {
    if (auto* p = GetScene().Find<StartPeer>()) p->Answer();
  }
};
// Declares the dependency by class name, so the start can refuse a scene without StartPeer before
// any Start() runs.
FF_CONTROLLER_NEEDS(StartCaller, "StartPeer")

namespace {

using nlohmann::json;

// Builds one scene object: Holder("both", {"StartCaller", "StartPeer"}) gives {"name": "both",
// "controllers": [{"class": "StartCaller"}, {"class": "StartPeer"}]}. Starting from json::array()
// keeps the list an array even with no classes.
json Holder(const std::string& name, std::vector<std::string> classes) {
  json list = json::array();
  for (auto& c : classes) list.push_back({{"class", c}});
  return {{"name", name}, {"controllers", list}};
}

// What a start yields: an application and an empty verdict, or a null application and the reason
// it was refused.
struct Started {
  std::unique_ptr<App> app;
  std::string verdict;
};

// Content root and pack are overwritten here whatever the caller set; the other options pass
// through. Each start gets its own new PrefStore.
Started Start(const test::TempContent& files, AppOptions o = {}) {
  o.content = files.Root();
  o.pack = std::string(FF_SOURCE_DIR) + "/content/pools";
  Started s;
  s.app = App::Start(o, std::make_unique<PrefStore>(), s.verdict);
  return s;
}

// The peer may sit on another object or on the same one; what counts is that the scene has it.
// With requirePeers off, the same incomplete scene starts.
TEST(AppStart, RefusesASceneThatLacksAPeerBeforeAnyPlay) {
  struct Case {
    const char* what;
    json game;
    bool requirePeers;
    const char* verdict;  // empty: it starts
  };
  const Case cases[] = {
      {"peer present", json::array({Holder("caller", {"StartCaller"}), Holder("peer", {"StartPeer"})}), true, ""},
      {"peer on the same object", json::array({Holder("both", {"StartCaller", "StartPeer"})}), true, ""},
      {"peer missing", json::array({Holder("caller", {"StartCaller"})}), true,
       "game.json: object 'caller': StartCaller needs a StartPeer in the scene, which has none"},
      {"peer missing, scene for one controller alone", json::array({Holder("caller", {"StartCaller"})}), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempContent files(c.game);
    AppOptions o;
    o.requirePeers = c.requirePeers;
    Started s = Start(files, o);
    if (*c.verdict) {
      EXPECT_EQ(s.app, nullptr);
      EXPECT_NE(s.verdict.find(c.verdict), std::string::npos) << s.verdict;
      EXPECT_EQ(s.verdict.find('\n'), std::string::npos) << "one line: " << s.verdict;
    } else {
      ASSERT_NE(s.app, nullptr) << s.verdict;
      EXPECT_TRUE(s.verdict.empty());
    }
  }
}

// Play would begin at scene 0, the splash, yet the fault lies in the game scene: the start must
// look at scenes beyond the first one it shows.
TEST(AppStart, FindsAFaultOfTheGameSceneWhileStartingAtTheSplash) {
  test::TempContent files(json::array({{{"name", "x"}, {"controllers", {{{"class", "Nope"}}}}}}),
                          json::array({{{"name", "splash"}}}));
  AppOptions o;
  o.firstScene = 0;
  Started s = Start(files, o);
  EXPECT_EQ(s.app, nullptr);
  EXPECT_NE(s.verdict.find("game.json: object 'x': unknown controller class \"Nope\""), std::string::npos)
      << s.verdict;
}

TEST(AppStart, RefusesAnAdSettingItCannotUse) {
  // Three kinds of bad value: an unknown word, a negative number, and a string where an object
  // belongs.
  const char* settings[] = {R"({"simulated": {"fill": "sometimes"}})", R"({"simulated": {"latencyFrames": -2}})",
                            R"({"simulated": "always"})"};
  for (const char* setting : settings) {
    SCOPED_TRACE(setting);
    test::TempContent files(json::array({Holder("peer", {"StartPeer"})}));
    files.Write("config/ads.json", setting);
    Started s = Start(files);
    EXPECT_EQ(s.app, nullptr);
    EXPECT_NE(s.verdict.find("config/ads.json: "), std::string::npos) << s.verdict;
  }
  test::TempContent files(json::array({Holder("peer", {"StartPeer"})}));
  AppOptions o;
  // The same bad word given as an option instead of in the file, so the verdict quotes the value
  // and not config/ads.json.
  o.adFill = "sometimes";
  Started s = Start(files, o);
  EXPECT_EQ(s.app, nullptr);
  EXPECT_NE(s.verdict.find("bad ad fill \"sometimes\""), std::string::npos) << s.verdict;
}

TEST(AppStart, TheCheckWakesNoControllerAndThePlayedSceneRunsAsBefore) {
  test::TempContent files(json::array({Holder("caller", {"StartCaller"}), Holder("peer", {"StartPeer"})}),
                          json::array({Holder("splash peer", {"StartPeer"})}));
  Seen() = {};
  AppOptions o;
  o.firstScene = 1;
  Started s = Start(files, o);
  ASSERT_NE(s.app, nullptr) << s.verdict;
  // Both scenes were built and thrown away: nobody woke, nobody was told.
  EXPECT_EQ(Seen().awake, 0);
  EXPECT_EQ(Seen().destroyed, 0);
  EXPECT_TRUE(s.app->Frame(1.0 / 60));
  // Caller and peer of the game scene. A third would mean the splash, whose peer also counts, had
  // been loaded too.
  EXPECT_EQ(Seen().awake, 2);
  EXPECT_EQ(Seen().peerCalls, 1);
  // Destroying the application is what destroys the controllers, so the count is read after it.
  s.app.reset();
  EXPECT_EQ(Seen().destroyed, 2);
}

// The start taken one step at a time (the page yields to the browser between
// steps) reaches the verdict the whole start reaches, and no scene loads
// before its last step: the splash of damaged content never shows.
TEST(AppStart, TakenInStepsItGivesTheSameVerdictAndShowsNothingBeforeTheEnd) {
  const json splash = json::array({Holder("splash peer", {"StartPeer"})});
  const json good = json::array({Holder("caller", {"StartCaller"}), Holder("peer", {"StartPeer"})});
  struct Case {
    const char* what;
    json game;
    const char* ads;      // config/ads.json, or null
    // Counted through both pools, the 121 male pictures first. Only values from 121 up work, since
    // the file is always taken from the female folder: 200 is female/79.png.
    int brokenPicture;    // a pool picture made not a picture, or -1
    const char* verdict;  // empty: it starts
    const char* twice = "";  // a name given to the sixth picture of each pool
  };
  const Case cases[] = {
      {"sound content", good, nullptr, -1, ""},
      {"the game scene names no class", json::array({{{"name", "x"}, {"controllers", {{{"class", "Nope"}}}}}}), nullptr,
       -1, "game.json: object 'x': unknown controller class \"Nope\""},
      {"the game scene lacks a peer", json::array({Holder("caller", {"StartCaller"})}), nullptr, -1,
       "StartCaller needs a StartPeer in the scene"},
      {"the ad setting", good, R"({"simulated": {"fill": "sometimes"}})", -1, "config/ads.json: "},
      {"a picture late in the pools", good, nullptr, 200, "is not a PNG or JPEG picture"},
      {"a name late in the list", good, nullptr, -1, "female entry 5: two pictures are named \"Sam\"", "Sam"},
      {"a name late in the list, a picture before it", good, nullptr, 123, "is not a PNG or JPEG picture", "Sam"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempContent files(c.game, splash);
    if (c.ads) files.Write("config/ads.json", c.ads);
    test::TestPack pack;
    pack.Split(121, 119, c.twice);
    if (c.brokenPicture >= 0) {
      std::string file = pack.Dir() + "/female/" + std::to_string(c.brokenPicture - 121) + ".png";
      // Removing the file first makes the text a new file instead of writing through the old one.
      // The temporary stream closes at the end of its statement, before any start reads the pack.
      std::filesystem::remove(file);
      std::ofstream(file) << "not a picture";
    }
    AppOptions o;
    o.content = files.Root();
    o.pack = pack.Dir();
    std::string whole;
    // The whole start gives the reference verdict. Its application is destroyed within this
    // statement, so the counters are reset only afterwards.
    bool started = App::Start(o, std::make_unique<PrefStore>(), whole) != nullptr;

    Seen() = {};
    App::Starting start(o, std::make_unique<PrefStore>());
    // Begins at 1 because the last Step(), which returns false, does work too but never enters the
    // loop.
    int steps = 1;
    while (start.Step()) {
      ++steps;
      EXPECT_EQ(start.Take(), nullptr) << "an application before the last step";
    }
    EXPECT_EQ(Seen().awake, 0) << "a scene loaded during the start";
    EXPECT_GT(steps, 1);
    EXPECT_EQ(start.Verdict(), whole);
    std::unique_ptr<App> app = start.Take();
    if (*c.verdict) {
      EXPECT_FALSE(started);
      EXPECT_EQ(app, nullptr);
      EXPECT_NE(start.Verdict().find(c.verdict), std::string::npos) << start.Verdict();
      // A refused start stays finished: a further step has nothing to do.
      EXPECT_FALSE(start.Step());
      continue;
    }
    ASSERT_NE(app, nullptr) << start.Verdict();
    EXPECT_TRUE(started);
    EXPECT_TRUE(app->Frame(1.0 / 60));
    EXPECT_EQ(app->GetEngine().Current()->Index(), 0);
    EXPECT_EQ(Seen().awake, 1) << "the splash's one controller";
  }
}

TEST(AppStart, StopsWithoutAFaultWhenTheGameQuits) {
  test::TempContent files(json::array({Holder("peer", {"StartPeer"})}));
  AppOptions o;
  o.firstScene = 1;
  Started s = Start(files, o);
  ASSERT_NE(s.app, nullptr) << s.verdict;
  EXPECT_TRUE(s.app->Frame(1.0 / 60));
  s.app->GetEngine().RequestQuit();
  // Frame() returns false for a quit; the empty Fault() below is what marks it as an ordinary end.
  EXPECT_FALSE(s.app->Frame(1.0 / 60));
  EXPECT_TRUE(s.app->Stopped());
  EXPECT_TRUE(s.app->Fault().empty());
}

}  // namespace
}  // namespace ff
