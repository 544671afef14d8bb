// The back key: its state table and side flags on a scene of eight probe
// buttons, and the real menu screens walked back by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineFixture.h"
#include "SimFixture.h"
#include "platform/engine/Inspect.h"
#include "platform/engine/Scene.h"
#include "app/SimAds.h"
#include "platform/headless/RecordingSystem.h"

namespace ff {

// Records which of the eight buttons a back key clicked.
class MenusBackProbe : public Behaviour {
 public:
  FF_CLASS_NAME;
  // The name given here is the one Fixture writes into each onClick text, so a click on button n
  // arrives as Hit(n).
  void Ops(OpTable& t) override { t.Add("Hit", &MenusBackProbe::Hit); }
  void Hit(int n) { hits.push_back(n); }
  // Button numbers in the order they were clicked. BackRig::Press empties the list before each
  // key, so a test sees one press at a time unless it reads the probe itself.
  std::vector<int> hits;
};
FF_CONTROLLER(MenusBackProbe)

namespace {

using nlohmann::json;

// Button n of the fixture: bm=1, bc=2, bl=3, bpl=4, bsa=5, bsb=6, bo=7, be=8.
const char* kButtons[] = {"bm", "bc", "bl", "bpl", "bsa", "bsb", "bo", "be"};
// Counts from one to match the i + 1 that Fixture passes to Hit, while kButtons counts from zero:
// kBc is 2 and its name is kButtons[1].
enum { kBm = 1, kBc, kBl, kBpl, kBsa, kBsb, kBo, kBe };

// Builds a scene of one root with eight buttons below it and two controllers on it: the probe, and
// the Backbtns under test, whose fields are bound to the buttons by object name. A non-empty
// `extraOnBc` becomes a second action on the bc button, for a test that needs the click itself to
// change the state.
json Fixture(const std::string& extraOnBc = "") {
  json children = json::array();
  json fields = json::object();
  for (int i = 0; i < 8; ++i) {
    std::string name = std::string("button ") + kButtons[i];
    json click = json::array({"MenusBackProbe.Hit(" + std::to_string(i + 1) + ")"});
    // Index 1 is bc. The extra action is listed after the probe's Hit, so the click is recorded as
    // well.
    if (i == 1 && !extraOnBc.empty()) click.push_back(extraOnBc);
    children.push_back({{"name", name}, {"size", {10, 10}}, {"image", json::object()}, {"button", {{"onClick", click}}}});
    // The key is the controller's field and the value is the object's name, for example "bc" bound
    // to "button bc".
    fields[kButtons[i]] = name;
  }
  return json::array({{{"name", "root"},
                       {"children", children},
                       {"controllers", json::array({{{"class", "MenusBackProbe"}},
                                                    {{"class", "Backbtns"}, {"fields", fields}}})}}});
}

struct BackRig {
  // One frame runs before any test code, so the controllers have started by the time a test
  // changes the store or calls an operation.
  explicit BackRig(const std::string& extraOnBc = "") : rig(Fixture(extraOnBc)) { rig.Frames(1); }
  // One press of the back key; returns the buttons it clicked.
  std::vector<int> Press() {
    // A reference, so the clear empties the probe's own list; the return hands the caller a copy
    // that later presses leave alone.
    auto& hits = Probe().hits;
    hits.clear();
    rig.engine.BackKey();
    rig.Frames(1);
    return hits;
  }
  // The result is dereferenced without a check, which holds because Fixture puts both controllers
  // on the root.
  MenusBackProbe& Probe() { return *rig.engine.Current()->Find<MenusBackProbe>(); }
  Behaviour& Back() { return *rig.engine.Current()->FindController("Backbtns"); }
  // Runs an operation by its name, as a scene's onClick text does, but at once and without a
  // button. The name must be one that Backbtns registers, as the index found is used unchecked.
  void Call(const std::string& op, int arg) {
    Behaviour& b = Back();
    int i = b.Operations().Find(op);
    b.Operations().At(i).fn(&b, arg);
  }
  // No row uses -999 as a state, so a missing entry fails a comparison instead of passing for a
  // real state.
  int Stored() { return rig.prefs.ReadInt("backbn", -999); }
  json Fields() { return InspectFields(Back()); }
  // The recording system notes a quit instead of ending the process, so the test can ask for it
  // afterwards and go on.
  bool Quit() {
    auto* sys = dynamic_cast<RecordingSystem*>(&rig.engine.System());
    for (auto& c : sys->Calls())
      if (c == "quit") return true;
    return false;
  }
  test::EngineRig rig;
};

// One press: the stored `state` and side flag `c` before it, then the buttons clicked, the state
// expected in both the store and field b, and whether the game quits.
struct Row {
  int state, c;
  std::vector<int> clicked;
  int next;
  bool quits;
};

TEST(MenusBackKey, EachStateClicksItsButtonAndStoresTheNext) {
  // State 0 quits without a click, and 1 to 8 have a button each. State 8 also depends on c: 0
  // leads to 4, 1 leads to 7, and the other values tried click nothing and stay at 8. States
  // outside the table, such as 12 or -3, do nothing and are kept as they are.
  const Row rows[] = {
      {0, 0, {}, 0, true},        {1, 0, {kBc}, 0, false},    {2, 0, {kBm}, 0, false},
      {3, 0, {kBl}, 1, false},    {4, 0, {kBpl}, 8, false},   {5, 0, {kBsa}, 0, false},
      {6, 0, {kBsb}, 7, false},   {7, 0, {kBo}, 4, false},    {8, 0, {kBe}, 4, false},
      {8, 1, {kBe}, 7, false},    {8, 2, {}, 8, false},       {8, -1, {}, 8, false},
      {12, 0, {}, 12, false},     {-3, 0, {}, -3, false},     {9, 0, {}, 9, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("state " + std::to_string(r.state) + " c " + std::to_string(r.c));
    // A new rig for each row, so that no flag, click or recorded quit carries over to the next.
    BackRig t;
    // Written after the controller has started, so the rows pass only if the key takes its state
    // from the store at the press and not from the value loaded at the start.
    t.rig.prefs.WriteInt("backbn", r.state);
    t.Call("Cchange", r.c);
    EXPECT_EQ(t.Press(), r.clicked);
    EXPECT_EQ(t.Stored(), r.next);
    // Checked even where nothing is clicked: for state 12 field b must become 12, although the
    // controller started before that value was stored.
    EXPECT_EQ(t.Fields()["b"], r.next);
    EXPECT_EQ(t.Quit(), r.quits);
  }
}

// With c at 1, state 8 leads to 7 instead of 4. State 7 has to put c back to 0, or the next 4, 8
// round would end at 7 again and not on 4.
TEST(MenusBackKey, StateSevenClearsTheSideFlagOfStateEight) {
  BackRig t;
  t.rig.prefs.WriteInt("backbn", 7);
  t.Call("Cchange", 1);
  EXPECT_EQ(t.Press(), std::vector<int>{kBo});
  EXPECT_EQ(t.Fields()["c"], 0);
}

// Nothing is written between the presses, so each one acts on what the one before it stored. With
// c at its starting 0, states 4 and 8 alternate for as long as the key is pressed.
TEST(MenusBackKey, BoardChainGoesFourEightFour) {
  BackRig t;
  t.rig.prefs.WriteInt("backbn", 4);
  EXPECT_EQ(t.Press(), std::vector<int>{kBpl});
  EXPECT_EQ(t.Stored(), 8);
  EXPECT_EQ(t.Press(), std::vector<int>{kBe});
  EXPECT_EQ(t.Stored(), 4);
  EXPECT_EQ(t.Press(), std::vector<int>{kBpl});
  EXPECT_EQ(t.Stored(), 8);
}

// Flag a outranks the table: 2 clicks bm and 3 clicks bsb, whatever the state. One press uses the
// flag up and leaves the stored state alone, so the second press here finds 5 still stored, clicks
// bsa and stores 0.
TEST(MenusBackKey, SideFlagTakesPrecedenceAndLeavesTheState) {
  BackRig t;
  t.rig.prefs.WriteInt("backbn", 5);
  t.Call("Achange", 2);
  EXPECT_EQ(t.Press(), std::vector<int>{kBm});
  EXPECT_EQ(t.Fields()["a"], 0);
  EXPECT_EQ(t.Stored(), 5);
  EXPECT_EQ(t.Press(), std::vector<int>{kBsa});
  EXPECT_EQ(t.Stored(), 0);

  // The second press above left 0, so a state is stored again. From state 1 the table alone would
  // click bc and store 0; with a at 3 the key clicks bsb and 1 stays.
  t.rig.prefs.WriteInt("backbn", 1);
  t.Call("Achange", 3);
  EXPECT_EQ(t.Press(), std::vector<int>{kBsb});
  EXPECT_EQ(t.Fields()["a"], 0);
  EXPECT_EQ(t.Stored(), 1);
}

// Unlike 2 and 3, the value 1 is not used up by a press. State 0 would quit at once, so three
// presses without a quit show that the flag holds the key until a is set back to 0.
TEST(MenusBackKey, AnyOtherSideFlagBlocksTheKeyUntilChanged) {
  BackRig t;
  t.rig.prefs.WriteInt("backbn", 0);
  t.Call("Achange", 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.Press().empty());
  EXPECT_FALSE(t.Quit());
  EXPECT_EQ(t.Fields()["a"], 1);
  t.Call("Achange", 0);
  t.Press();
  EXPECT_TRUE(t.Quit());
}

// Two writes compete in one press: the click on bc runs Bchange(6), and the table stores 0 for
// state 1. The table's write has to come last; the other way round the store would end at 6, the
// state of a screen that is not open.
TEST(MenusBackKey, TheTableStateReplacesWhatTheClickStored) {
  BackRig t("Backbtns.Bchange(6)");
  t.rig.prefs.WriteInt("backbn", 1);
  EXPECT_EQ(t.Press(), std::vector<int>{kBc});
  EXPECT_EQ(t.Stored(), 0);
}

// The probe's list is read directly here, as Press would clear it. State 3 clicks bl and stores 1,
// so a key that still counted as pressed in the next frames would click bc too and the list would
// hold two entries.
TEST(MenusBackKey, ActsOncePerPressNotWhileHeld) {
  BackRig t;
  t.rig.prefs.WriteInt("backbn", 3);
  t.Press();
  t.rig.Frames(30);
  EXPECT_EQ(t.Probe().hits, std::vector<int>{kBl});
  EXPECT_EQ(t.Stored(), 1);
}

// Builds the engine by hand because backbn must be in the store before the controller starts, and
// BackRig has already run a frame when a test gets hold of it. The store is declared before the
// engine that writes to it, so it outlives it.
TEST(MenusBackKey, StartTakesTheStoredStateAndBchangeStoresIt) {
  test::TempContent files(Fixture());
  Content content = files.Load();
  PrefStore prefs;
  prefs.WriteInt("backbn", 6);
  Engine engine(content, prefs, 3);
  engine.Boot(1);
  engine.Frame(1.0 / 60);
  Behaviour& b = *engine.Current()->FindController("Backbtns");
  EXPECT_EQ(InspectFields(b)["b"], 6);
  EXPECT_EQ(InspectFields(b)["c"], 0);
  // No frame runs between the call and the checks: Bchange must change the store and field b at
  // once.
  b.Operations().At(b.Operations().Find("Bchange")).fn(&b, 3);
  EXPECT_EQ(prefs.ReadInt("backbn", -1), 3);
  EXPECT_EQ(InspectFields(b)["b"], 3);
}

// ---- the real screens ----

bool Shown(const json& d, const char* name) { return d["objects"][name]["shown"].get<bool>(); }

// Panels that slide in and out stay shown; closed, they wait off the canvas.
bool OnCanvas(const json& d, const char* name) {
  // World positions count from the canvas centre, so 360 and 640 are half of the 720 by 1280
  // design canvas. A panel centred at x = 720 is still shown but does not count as on the canvas.
  const json& w = d["objects"][name]["world"];
  return Shown(d, name) && std::abs(w[0].get<float>()) < 360 && std::abs(w[1].get<float>()) < 640;
}

// Looks for an exact entry in a dumped list, such as the recorded system calls or the animations;
// a list without entries gives false.
bool Has(const json& list, const std::string& s) {
  for (auto& e : list)
    if (e == s) return true;
  return false;
}

// Reaches the board by direct calls instead of taps, then leaves it through Backoff. The menu must
// come up on the categories, m2, with state 1 to match; otherwise the first key would quit instead
// of going to the main panel.
TEST(MenusBackKeyScene, ReturnFromTheBoardReopensCategoriesThenQuits) {
  test::Sim sim;
  sim.Run("frames 2\ncall GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 2");
  sim.Dump();
  sim.Run("call Randomgenerate.Backoff\nframes 2");
  auto d = sim.Dump();
  EXPECT_TRUE(Shown(d, "m2"));
  EXPECT_FALSE(Shown(d, "m1"));
  EXPECT_FALSE(Shown(d, "m3"));
  EXPECT_TRUE(Shown(d, "menu"));
  EXPECT_FALSE(Shown(d, "game"));
  EXPECT_TRUE(Has(d["animations"], "anim menu:menu2")) << d["animations"];
  EXPECT_EQ(d["store"]["Back"], 0);
  EXPECT_EQ(d["store"]["backbn"], 1);

  sim.Run("key back");
  d = sim.Dump();
  EXPECT_TRUE(Shown(d, "m1"));  // bc: the categories' own back control
  EXPECT_FALSE(Shown(d, "m2"));
  EXPECT_EQ(d["store"]["backbn"], 0);
  EXPECT_FALSE(Has(d["system"], "quit"));

  sim.Run("key back");
  EXPECT_TRUE(Has(sim.Dump()["system"], "quit"));
}

// The counterpart of the return from the board: with nothing to return from, m1 opens and the
// animation that leads to the categories must not play.
TEST(MenusBackKeyScene, FreshStartOpensTheMainPanel) {
  test::Sim sim;
  sim.Run("frames 2");
  auto d = sim.Dump();
  EXPECT_TRUE(Shown(d, "m1"));
  EXPECT_FALSE(Shown(d, "m2"));
  EXPECT_FALSE(Shown(d, "game"));
  EXPECT_FALSE(Has(d["animations"], "anim menu:menu2"));
  EXPECT_EQ(d["objects"]["popups"]["plane"], 48);
}

// The game stopped on any screen (the window closed, the process ended)
// opens on the main panel next time, and the back key means what it means
// there: it quits, and never acts on the screen that was open before.
TEST(MenusBackKeyScene, ARestartOpensTheMainPanelWithItsOwnBackKey) {
  struct Case {
    const char* where;
    const char* reach;
    const char* notShown;  // what the key must not open over the main panel
  } cases[] = {
      {"board", "frames 2\ntap play btn\ntap category men\ntap tier 1\nframes 5", "pause panel"},
      {"tiers", "frames 2\ntap play btn\ntap category women", "m2"},
      {"categories", "frames 2\ntap play btn", "m2"},
  };
  // The process id in the folder's name keeps test programs running side by side out of each
  // other's store files.
  auto dir = std::filesystem::temp_directory_path() / ("ff-backkey-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::string file = (dir / (std::string(c.where) + ".prefs")).string();
    SimDriver::Options stored;
    stored.prefs = file;
    {
      // The inner block ends the first sim before the second one opens the same store file, as a
      // closed game would be before its next start.
      test::Sim sim(stored);
      sim.Run(c.reach);
      // Guards the case itself: had the first run left 0, the restart would have nothing to reset
      // and the checks below would prove nothing.
      ASSERT_NE(sim.Dump()["store"].value("backbn", 0), 0);
    }
    test::Sim sim(stored);
    sim.Run("frames 2");
    auto d = sim.Dump();
    ASSERT_TRUE(Shown(d, "m1"));
    // The fallback of -1 makes a missing entry fail, so the start must really store 0. A board's 4
    // left in place would make the key open the pause panel over the main panel.
    EXPECT_EQ(d["store"].value("backbn", -1), 0);
    sim.Run("key back\nframes 2");
    d = sim.Dump();
    EXPECT_TRUE(Has(d["system"], "quit")) << "the back key on the main panel did not quit";
    EXPECT_FALSE(Shown(d, c.notShown));
  }
  std::filesystem::remove_all(dir);
}

// Follows the table on the real screens: state 3 clicks the tiers' back control and stores 1, then
// state 1 clicks the categories' and stores 0.
TEST(MenusBackKeyScene, TiersWalkBackThroughCategoriesToTheMainPanel) {
  test::Sim sim;
  sim.Run("frames 2\ntap play btn\ntap category women");
  auto d = sim.Dump();
  ASSERT_TRUE(Shown(d, "m3"));
  EXPECT_EQ(d["store"]["backbn"], 3);
  sim.Run("key back");
  d = sim.Dump();
  EXPECT_TRUE(Shown(d, "m2"));
  EXPECT_FALSE(Shown(d, "m3"));
  EXPECT_EQ(d["store"]["backbn"], 1);
  sim.Run("key back");
  d = sim.Dump();
  EXPECT_TRUE(Shown(d, "m1"));
  EXPECT_EQ(d["store"]["backbn"], 0);
}

TEST(MenusBackKeyScene, OverlaysOfTheMainPanelCloseToIt) {
  // Each opener stores its own state, 2 for the options and 5 for the social panel. The key closes
  // either one and ends at 0, where only a further press would quit.
  struct Case {
    const char* opener;
    const char* shade;
    int state;
  } cases[] = {{"options btn", "options shade", 2}, {"social btn", "social shade", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    test::Sim sim;
    sim.Run(std::string("frames 2\ntap ") + c.opener + "\nframes 30");
    auto d = sim.Dump();
    ASSERT_TRUE(Shown(d, c.shade));
    EXPECT_EQ(d["store"]["backbn"], c.state);
    sim.Run("key back\nframes 30");
    d = sim.Dump();
    EXPECT_FALSE(Shown(d, c.shade));
    EXPECT_TRUE(Shown(d, "m1"));
    EXPECT_EQ(d["store"]["backbn"], 0);
    EXPECT_FALSE(Has(d["system"], "quit"));
  }
}

// This shop leaves the state at 0, where the key would normally quit, so the first press must be
// spent on the panel and only the second may quit. The panel is tested with OnCanvas because it
// stays shown when closed.
TEST(MenusBackKeyScene, ShopOverTheMenuClosesWithoutChangingTheState) {
  test::Sim sim;
  sim.Run("frames 2\ntap shop btn\nframes 30");
  auto d = sim.Dump();
  ASSERT_TRUE(OnCanvas(d, "shop panel"));
  EXPECT_EQ(d["store"].value("backbn", 0), 0);
  sim.Run("key back\nframes 30");
  d = sim.Dump();
  EXPECT_FALSE(OnCanvas(d, "shop panel"));
  EXPECT_FALSE(Has(d["system"], "quit"));
  sim.Run("key back");
  EXPECT_TRUE(Has(sim.Dump()["system"], "quit"));
}

// Two walks from the board. Pause alone goes 4, 8, 4. The shop opened from pause stores 6, and the
// key then goes through 7, with pause open again, to 4 on the board.
TEST(MenusBackKeyScene, BoardPauseAndShopWalkBackToTheBoard) {
  test::Sim sim;
  sim.Run("frames 2\ntap play btn\ntap category men\ntap tier 1\nframes 5");
  auto d = sim.Dump();
  ASSERT_TRUE(Shown(d, "game"));
  EXPECT_TRUE(Shown(d, "pause btn"));
  EXPECT_EQ(d["store"]["backbn"], 4);

  sim.Run("key back");
  d = sim.Dump();
  EXPECT_TRUE(Shown(d, "pause panel"));
  EXPECT_EQ(d["store"]["backbn"], 8);
  sim.Run("key back");
  d = sim.Dump();
  EXPECT_FALSE(Shown(d, "pause panel"));
  EXPECT_EQ(d["store"]["backbn"], 4);

  sim.Run("tap pause btn\ntap pause shop\nframes 30");
  d = sim.Dump();
  ASSERT_TRUE(OnCanvas(d, "shop panel"));
  EXPECT_TRUE(Shown(d, "shop return"));
  EXPECT_EQ(d["store"]["backbn"], 6);
  sim.Run("key back\nframes 30");
  d = sim.Dump();
  EXPECT_FALSE(OnCanvas(d, "shop panel"));
  EXPECT_TRUE(Shown(d, "pause panel"));
  EXPECT_EQ(d["store"]["backbn"], 7);
  sim.Run("key back");
  d = sim.Dump();
  EXPECT_FALSE(Shown(d, "pause panel"));
  EXPECT_TRUE(Shown(d, "game"));
  EXPECT_EQ(d["store"]["backbn"], 4);
}

// If a tap closed a screen but left its state stored, the next key would act on a screen that is
// gone. So the shop's return must store 7 and the pause card's close 4, the values the table gives
// for states 6 and 7.
TEST(MenusBackKeyScene, TappingALeaveControlStoresWhatTheKeyWould) {
  // The same screens left by a finger: the state matches the back key's.
  test::Sim sim;
  sim.Run("frames 2\ntap play btn\ntap category men\ntap tier 1\nframes 5");
  sim.Run("tap pause btn\ntap pause shop\nframes 30\ntap shop return");
  EXPECT_EQ(sim.Dump()["store"]["backbn"], 7);
  sim.Run("tap pause close");
  auto d = sim.Dump();
  EXPECT_EQ(d["store"]["backbn"], 4);
  EXPECT_FALSE(Shown(d, "pause panel"));
}

// ---- cards and popups over the screens -----------------------------------

// Rewarded cards stay until closed, as a player who watches to the end.
SimDriver::Options Watching() {
  SimDriver::Options o;
  o.adAutoClose = 0;
  return o;
}
// Gives kNone as well when the engine's ads are not the simulated ones, so a test that expects a
// card fails its check instead of reading through a null pointer.
SimAds::Card::Kind Card(test::Sim& sim) {
  auto* ads = dynamic_cast<SimAds*>(&sim.GetEngine().Ads());
  return ads ? ads->CurrentCard().kind : SimAds::Card::kNone;
}

// While a video counts down the key does nothing at all: the game neither
// quits nor loses the reward. Once the card shows its close control, the key
// closes it, and the screen below is untouched.
TEST(MenusBackKeyAds, AVideoCardTakesTheKeyAndKeepsTheReward) {
  test::Sim sim(Watching());
  sim.Run("frames 10\ntap video coins\nframes 5");
  ASSERT_EQ(Card(sim), SimAds::Card::kRewarded);
  // Several presses spread over the countdown, because one ignored press would not show that later
  // ones are ignored too. State 0 lies below the card, so a key that got through would quit.
  for (int i = 0; i < 3; ++i) sim.Run("key back\nframes 20");
  auto d = sim.Dump();
  EXPECT_FALSE(Has(d["system"], "quit")) << "the back key under a video quit the game";
  EXPECT_EQ(Card(sim), SimAds::Card::kRewarded);
  // Three more seconds take the card past its countdown, and the same key must now close it.
  sim.Run("seconds 3\nkey back\nframes 5");
  d = sim.Dump();
  EXPECT_EQ(Card(sim), SimAds::Card::kNone);
  EXPECT_EQ(d["store"]["koins"], 100) << "the reward was lost";
  EXPECT_FALSE(Has(d["system"], "quit"));
  EXPECT_TRUE(Shown(d, "m1"));
  EXPECT_EQ(d["store"].value("backbn", 0), 0);
}

// Between levels an interstitial's card closes at the key; the pause panel
// does not open behind it.
TEST(MenusBackKeyAds, AnInterstitialClosesAtTheKey) {
  test::Sim sim(Watching());
  // Calls the ad directly, so no level has to be finished first. Unlike the rewarded card above,
  // this one closes at a key pressed just three frames later.
  sim.Run("frames 10\ntap play btn\ntap category men\ntap tier 1\nframes 5\ncall Admobads.Intlshow\nframes 3");
  ASSERT_EQ(Card(sim), SimAds::Card::kInterstitial);
  sim.Run("key back\nframes 3");
  auto d = sim.Dump();
  EXPECT_EQ(Card(sim), SimAds::Card::kNone);
  EXPECT_FALSE(Shown(d, "pause panel")) << "the key reached the board under the card";
  EXPECT_EQ(d["store"]["backbn"], 4);
  // The second press opens the pause panel, which shows that the first was taken by the card and
  // that the board's own key still works.
  sim.Run("key back");
  EXPECT_TRUE(Shown(sim.Dump(), "pause panel"));
}

// An offer, a notice or a rating request is closed by the key before
// anything below it is touched; the state of the screen below stays.
TEST(MenusBackKeyPopups, APopupClosesFirst) {
  // Each setup brings up one popup over a known screen, and `state` is that screen's value before
  // and after the key: 0 on the main panel, 3 on the tiers, 4 on the board. Two rows share a setup
  // because an unfilled video shows both "unavil" and "ua", and both must go with one press.
  struct Case {
    const char* setup;
    const char* popup;
    const char* below;  // still shown after the key
    int state;
  } cases[] = {
      {"frames 10\ntap offer", "offer card", "m1", 0},
      {"ad fill never\nframes 10\ntap video coins", "unavil", "m1", 0},
      {"ad fill never\nframes 10\ntap video coins", "ua", "m1", 0},
      {"pref koins 10\ntap play btn\ntap category women\ntap g1", "coin note", "m3", 3},
      {"tap play btn\ntap category men\ntap tier 1\nframes 2\ncall ShareAndRate.Rateo\ncall ShareAndRate.Rateo\n"
       "call ShareAndRate.Rateo\ncall ShareAndRate.Rateo\ncall ShareAndRate.Rateo",
       "rate", "game", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    test::Sim sim;
    sim.Run(c.setup);
    auto d = sim.Dump();
    ASSERT_TRUE(Shown(d, c.popup));
    sim.Run("key back");
    d = sim.Dump();
    EXPECT_FALSE(Shown(d, c.popup));
    EXPECT_TRUE(Shown(d, c.below));
    // This check and the next catch a key that also reaches the screen below: from state 4 it
    // would open the pause panel, from state 0 it would quit.
    EXPECT_FALSE(Shown(d, "pause panel"));
    EXPECT_FALSE(Has(d["system"], "quit"));
    EXPECT_EQ(d["store"].value("backbn", 0), c.state);
  }
}

// ---- result panels ---------------------------------------------------------

// Ends a run on a board of men at `tier`: the clock runs out, or five wrong
// names empty the heart bar.
void EndRun(test::Sim& sim, int tier, bool clock) {
  sim.Run("tap play btn\ntap category men\ntap tier " + std::to_string(tier) + "\nframes 2");
  if (clock) {
    // Gives no answers, so eleven seconds are enough for the clock to end the run.
    sim.Run("tap mode timer\nseconds 11");
    return;
  }
  for (int i = 0; i < 5; ++i) {
    // Picks a name that cannot belong to photo 1: if its right name is on slot 1, slot 2 is
    // dragged, otherwise slot 1. With the right name on slot 3, for example, btn 1 is dragged. The
    // 40 frames let each wrong drop play out before the next drag.
    int wrong = sim.RightSlot(1) == 1 ? 2 : 1;
    sim.Run("drag btn " + std::to_string(wrong) + " photo 1\nframes 40");
  }
}

// One way for a run to end: `what` names the test instance, `clock` tells EndRun how to lose, and
// `title` is the heading the result panel must then show.
struct ResultCase {
  const char* what;
  bool clock;
  const char* title;
};

class MenusResult : public ::testing::TestWithParam<ResultCase> {};

// The key on a result panel does what its Menu button does.
TEST_P(MenusResult, TheKeyLeavesForTheMenu) {
  const ResultCase rc = GetParam();
  test::Sim sim;
  EndRun(sim, 1, rc.clock);
  auto d = sim.Dump();
  ASSERT_TRUE(Shown(d, "failed"));
  ASSERT_EQ(d["objects"]["failed title"]["text"], rc.title);
  // The board's state 4 would open the pause panel here. The key must instead leave for the
  // categories and store 1, so that a further press goes on to the main panel.
  sim.Run("key back\nframes 2");
  d = sim.Dump();
  EXPECT_FALSE(Shown(d, "pause panel"));
  EXPECT_FALSE(Shown(d, "game")) << "the key kept the player on the result panel";
  EXPECT_TRUE(Shown(d, "m2"));
  EXPECT_EQ(d["store"]["backbn"], 1);
}

// "Play again": a new board of the same category and tier, and a new run.
TEST_P(MenusResult, PlayAgainDealsANewBoardOfTheSameKind) {
  const ResultCase rc = GetParam();
  test::Sim sim;
  EndRun(sim, 2, rc.clock);
  auto d = sim.Dump();
  ASSERT_TRUE(Shown(d, "failed"));
  // The first four photo names joined in slot order, as a fingerprint of the deal. The same photos
  // in another order count as a new board too.
  std::string photos = sim.PhotoName(1) + sim.PhotoName(2) + sim.PhotoName(3) + sim.PhotoName(4);
  sim.Run("tap failed again\nframes 2");
  d = sim.Dump();
  EXPECT_FALSE(Shown(d, "failed"));
  EXPECT_TRUE(Shown(d, "game"));
  EXPECT_NE(sim.PhotoName(1) + sim.PhotoName(2) + sim.PhotoName(3) + sim.PhotoName(4), photos);
  // Tier 2 deals five names, so btn 5 shown and btn 6 hidden means the tier was kept.
  EXPECT_TRUE(Shown(d, "btn 5")) << "not the same tier";
  EXPECT_FALSE(Shown(d, "btn 6"));
  EXPECT_EQ(sim.Inspect("Randomgenerate")["al"], 121);
  // A rightly placed name turns green, as checked below, so white on all five buttons means the
  // new board starts unmarked.
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(d["objects"]["btn " + std::to_string(s)]["color"], json({1.0, 1.0, 1.0, 1.0}));
  EXPECT_FLOAT_EQ(sim.Find("heart bar")->image->fill, 1);
  // The new run keeps the mode of the one that ended: the clock counts again after a run lost on
  // time and stays off after one lost on hearts.
  EXPECT_EQ(sim.Inspect("Progressdata")["letcount"], rc.clock) << "the clock does not run again";
  // The new board plays: a right name is placed and paid, and the run does
  // not end again at once.
  int right = sim.RightSlot(1, 5);
  // A slot of 0 would make the script below drag a button that does not exist.
  ASSERT_NE(right, 0);
  // The two seconds after the drop leave time for a leftover clock or empty heart bar to end the
  // run again, which the last check would catch.
  sim.Run("drag btn " + std::to_string(right) + " photo 1\nseconds 2");
  d = sim.Dump();
  EXPECT_EQ(d["objects"]["btn " + std::to_string(right)]["color"], json({0.0, 1.0, 0.0, 1.0}));
  EXPECT_EQ(sim.Inspect("Dropone")["nxt"], 1);
  EXPECT_FALSE(Shown(d, "failed"));
}

// Runs both result tests once for each way of losing. The last argument names the instances after
// `what`, which therefore has to be unique and made of letters, digits and underscores, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Menus, MenusResult,
                         ::testing::Values(ResultCase{"times_up", true, "Time's up"},
                                           ResultCase{"out_of_hearts", false, "Out of hearts"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace ff
