#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"

namespace ff {

// Test-only controllers that record what the engine tells them.
std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class ProbeDrag : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kPointerDown | kDrag; }
  void OnPointerDown() override { Events().push_back("down " + GetObject().Name()); }
  void OnBeginDrag() override { Events().push_back("begin " + GetObject().Name()); }
  void OnDrag() override {
    // Carries the chip's collider along with the pointer, which is what makes it enter a zone.
    // Nothing is logged, so expected lists do not depend on how many moves a drag takes.
    GetObject().SetWorldPosition(GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen()));
  }
  void OnEndDrag() override {
    Engine& e = GetEngine();
    std::string how = e.DragCancelled() ? " cancelled" : e.DropTarget() ? " on " + e.DropTarget()->Name() : " on nothing";
    Events().push_back("end " + GetObject().Name() + how);
  }
};
FF_CONTROLLER(ProbeDrag)

class ProbeDrop : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kDrop | kTrigger; }
  void OnDrop() override { Events().push_back("drop " + GetObject().Name()); }
  void OnTriggerEnter2D(Object& o) override { Events().push_back("enter " + GetObject().Name() + " " + o.Name()); }
  void OnTriggerExit2D(Object& o) override { Events().push_back("exit " + GetObject().Name() + " " + o.Name()); }
};
FF_CONTROLLER(ProbeDrop)

class ProbeOps : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Ops(OpTable& t) override {
    t.Add("Hit", &ProbeOps::Hit);
    // The scene load test calls this by its place in the table, 1 counted from 0, so it must stay
    // second.
    t.Add("Load", &ProbeOps::Load);
  }
  void Start() override { Events().push_back("start " + std::to_string(GetEngine().Prefs().ReadInt("k", 0))); }
  void Hit(int n) { Events().push_back("hit " + std::to_string(n)); }
  void Load() {
    // LoadScene just files a request: this scene and controller live on until the frame ends, so
    // the lines below still run in the old scene.
    GetEngine().LoadScene(1);
    GetEngine().Prefs().WriteInt("k", 5);  // after the request, still seen by the next scene
    GetScene().StartSequence(Sequence().Wait(0.1).Do([] { Events().push_back("stale sequence"); }));
  }
};
FF_CONTROLLER(ProbeOps)

// Takes zooms and, while `arrows` is on, the arrow keys.
class ProbeZoom : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kZoom | kArrows; }
  void OnZoom(std::optional<Vec3> at, float factor) override {
    char line[96];
    if (at) std::snprintf(line, sizeof line, "zoom %s %.2f at %.0f,%.0f", GetObject().Name().c_str(), factor, at->x, at->y);
    else std::snprintf(line, sizeof line, "zoom %s %.2f", GetObject().Name().c_str(), factor);
    Events().push_back(line);
  }
  bool OnArrow(FocusKey key) override {
    if (!arrows) return false;
    Events().push_back("arrow " + GetObject().Name() + " " + std::to_string(static_cast<int>(key)));
    return true;
  }
  static inline bool arrows = true;
};
FF_CONTROLLER(ProbeZoom)

namespace {

using nlohmann::json;
using test::EngineRig;

// Order in the list decides what lies on top, later over earlier: the chip covers a zone when
// dragged there, and the cover hides the right zone from the pointer once shown. An image with
// alpha 0 still catches the pointer.
json Scene() {
  return json::parse(R"J([
    {"name": "root", "canvas": {"plane": 100}, "size": [720, 1280], "children": [
      {"name": "left zone", "pos": [-200, 200], "size": [200, 200], "image": {"color": [0,0,0,0]},
       "collider": {"size": [200, 200]}, "controllers": [{"class": "ProbeDrop"}]},
      {"name": "right zone", "pos": [200, 200], "size": [200, 200], "image": {"color": [0,0,0,0]},
       "collider": {"size": [200, 200]}, "controllers": [{"class": "ProbeDrop"}]},
      {"name": "ops", "controllers": [{"class": "ProbeOps"}]},
      {"name": "button", "pos": [0, -300], "size": [200, 80], "image": {},
       "button": {"onClick": ["ProbeOps.Hit(3)", "hide:left zone"]}},
      {"name": "chip", "tag": "options", "pos": [0, -100], "size": [100, 60], "image": {},
       "group": {"alpha": 1, "blocks": true}, "collider": {"size": [10, 10]},
       "controllers": [{"class": "ProbeDrag"}]},
      {"name": "cover", "pos": [200, 200], "size": [100, 100], "shown": false, "image": {}}
    ]}
  ])J");
}

class EngineInput : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture, with its rig, before SetUp. The list is static and outlives
  // each test, so lines of the previous one must go before the first frame.
  void SetUp() override { Events().clear(); }
  EngineRig rig{Scene()};
  void Drag(const std::string& from, Vec2 to, bool passThrough) {
    Vec2 a = rig.ScreenOf(from);
    rig.engine.PointerDown(a);
    rig.Frames(1);
    // The press must hit the chip, so it blocks until then; after that the pointer has to see
    // through it to the zone below. The flag stays off, so a test that presses the chip again must
    // set it back.
    if (passThrough) rig.Find(from)->canvasGroup->blocksRaycasts = false;
    for (int i = 1; i <= 5; ++i) {
      rig.engine.PointerMove({a.x + (to.x - a.x) * i / 5, a.y + (to.y - a.y) * i / 5});
      rig.Frames(1);
    }
    rig.engine.PointerUp(to);
    rig.Frames(1);
  }
};

TEST_F(EngineInput, DragEntersZonesAndDropsOnTheTopmostTarget) {
  Vec2 to = rig.ScreenOf("right zone");
  Drag("chip", to, true);
  // The target hears of the drop before the dragged object hears of the end. The "start 0" is
  // logged by ProbeOps in the first frame.
  std::vector<std::string> want = {"start 0", "down chip", "begin chip", "enter right zone chip", "drop right zone",
                                   "end chip on right zone"};
  EXPECT_EQ(Events(), want);
}

TEST_F(EngineInput, ADraggedObjectThatBlocksThePointerCatchesItsOwnDrop) {
  Drag("chip", rig.ScreenOf("right zone"), false);
  for (const auto& e : Events()) EXPECT_NE(e, "drop right zone");
}

TEST_F(EngineInput, PositionsSetInCodeRaiseTriggerEnterAndExit) {
  rig.Frames(1);
  Events().clear();
  rig.Find("chip")->localPosition = {-200, 200, 0};
  rig.Frames(1);
  rig.Find("chip")->localPosition = {0, -100, 0};
  rig.Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"enter left zone chip", "exit left zone chip"}));
}

TEST_F(EngineInput, TapClicksEveryBoundActionAndAReleaseElsewhereDoesNot) {
  Vec2 b = rig.ScreenOf("button");
  rig.engine.PointerDown(b);
  // Press and release without a frame between them must still count as a click.
  rig.engine.PointerUp(b);
  rig.Frames(1);
  EXPECT_EQ(Events().back(), "hit 3");
  EXPECT_FALSE(rig.Find("left zone")->Shown());

  Events().clear();
  rig.engine.PointerDown(b);
  rig.engine.PointerMove({b.x, b.y - 300});
  rig.engine.PointerUp({b.x, b.y - 300});
  rig.Frames(1);
  // The streamed part is evaluated only on failure, so front() is not called on the empty list of
  // a passing test.
  EXPECT_TRUE(Events().empty()) << Events().front();
}

// A pointer the platform takes away: a drag ends with no drop, a press on a
// button clicks nothing, and a release that still comes does nothing.
TEST_F(EngineInput, ACancelledPointerDropsNothingAndClicksNothing) {
  Vec2 chip = rig.ScreenOf("chip"), zone = rig.ScreenOf("right zone");
  rig.engine.PointerDown(chip);
  rig.Frames(1);
  rig.Find("chip")->canvasGroup->blocksRaycasts = false;
  rig.engine.PointerMove(zone);
  rig.Frames(1);
  rig.engine.PointerCancel();
  // Sent before the next frame and over a drop zone, so a release that still counted would show as
  // a drop.
  rig.engine.PointerUp(zone);
  rig.Frames(1);
  std::vector<std::string> want = {"start 0", "down chip", "begin chip", "enter right zone chip", "end chip cancelled"};
  EXPECT_EQ(Events(), want);

  Events().clear();
  Vec2 b = rig.ScreenOf("button");
  rig.engine.PointerDown(b);
  rig.engine.PointerCancel();
  rig.engine.PointerUp(b);
  rig.Frames(1);
  EXPECT_TRUE(Events().empty()) << Events().front();
}

// A release over no drop target ends the drag "on nothing"; a drag cancelled
// from code (CancelDrag) ends as a platform cancel does.
TEST_F(EngineInput, ADragEndsOnNothingOrIsCancelledFromCode) {
  Vec2 chip = rig.ScreenOf("chip");
  Drag("chip", {chip.x, chip.y + 40}, true);
  EXPECT_EQ(Events().back(), "end chip on nothing");
  // Undoes the first drag, which left the chip moved and transparent to the pointer; otherwise the
  // press below would miss it.
  rig.Find("chip")->localPosition = {0, -100, 0};
  rig.Find("chip")->canvasGroup->blocksRaycasts = true;
  rig.engine.PointerDown(chip);
  rig.engine.PointerMove({chip.x + 30, chip.y});
  rig.Frames(1);
  rig.engine.CancelDrag();
  // No frame runs in between: CancelDrag calls OnEndDrag at once.
  EXPECT_EQ(Events().back(), "end chip cancelled");
  rig.engine.PointerUp(chip);
  rig.Frames(1);
  EXPECT_EQ(Events().back(), "end chip cancelled") << "the release after the cancel still ended the drag";
}

// An overlay that starts taking input in the middle of a drag ends the drag:
// its release will never reach the scene.
TEST_F(EngineInput, AnOverlayTakingOverEndsTheDrag) {
  bool card = false;
  rig.engine.overlayInput = [&card](Vec3, int) { return card; };
  Vec2 chip = rig.ScreenOf("chip");
  rig.engine.PointerDown(chip);
  rig.engine.PointerMove({chip.x + 30, chip.y});
  rig.Frames(1);
  card = true;
  rig.engine.PointerMove({chip.x + 40, chip.y});
  rig.Frames(1);
  EXPECT_EQ(Events().back(), "end chip cancelled");
  // rig outlives this body, and the callback holds a reference to the local card.
  rig.engine.overlayInput = nullptr;
}

// The back key goes to an overlay first; what it takes, the scene never sees.
TEST_F(EngineInput, AnOverlayTakesTheBackKeyFirst) {
  bool take = true;
  int asked = 0;
  rig.engine.overlayBack = [&] {
    ++asked;
    return take;
  };
  rig.engine.BackKey();
  rig.Frames(1);
  EXPECT_FALSE(rig.engine.BackKeyDown());
  take = false;
  rig.engine.BackKey();
  rig.Frames(1);
  EXPECT_TRUE(rig.engine.BackKeyDown());
  rig.Frames(1);
  // The key counts as down for one frame, so the flag is gone after the next.
  EXPECT_FALSE(rig.engine.BackKeyDown());
  EXPECT_EQ(asked, 2) << "the overlay is asked once per press";
  rig.engine.overlayBack = nullptr;
}

TEST_F(EngineInput, ANonInteractableButtonIgnoresTaps) {
  rig.Find("button")->button->interactable = false;
  Vec2 b = rig.ScreenOf("button");
  rig.engine.PointerDown(b);
  rig.engine.PointerUp(b);
  rig.Frames(1);
  for (const auto& e : Events()) EXPECT_NE(e, "hit 3");
}

TEST_F(EngineInput, HiddenObjectsCatchNothingAndShownOnesOnTopWin) {
  Vec3 w = rig.Find("right zone")->WorldPosition();
  auto hits = rig.engine.HitsAt(w);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front()->Name(), "right zone");
  rig.Find("cover")->SetShown(true);
  hits = rig.engine.HitsAt(w);
  EXPECT_EQ(hits.front()->Name(), "cover");
  // Hiding a parent takes its children out of the hit test, even those whose own flag is on.
  rig.Find("root")->SetShown(false);
  EXPECT_TRUE(rig.engine.HitsAt(w).empty());
}

TEST_F(EngineInput, ASceneLoadTakesEffectAfterTheFrameAndEndsItsSequences) {
  rig.Frames(1);
  Object* before = rig.Find("ops");
  rig.engine.Perform({"", before->Behaviours()[0], 1});
  EXPECT_EQ(rig.engine.Current()->Find("ops"), before);  // still the old scene in this frame
  rig.Frames(1);                                           // the switch happens at the end of this frame
  EXPECT_NE(rig.engine.Current()->Find("ops"), nullptr);
  // Long enough to outlast the 0.1 s wait of the old scene's sequence.
  rig.Frames(20);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "start 5"), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "stale sequence"), 0);
}

// A zoom goes to what takes zooms under its point (through a child that does
// not), nowhere else; + and - go to the topmost shown one with no point; the
// arrows go to an object that takes them before they move the focus.
TEST(EngineZoom, AZoomReachesWhatTakesItUnderItsPointAndTheArrowsComeFirstToIt) {
  test::EngineRig rig(json::parse(R"J([
    {"name": "root", "canvas": {"plane": 100}, "size": [720, 1280], "children": [
      {"name": "photo", "pos": [0, 200], "size": [400, 300], "image": {}, "controllers": [{"class": "ProbeZoom"}],
       "children": [{"name": "label", "pos": [0, -100], "size": [200, 60], "image": {}}]},
      {"name": "plain", "pos": [0, -300], "size": [200, 80], "image": {}},
      {"name": "first", "pos": [-200, -500], "size": [200, 80], "image": {}, "button": {"onClick": []}},
      {"name": "second", "pos": [200, -500], "size": [200, 80], "image": {}, "button": {"onClick": []}}
    ]}])J"));
  rig.Frames(1);
  Events().clear();
  Engine& e = rig.engine;
  auto at = [&](float x, float y) { return e.camera.WorldToScreen({x, y, 0}); };
  e.Zoom(at(50, 250), 1.5f);
  e.Zoom(at(10, 100), 0.5f);    // on the label, a child of the photo
  e.Zoom(at(0, -300), 2);       // on something that takes no zoom
  e.Zoom(at(300, 600), 2);      // on nothing
  e.Zoom(at(50, 250), 0);       // no scale at all
  e.Zoom(at(50, 250), -1);
  e.ZoomKey(Engine::kZoomStep);
  rig.Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"zoom photo 1.50 at 50,250", "zoom photo 0.50 at 10,100",
                                                "zoom photo 1.25"}));
  Events().clear();
  // The arrows: taken while the photo takes them, the focus stays; left to
  // the focus when it does not; Tab always moves the focus.
  e.FocusMove(FocusKey::kRight);
  e.FocusMove(FocusKey::kDown);
  rig.Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"arrow photo 3", "arrow photo 5"}));
  EXPECT_EQ(e.Focused(), nullptr);
  e.FocusMove(FocusKey::kNext);
  rig.Frames(1);
  ASSERT_NE(e.Focused(), nullptr);
  EXPECT_EQ(e.Focused()->Name(), "first");
  ProbeZoom::arrows = false;
  e.FocusMove(FocusKey::kRight);
  rig.Frames(1);
  ProbeZoom::arrows = true;
  EXPECT_EQ(e.Focused()->Name(), "second");
  // Hidden, it takes nothing: the arrows move the focus again, and a zoom
  // on its place goes nowhere.
  Events().clear();
  rig.Find("photo")->SetShown(false);
  e.FocusMove(FocusKey::kLeft);
  e.Zoom(at(50, 250), 2);
  e.ZoomKey(2);
  rig.Frames(1);
  EXPECT_TRUE(Events().empty()) << Events().front();
  EXPECT_EQ(e.Focused()->Name(), "first");
}

TEST(EngineCamera, ScreenAndWorldRoundTripWithLetterboxing) {
  Camera c;
  c.screenW = 1000;  // wider than the canvas: bars left and right
  c.screenH = 1280;
  Vec3 w = c.ScreenToWorld({500, 640});
  EXPECT_NEAR(w.x, 0, 1e-3);
  EXPECT_NEAR(w.y, 0, 1e-3);
  // The 720 by 1280 canvas fits the height at scale 1, leaving (1000 - 720) / 2 = 140 pixels of
  // bar on each side. Its top left corner, world (-360, 640), therefore lands on screen (140, 0).
  Vec2 s = c.WorldToScreen({-360, 640, 0});
  EXPECT_NEAR(s.x, 140, 1e-3);
  EXPECT_NEAR(s.y, 0, 1e-3);
}

}  // namespace
}  // namespace ff
