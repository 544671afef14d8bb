// The draw list is what every backend paints: these tests read it as a
// backend would, on small scenes built by the real loader and engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/DrawList.h"
#include "app/SimAds.h"
#include "tests/EngineFixture.h"
#include "tests/SimFixture.h"

namespace ff::test {
namespace {

using nlohmann::json;

// The pointers refer into the list's own commands, so the list must outlive them and must not grow
// while they are used. Matches keep the order of the commands, which is why the tests below can
// tell objects apart by index.
std::vector<const DrawCmd*> OfKind(const DrawList& l, DrawCmd::Kind k) {
  std::vector<const DrawCmd*> out;
  for (const DrawCmd& c : l.Commands())
    if (c.kind == k) out.push_back(&c);
  return out;
}

// Gives the first text command whose text matches exactly, or null when there is none. With a
// temporary list, as in the ad tests, the result is good only within the same expression.
const DrawCmd* TextCmd(const DrawList& l, const std::string& text) {
  for (const DrawCmd& c : l.Commands())
    if (c.kind == DrawCmd::kText && c.text == text) return &c;
  return nullptr;
}

// Takes the scene as it stands without running a frame, so a test sees exactly the state it has
// set up.
DrawList Draw(EngineRig& rig) {
  DrawList l(&rig.content);
  l.AddScene(*rig.engine.Current());
  return l;
}

// World rectangles are given by their centre, with the origin in the middle of the canvas; canvas
// boxes start at their top left corner. So x = cx + 360 - w/2 and y = 640 - cy - h/2. The last
// case gives 300 + 360 - 60 = 600 and 640 + 600 - 40 = 1200.
TEST(DrawListPlacement, WorldRectsLandOnTheCanvasWithYDown) {
  struct Case {
    Rect world;
    Box canvas;
  } cases[] = {
      {{0, 0, 720, 1280}, {0, 0, 720, 1280}},
      {{0, 0, 100, 50}, {310, 615, 100, 50}},
      {{-310, 590, 100, 100}, {0, 0, 100, 100}},        // top left corner
      {{300, -600, 120, 80}, {600, 1200, 120, 80}},     // bottom right
  };
  for (const Case& c : cases) {
    Box b = DrawList::ToCanvas(c.world);
    EXPECT_EQ(b, c.canvas) << "world centre " << c.world.cx << "," << c.world.cy;
  }
}

// The group's 0.5 multiplies the parent's alpha of 1 to 0.5 and the child's 0.8 to 0.4, so the
// fade has to reach down the tree. The object under the hidden one is not marked hidden itself:
// only its parent keeps its text out of the list.
TEST(DrawListScene, HiddenObjectsAndTheirChildrenDrawNothingAndGroupsFade) {
  EngineRig rig(json::parse(R"([
    {"name": "shown", "pos": [0, 0], "size": [100, 100], "image": {"color": [1, 0, 0, 1]},
     "group": {"alpha": 0.5},
     "children": [{"name": "child", "size": [50, 50], "image": {"color": [0, 0, 1, 0.8]}}]},
    {"name": "hidden", "shown": false, "size": [100, 100], "image": {"color": [0, 1, 0, 1]},
     "children": [{"name": "under hidden", "size": [50, 50], "text": {"text": "never"}}]}
  ])"));
  DrawList l = Draw(rig);
  auto rects = OfKind(l, DrawCmd::kRect);
  // The group fades the shown object's own colour and its child's.
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FLOAT_EQ(rects[0]->color.a, 0.5f);
  EXPECT_FLOAT_EQ(rects[1]->color.a, 0.4f);
  EXPECT_EQ(rects[1]->color.b, 1.0f) << "parent first, child over it";
  EXPECT_EQ(TextCmd(l, "never"), nullptr);
}

TEST(DrawListScene, MaterialTintsTheImageAndASliderCutsItsBar) {
  EngineRig rig(json::parse(R"([
    {"name": "bar", "pos": [0, 0], "size": [600, 16],
     "image": {"color": "#FFFFFF", "material": [1, 0, 0, 1], "raycast": false},
     "slider": {"value": 0.25}}
  ])"));
  DrawList l = Draw(rig);
  auto rects = OfKind(l, DrawCmd::kRect);
  ASSERT_EQ(rects.size(), 2u) << "the track, then the bar";
  EXPECT_FLOAT_EQ(rects[0]->box.w, 600);
  EXPECT_LT(rects[0]->color.a, 0.5f) << "the track is faint";
  // A quarter of 600 is 150. The track is centred, so its left edge is 360 - 300 = 60, and the bar
  // must keep that edge while its right end moves.
  EXPECT_FLOAT_EQ(rects[1]->box.w, 150);
  EXPECT_FLOAT_EQ(rects[1]->box.x, 60) << "the bar empties towards its left end";
  EXPECT_EQ(rects[1]->color, (Color{1, 0, 0, 1})) << "white image through a red material";
}

// The rectangles come in scene order, so the indices stand for page, panel, ok and badge. The page
// fills the whole canvas and gets neither rounding nor shadow; the panel earns its shadow without
// being a button; the badge is rounded only.
TEST(DrawListScene, ButtonsAndPanelsAreRoundedWhileBackdropsStaySquare) {
  EngineRig rig(json::parse(R"([
    {"name": "page", "size": [720, 1280], "image": {"color": "#F4F1EA", "raycast": false}},
    {"name": "panel", "size": [600, 500], "image": {"color": "#FFFFFF"}},
    {"name": "ok", "size": [200, 80], "image": {"color": "#3B6EA8"}, "button": {}},
    {"name": "badge", "size": [140, 148], "image": {"color": "#E8B33A"}}
  ])"));
  DrawList l = Draw(rig);
  auto rects = OfKind(l, DrawCmd::kRect);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0]->radius, 0);
  EXPECT_EQ(rects[0]->shadow, 0);
  EXPECT_GT(rects[1]->radius, 0);
  EXPECT_GT(rects[1]->shadow, 0) << "a large panel floats";
  EXPECT_GT(rects[2]->radius, 0);
  EXPECT_GT(rects[2]->shadow, 0) << "a button floats";
  EXPECT_GT(rects[3]->radius, 0);
  EXPECT_EQ(rects[3]->shadow, 0) << "a plain element lies flat";
}

// A shadow follows what the scene says of an object (a button, "raised"),
// never its tag.
TEST(DrawListScene, WhatTheSceneRaisesFloatsAsAButtonDoesWhateverItsTag) {
  EngineRig rig(json::parse(R"([
    {"name": "ok", "size": [200, 80], "image": {"color": "#3B6EA8"}, "button": {}},
    {"name": "chip", "size": [200, 80], "image": {"color": "#FFFFFF", "raised": true}},
    {"name": "tagged", "tag": "options", "size": [200, 80], "image": {"color": "#FFFFFF"}}
  ])"));
  DrawList l = Draw(rig);
  auto rects = OfKind(l, DrawCmd::kRect);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_GT(rects[0]->shadow, 0) << "a button floats";
  // The value must equal the button's, not merely be above zero, so that both seem to float at one
  // height. All three objects are 200 by 80, which rules out size as the cause of a difference.
  EXPECT_EQ(rects[1]->shadow, rects[0]->shadow) << "raised, it floats as a button does";
  EXPECT_EQ(rects[2]->shadow, 0) << "a tag alone changes nothing";
}

// The board's options float because the game raises what a finger picks
// up: the board draws the same, command for command, with their buttons
// taken away.
TEST(DrawListBoard, TheOptionsFloatAsTheGameRaisesThemButtonOrNot) {
  Sim sim;
  // The script must run before anything is read, because the test looks up the options "btn 1" to
  // "btn 6" in the scene it leaves behind.
  sim.Run("pref ads 3\nframes 1\ncall GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(3)\nframes 90");
  Engine& engine = sim.GetEngine();
  // Returns a copy of the commands, because the list itself ends with the lambda. The points of
  // polylines stay behind in that list, so the snapshots can be compared only by what the commands
  // themselves hold.
  auto draw = [&] {
    DrawList l(&engine.GetContent());
    l.AddScene(*engine.Current());
    return l.Commands();
  };
  const std::vector<DrawCmd> asPlayed = draw();
  Object* first = sim.Find("btn 1");
  // The option is found again among the commands by exact equality of boxes, so this box has to be
  // worked out with the camera's own canvas height.
  const Box option = DrawList::ToCanvas(first->WorldRect(), engine.camera.CanvasH());
  auto shadowOf = [&](const std::vector<DrawCmd>& cmds) {
    for (const DrawCmd& c : cmds)
      if (c.kind == DrawCmd::kRect && c.box == option) return c.shadow;
    // No shadow is negative here, so -1 means that no rectangle has the option's box. The check
    // for a value above zero then fails, and two missing options cannot pass as equal shadows.
    return -1.0f;
  };
  EXPECT_GT(shadowOf(asPlayed), 0) << "an option floats";
  // No frame runs between the two snapshots, so a difference between them can come only from the
  // buttons taken away here.
  for (int n = 1; n <= 6; ++n) sim.Find("btn " + std::to_string(n))->button.reset();
  const std::vector<DrawCmd> unbuttoned = draw();
  EXPECT_EQ(shadowOf(unbuttoned), shadowOf(asPlayed));
  // The sizes are asserted first, since the loop uses one index for both snapshots.
  ASSERT_EQ(unbuttoned.size(), asPlayed.size());
  for (size_t i = 0; i < asPlayed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(unbuttoned[i].kind, asPlayed[i].kind);
    EXPECT_EQ(unbuttoned[i].box, asPlayed[i].box);
    EXPECT_EQ(unbuttoned[i].shadow, asPlayed[i].shadow);
    EXPECT_EQ(unbuttoned[i].radius, asPlayed[i].radius);
    EXPECT_EQ(unbuttoned[i].color, asPlayed[i].color);
    EXPECT_EQ(unbuttoned[i].text, asPlayed[i].text);
  }
}

TEST(DrawListScene, TextKeepsItsStyleAndSitsInItsObjectsBox) {
  EngineRig rig(json::parse(R"([
    {"name": "label", "pos": [-100, 300], "size": [250, 64],
     "text": {"text": "Aaron Thackeray", "size": 30, "bold": true, "align": "left", "color": "#23233A"}}
  ])"));
  DrawList l = Draw(rig);
  const DrawCmd* t = TextCmd(l, "Aaron Thackeray");
  ASSERT_NE(t, nullptr);
  // The text gets the whole box of its object, not a box fitted to the words: x = -100 + 360 - 125
  // = 135 and y = 640 - 300 - 32 = 308. Left alignment is carried as -1 and leaves the box where
  // it is.
  EXPECT_EQ(t->box, (Box{135, 308, 250, 64}));
  EXPECT_EQ(t->size, 30);
  EXPECT_TRUE(t->bold);
  EXPECT_EQ(t->align, -1);
}

// A right or wrong drop must read without colour: each gets its own mark.
class DrawListCues : public ::testing::TestWithParam<bool> {};

// Runs once with picture marks and once with strokes. Of the five objects only "right" and "wrong"
// may be marked: "rest" asks for badges but is white, and the last two are green without asking
// for them, one of them with the options tag. So the mark depends on both the flag and the colour,
// not on the tag.
TEST_P(DrawListCues, GreenOptionsCarryATickAndRedOnesACross) {
  const bool withArt = GetParam();
  EngineRig rig(json::parse(R"([
    {"name": "rest", "tag": "options", "pos": [-150, 0], "size": [260, 72], "image": {"color": [1, 1, 1, 1], "badges": true}},
    {"name": "right", "tag": "options", "pos": [150, 0], "size": [260, 72], "image": {"color": [0, 1, 0, 1], "badges": true}},
    {"name": "wrong", "tag": "options", "pos": [-150, -200], "size": [260, 72], "image": {"color": [1, 0, 0, 1], "badges": true}},
    {"name": "not an option", "pos": [150, -200], "size": [260, 72], "image": {"color": [0, 1, 0, 1]}},
    {"name": "tagged, unmarked", "tag": "options", "pos": [150, 300], "size": [260, 72], "image": {"color": [0, 1, 0, 1]}}
  ])"));
  std::string tickFile = "tick.png", crossFile = "cross.png";
  std::unique_ptr<Content> art;
  // The pictures and their index must be in the temporary folder before it is loaded again. That
  // second load goes into a Content of its own, which only the draw list uses; the engine keeps
  // the scene built from the rig's first one.
  if (withArt) {
    namespace fs = std::filesystem;
    const std::string shipped = std::string(FF_SOURCE_DIR) + "/content/art/";
    ASSERT_TRUE(fs::exists(shipped + "tick.png")) << "the shipped art has a tick";
    fs::create_directories(rig.files.Root() + "/art");
    fs::copy_file(shipped + "tick.png", rig.files.Root() + "/art/tick.png");
    fs::copy_file(shipped + "cross.png", rig.files.Root() + "/art/cross.png");
    rig.files.Write("art/art.json", R"({"tick": "tick.png", "cross": "cross.png"})");
    art = std::make_unique<Content>(rig.files.Load());
  }
  // The Content behind the list is declared before it and so outlives it, which matters because
  // image commands refer to their file by pointer.
  DrawList l(art ? art.get() : &rig.content);
  l.AddScene(*rig.engine.Current());

  auto images = OfKind(l, DrawCmd::kImage);
  auto lines = OfKind(l, DrawCmd::kPolyline);
  if (withArt) {
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0]->file->ends_with(tickFile));
    EXPECT_TRUE(images[1]->file->ends_with(crossFile));
    EXPECT_TRUE(lines.empty());
  } else {
    // Without art the marks are strokes: a tick is one bent line, a cross two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->count, 3u);
    EXPECT_EQ(lines[1]->count, 2u);
    EXPECT_EQ(lines[2]->count, 2u);
    EXPECT_TRUE(images.empty());
  }
  // Each mark sits on its own option's top right corner.
  Box right = DrawList::ToCanvas(rig.Find("right")->WorldRect());
  Box wrong = DrawList::ToCanvas(rig.Find("wrong")->WorldRect());
  // Compares the centre of the mark with the button's top right corner and allows less than 30
  // units each way. For "right" the corner is at x = 150 + 360 + 130 = 640 and y = 640 - 36 = 604.
  auto near = [](const Box& mark, const Box& button) {
    float cx = mark.x + mark.w / 2, cy = mark.y + mark.h / 2;
    return std::abs(cx - (button.x + button.w)) < 30 && std::abs(cy - button.y) < 30;
  };
  if (withArt) {
    EXPECT_TRUE(near(images[0]->box, right));
    EXPECT_TRUE(near(images[1]->box, wrong));
  } else {
    // A polyline carries no points of its own: first and count select a run in the array the whole
    // list shares. The limits start far out on the wrong side, so the first point replaces them
    // all.
    auto bounds = [&](const DrawCmd* c) {
      Box b{1e9f, 1e9f, 0, 0};
      float x1 = -1e9f, y1 = -1e9f;
      for (uint32_t k = 0; k < c->count; ++k) {
        const Vec2& p = l.Points()[c->first + k];
        b.x = std::min(b.x, p.x), b.y = std::min(b.y, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      b.w = x1 - b.x;
      b.h = y1 - b.y;
      return b;
    };
    EXPECT_TRUE(near(bounds(lines[0]), right));
    // The lines follow scene order: index 0 is the tick, and index 1 is the first of the cross's
    // two strokes.
    EXPECT_TRUE(near(bounds(lines[1]), wrong));
  }
}

INSTANTIATE_TEST_SUITE_P(ArtOrStrokes, DrawListCues, ::testing::Bool());

// A name placed on a right-hand photo reaches the canvas's edge; its mark
// must stay on the canvas to be seen.
TEST(DrawListCuesAtTheEdge, StayOnTheCanvas) {
  // The first option's right edge is at 247 + 360 + 113 = 720, exactly the canvas edge. The second
  // one's top is at 640 - 634 - 36 = -30, above the canvas, so a mark centred on either corner
  // would be cut off.
  EngineRig rig(json::parse(R"J([
    {"name": "placed", "tag": "options", "pos": [247, 167], "size": [226, 72], "image": {"color": [0, 1, 0, 1], "badges": true}},
    {"name": "top", "tag": "options", "pos": [0, 634], "size": [226, 72], "image": {"color": [1, 0, 0, 1], "badges": true}}
  ])J"));
  DrawList l = Draw(rig);
  int marks = 0;
  for (const DrawCmd* c : OfKind(l, DrawCmd::kRect)) {
    // The options are 226 wide, so a width of 60 tells them from the rectangles that belong to the
    // marks.
    if (c->box.w > 60) continue;  // the buttons themselves
    ++marks;
    EXPECT_LE(c->box.x + c->box.w, 720.0f);
    EXPECT_GE(c->box.y, 0.0f);
  }
  // Without this count the test would also pass if no mark were drawn, since the loop would have
  // nothing to check.
  EXPECT_GE(marks, 2);
}

// The scene holds a single object with particles and no image, so the rectangles in the list are
// its sparks. Sparks() draws afresh at each call and runs no frame, which lets a test set the
// effect's time by hand and compare the results.
struct SparkRig : EngineRig {
  SparkRig()
      : EngineRig(json::parse(R"([
          {"name": "sparkles", "pos": [0, 200], "size": [720, 600], "particles": {"duration": 2}}
        ])")) {}
  Particles& P() { return *Find("sparkles")->particles; }
  std::vector<Box> Sparks() {
    DrawList l = Draw(*this);
    std::vector<Box> out;
    for (const DrawCmd* c : OfKind(l, DrawCmd::kRect)) out.push_back(c->box);
    return out;
  }
};

TEST(DrawListSparks, AreAFunctionOfTheEffectsTimeAndPlay) {
  SparkRig rig;
  EXPECT_TRUE(rig.Sparks().empty()) << "nothing before the effect plays";
  rig.P().Play();
  rig.P().time = 0.5f;
  auto first = rig.Sparks();
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(rig.Sparks(), first) << "the same state draws the same sparks";
  rig.P().time = 1.0f;
  auto later = rig.Sparks();
  EXPECT_NE(later, first) << "sparks move with time";
  rig.P().Play();  // a second play of the effect bursts differently
  rig.P().time = 0.5f;
  // The time is 0.5 again, as for the first set, so the difference must come from the second
  // Play() and not from the clock.
  EXPECT_NE(rig.Sparks(), first);
  rig.P().playing = false;
  EXPECT_TRUE(rig.Sparks().empty());
}

TEST(DrawListSparks, RunWithTheEngineAndStopWhenTheEffectEnds) {
  SparkRig rig;
  rig.P().Play();
  rig.Frames(30);
  EXPECT_FALSE(rig.Sparks().empty());
  // Together with the 30 frames above this makes 130, which has to outlast the effect's duration
  // of 2. Here the engine ends the effect; the test does not clear its playing flag.
  rig.Frames(100);  // past its 2 s
  EXPECT_TRUE(rig.Sparks().empty());
}

TEST(DrawListTrail, FollowsThePointerAndFadesToItsTail) {
  EngineRig rig(json::parse(R"([
    {"name": "pointer", "pos": [0, 0], "size": [48, 48], "image": {"color": "#23233A", "raycast": false},
     "trail": {"width": 12, "color": [1, 0.8, 0.2, 1]}}
  ])"));
  EXPECT_TRUE(OfKind(Draw(rig), DrawCmd::kPolyline).empty()) << "one point is no line";
  Object* p = rig.Find("pointer");
  // Each move needs a frame of its own, because the trail gains its points as the engine runs. The
  // last position is (100, 50), which is (460, 590) on the canvas.
  for (int i = 1; i <= 5; ++i) {
    p->localPosition = {i * 20.0f, i * 10.0f, 0};
    rig.Frames(1);
  }
  DrawList l = Draw(rig);
  auto lines = OfKind(l, DrawCmd::kPolyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]->fade);
  EXPECT_EQ(lines[0]->width, 12);
  EXPECT_EQ(lines[0]->count, rig.Find("pointer")->trail->points.size());
  // Points run from the oldest to the newest, so the head of the trail is the last one in the
  // command's run, not the first.
  const Vec2& head = l.Points()[lines[0]->first + lines[0]->count - 1];
  EXPECT_EQ(head, DrawList::ToCanvas(100, 50)) << "the newest point is where the pointer is";
  // The trail goes under the pointer's own picture.
  EXPECT_EQ(l.Commands().front().kind, DrawCmd::kPolyline);
}

// The scene is empty, so what DrawAds() returns comes from the ads alone. The engine takes
// ownership of the SimAds; the plain pointer is taken before the move and stays good as long as
// the engine keeps that object.
struct AdRig : EngineRig {
  AdRig() : EngineRig(json::array()) {
    SimAds::Config c;
    c.latencyFrames = 1;
    c.videoSeconds = 3;
    auto a = std::make_unique<SimAds>(engine, c);
    ads = a.get();
    engine.SetAds(std::move(a));
  }
  DrawList DrawAds() {
    DrawList l(&content);
    ads->Draw(l);
    return l;
  }
  // Turns a canvas point back into the world, the reverse of ToCanvas, and then into screen
  // coordinates for the engine. The canvas centre (360, 640) becomes (0, 0). The press is held
  // over one frame, and three more run after the release so that its effect is in place when the
  // caller looks.
  void TapCanvas(Vec2 canvas) {
    Vec3 w{canvas.x - 360, 640 - canvas.y, 0};
    Vec2 s = engine.camera.WorldToScreen(w);
    engine.PointerDown(s);
    Frames(1);
    engine.PointerUp(s);
    Frames(3);
  }
  SimAds* ads;
};

TEST(DrawListAds, TheInterstitialCoversTheCanvasAndItsDrawnCloseControlCloses) {
  AdRig rig;
  EXPECT_TRUE(rig.DrawAds().Commands().empty());
  int ad = rig.ads->CreateInterstitial("house");
  rig.ads->LoadInterstitial(ad);
  // Loading is not immediate: the rig sets a latency of one frame, so some frames must pass before
  // the ad is shown.
  rig.Frames(3);
  rig.ads->ShowInterstitial(ad);
  ASSERT_EQ(rig.ads->CurrentCard().kind, SimAds::Card::kInterstitial);
  DrawList l = rig.DrawAds();
  ASSERT_FALSE(l.Commands().empty());
  EXPECT_EQ(l.Commands().front().box, (Box{0, 0, 720, 1280})) << "the card hides the game";
  EXPECT_GT(l.Commands().front().color.a, 0.9f);
  Box close = SimAds::CloseBox();
  EXPECT_GE(close.w, 48) << "a touch target of 48 or more";
  // A tap beside the control keeps the card; a tap on it closes it.
  rig.TapCanvas({360, 640});
  EXPECT_EQ(rig.ads->CurrentCard().kind, SimAds::Card::kInterstitial);
  rig.TapCanvas({close.x + close.w / 2, close.y + close.h / 2});
  EXPECT_EQ(rig.ads->CurrentCard().kind, SimAds::Card::kNone);
  EXPECT_TRUE(rig.DrawAds().Commands().empty());
}

TEST(DrawListAds, TheRewardedCardCountsDownBeforeItCanClose) {
  AdRig rig;
  rig.ads->LoadRewarded("video");
  rig.Frames(3);
  rig.ads->ShowRewarded();
  rig.Frames(1);
  ASSERT_EQ(rig.ads->CurrentCard().kind, SimAds::Card::kRewarded);
  EXPECT_NE(TextCmd(rig.DrawAds(), "Reward in 3 s"), nullptr);
  // If 60 frames make a second, 71 have run since the card was shown, or about 1.2 s. That leaves
  // about 1.8 s of the 3, which the card rounds up to 2.
  rig.Frames(70);
  EXPECT_NE(TextCmd(rig.DrawAds(), "Reward in 2 s"), nullptr) << "the countdown is visible as it runs";
  Box close = SimAds::CloseBox();
  rig.TapCanvas({close.x + close.w / 2, close.y + close.h / 2});
  EXPECT_EQ(rig.ads->CurrentCard().kind, SimAds::Card::kRewarded) << "no way out before the end";
  // The refused tap ran four frames itself, so this brings the total to 205, more than the 180
  // that 3 s take at 60 a second. The same tap on the same spot now closes the card.
  rig.Frames(130);
  EXPECT_EQ(TextCmd(rig.DrawAds(), "Reward in 1 s"), nullptr);
  rig.TapCanvas({close.x + close.w / 2, close.y + close.h / 2});
  EXPECT_EQ(rig.ads->CurrentCard().kind, SimAds::Card::kNone);
}

TEST(DrawListAds, AShownBannerLiesAlongTheFootOfTheCanvas) {
  AdRig rig;
  int banner = rig.ads->CreateBanner("strip");
  rig.ads->LoadBanner(banner);
  rig.ads->ShowBanner(banner);
  // The banner is asked to show right after the load call, with no frame between them. The frames
  // run only now, and both requests must have taken effect by their end.
  rig.Frames(3);
  ASSERT_TRUE(rig.ads->BannerShown());
  DrawList l = rig.DrawAds();
  ASSERT_FALSE(l.Commands().empty());
  const Box& strip = l.Commands().front().box;
  EXPECT_EQ(strip.w, 720);
  EXPECT_EQ(strip.y + strip.h, 1280);
  rig.ads->HideBanner(banner);
  rig.Frames(3);
  EXPECT_TRUE(rig.DrawAds().Commands().empty());
}

TEST(DrawListOverlays, ANoticeFadesWithItsAlpha) {
  // Built without any Content, since a notice needs only its text and alpha. At alpha 0 no command
  // at all is added, so the list is still empty when the second notice goes in.
  DrawList l;
  l.AddNotice("Copied", 0);
  EXPECT_TRUE(l.Commands().empty()) << "a faded-out notice is gone";
  l.AddNotice("Copied", 0.5f);
  ASSERT_NE(TextCmd(l, "Copied"), nullptr);
  EXPECT_FLOAT_EQ(TextCmd(l, "Copied")->color.a, 0.5f);
}

}  // namespace
}  // namespace ff::test
