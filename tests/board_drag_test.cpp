// Dragging options, the quarter and return zones, and placing by taps, played
// through the real game scene with a finger's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Dragone.h"
#include "platform/engine/DrawList.h"

namespace ff {
namespace {

using nlohmann::json;

constexpr Vec3 kHome[6] = {{-142, -298, 0}, {161, -298, 0}, {-143, -417, 0}, {161, -417, 0}, {-143, -538, 0}, {161, -538, 0}};
constexpr Vec2 kQuarter[4] = {{-180, 268}, {180, 268}, {-180, -20}, {180, -20}};

struct Finger : test::BoardPlay {
  explicit Finger(uint64_t seed = 1) : BoardPlay(seed, false) {}
  void Play(int code, int tier) {
    BoardPlay::Play(code, tier);
    Dump();
  }
  // One input event, then one frame.
  void Down(Vec2 w, bool touch = false) {
    Engine& e = sim.GetEngine();
    e.PointerDown(e.camera.WorldToScreen({w.x, w.y, 0}), touch);
    sim.Frames(1);
  }
  void Move(Vec2 w) { Send(&Engine::PointerMove, w); }
  void Up(Vec2 w) { Send(&Engine::PointerUp, w); }
  void Send(void (Engine::*f)(Vec2), Vec2 w) {
    Engine& e = sim.GetEngine();
    (e.*f)(e.camera.WorldToScreen({w.x, w.y, 0}));
    sim.Frames(1);
  }
  void Tap(Vec2 w) { sim.Run("tap " + std::to_string(w.x) + "," + std::to_string(w.y)); }
  void TapOption(int slot) { sim.Run("tap btn " + std::to_string(slot)); }

  Vec2 HomeOf(int slot) { return {kHome[slot - 1].x, kHome[slot - 1].y}; }
  CanvasGroup& Group(int slot) { return *Btn(slot).canvasGroup; }
  Color Bg(int slot) { return Btn(slot).image->color; }
  int Field(const char* cls, const char* f) { return sim.Inspect(cls)[f]; }
  json Dump() { return sim.Dump(); }
  static bool Has(const json& list, const std::string& s) {
    for (const auto& e : list)
      if (e == s) return true;
    return false;
  }
};

TEST(BoardDrag, PickUpFollowAndRelease) {
  Finger f;
  f.Play(121, 3);
  f.Down(f.HomeOf(2));
  EXPECT_TRUE(Finger::Has(f.Dump()["sounds"], "dragsound"));
  EXPECT_EQ(f.Btn(2).localPosition, kHome[1]) << "a press alone moves nothing";
  EXPECT_EQ(f.Field("Dropone", "opt"), 0);

  f.Move({-100, -200});
  EXPECT_FLOAT_EQ(f.Group(2).alpha, 0.3f);
  for (int s = 1; s <= 6; ++s) EXPECT_FALSE(f.Group(s).blocksRaycasts) << "slot " << s << " still catches the pointer";
  EXPECT_EQ(f.Field("Dropone", "opt"), 2);
  EXPECT_EQ(f.Field("Droptwo", "ovalue"), 2);
  EXPECT_EQ(f.Field("Dropthree", "ovalue"), 2);
  EXPECT_EQ(f.Field("Dropfour", "ovalue"), 2) << "the bottom strip is not told";
  EXPECT_EQ(InspectFields(*f.Btn(2).Get<Dragone>())["bvalue"], 2);
  EXPECT_EQ(f.Btn(2).WorldPosition(), (Vec3{-100, -200, 0})) << "the option sits on the pointer";

  // The zones report the quarter under the option; leaving one means none.
  f.Move(kQuarter[0]);
  EXPECT_EQ(f.Field("Dropone", "nopanel"), 1);
  f.Move({0, 268});
  EXPECT_EQ(f.Field("Dropone", "nopanel"), 10);
  f.Move(kQuarter[1]);
  EXPECT_EQ(f.Field("Dropone", "nopanel"), 2);
  f.Move(kQuarter[3]);
  EXPECT_EQ(f.Field("Dropone", "nopanel"), 4);

  f.Move({0, -200});
  f.Up({0, -200});
  EXPECT_EQ(f.Btn(2).localPosition, kHome[1]);
  EXPECT_FLOAT_EQ(f.Group(2).alpha, 1);
  for (int s = 1; s <= 6; ++s) EXPECT_TRUE(f.Group(s).blocksRaycasts) << "slot " << s;
}

// The name in hand is drawn above everything else of the scene, its button
// and label together, marked as lifted (a backend may move it on a layer of
// its own); once let go it is drawn in its place again.
TEST(BoardDrag, TheNameInHandIsDrawnAboveTheSceneAndLifted) {
  Finger f;
  f.Play(121, 3);
  const std::string name = f.Label(1);
  auto draw = [&f] {
    DrawList l;
    l.AddScene(*f.sim.GetEngine().Current());
    return l;
  };
  auto lifted = [](const DrawList& l) {
    std::vector<const DrawCmd*> out;
    for (const DrawCmd& c : l.Commands())
      if (c.lifted) out.push_back(&c);
    return out;
  };
  auto labelled = [&name](const DrawCmd* c) { return c->kind == DrawCmd::kText && c->text == name; };
  EXPECT_TRUE(lifted(draw()).empty()) << "nothing is in hand";

  // Over the names of the row below it, then over a photo.
  for (Vec2 at : {Vec2{-143, -417}, kQuarter[1]}) {
    f.Hold(1, at);
    DrawList l = draw();
    auto up = lifted(l);
    ASSERT_GE(up.size(), 2u) << "the button and its label";
    const auto& cmds = l.Commands();
    EXPECT_EQ(up.front(), &cmds[cmds.size() - up.size()]) << "the lifted records close the list";
    EXPECT_TRUE(std::any_of(up.begin(), up.end(), labelled)) << "the label goes with its button";
    EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(), [&](const DrawCmd& c) { return labelled(&c); }), 1);
    Box b = DrawList::ToCanvas(f.Btn(1).WorldRect());
    EXPECT_EQ(up.front()->box, b) << "its button, where the finger holds it";
    f.Up(at);
    f.sim.Frames(30);
  }
  EXPECT_TRUE(lifted(draw()).empty()) << "let go, it is drawn in its place";
}

// A release anywhere off the board is a neutral return, the bottom strip
// under the banner included: every return zone is told the option in hand.
struct ReturnCase {
  const char* what;
  int slot;
  Vec2 at;
  Vec3 homePos;
  const char* log = nullptr;  // the zone's diagnostic line, if it writes one
};

class BoardReturn : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(BoardReturn, SendsTheOptionHomeWithNoCost) {
  const ReturnCase rc = GetParam();
  Finger f(2);
  f.Play(240, 3);
  f.DragTo(rc.slot, rc.at);
  json d = f.Dump();
  EXPECT_TRUE(Finger::Has(d["sounds"], "noterror"));
  EXPECT_FALSE(Finger::Has(d["sounds"], "error"));
  EXPECT_EQ(f.Btn(rc.slot).localPosition, rc.homePos);
  if (rc.log) EXPECT_TRUE(Finger::Has(d["log"], rc.log)) << d["log"];
  f.sim.Frames(40);
  EXPECT_EQ(f.Bg(rc.slot), Color::White());
  EXPECT_EQ(f.Field("Progressdata", "c"), 0);
  EXPECT_FLOAT_EQ(f.sim.Find("heart bar")->image->fill, 1);
  EXPECT_EQ(f.Field("Dropone", "nxt"), 0);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardReturn,
                         ::testing::Values(ReturnCase{"tray_below_board", 3, {0, -200}, kHome[2]},
                                           ReturnCase{"tray_between_columns", 6, {9, -480}, kHome[5]},
                                           ReturnCase{"strip_above_board", 4, {0, 500}, kHome[3]},
                                           ReturnCase{"strip_slot_one_one_unit_left", 1, {-300, 440}, {-143, -298, 0}},
                                           ReturnCase{"over_the_bulb", 2, {304, 600}, kHome[1]},
                                           ReturnCase{"over_the_back_button", 5, {-312, 600}, kHome[4]},
                                           ReturnCase{"bottom_strip", 4, {0, -620}, kHome[3], "hello drop 3 is working 4"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(BoardReturnZones, TheBottomStripSendsHomeOnceToldTheSlot) {
  Finger f;
  f.Play(121, 2);
  f.sim.Run("call Dropfour.Ovalues(5)");
  f.DragTo(5, {100, -625});
  EXPECT_EQ(f.Btn(5).localPosition, kHome[4]);
  EXPECT_TRUE(Finger::Has(f.Dump()["log"], "hello drop 3 is working 5"));
}

// A return zone keeps the colour: a wrong option fetched back early stays red
// until its own 0.6 s are up.
TEST(BoardReturnZones, AReturnKeepsTheColour) {
  Finger f(3);
  f.Play(121, 1);
  int slot = f.Wrong(1);
  f.DragTo(slot, kQuarter[0]);
  f.DragTo(slot, {0, -200});
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
  EXPECT_EQ(f.Bg(slot), Color::Red());
  f.sim.Frames(26);
  EXPECT_EQ(f.Bg(slot), Color::White());
}

// ---- releases where no drop zone is, and cancelled touches ------------------

// The option stays wholly on the canvas while the finger is off it.
void ExpectOnCanvas(Object& o, const Camera& camera) {
  Rect r = o.WorldRect();
  EXPECT_LE(std::fabs(r.cx) + r.w / 2, Camera::kCanvasW / 2 + 0.01f) << "the option left the canvas at x " << r.cx;
  EXPECT_LE(std::fabs(r.cy) + r.h / 2, camera.CanvasH() / 2 + 0.01f) << "the option left the canvas at y " << r.cy;
}

struct OffCase {
  const char* what;
  Vec2 screen;  // in a 1440 x 1280 window: the canvas spans x 360..1080
};

class BoardOffCanvas : public ::testing::TestWithParam<OffCase> {};

// Let go in the letterbox bars or outside the window, a name goes home free
// and the board can still be finished.
TEST_P(BoardOffCanvas, AReleaseThereSendsTheNameHomeFree) {
  const OffCase oc = GetParam();
  Finger f(11);
  f.sim.GetEngine().camera.screenW = 1440;
  f.Play(121, 1);
  int slot = f.Right(1);
  f.Dump();
  f.HoldAtScreen(slot, oc.screen);
  ExpectOnCanvas(f.Btn(slot), f.sim.GetEngine().camera);
  f.sim.GetEngine().PointerUp(oc.screen);
  f.sim.Frames(1);
  json d = f.Dump();
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]) << "the name stayed where the finger let go";
  EXPECT_TRUE(Finger::Has(d["sounds"], "noterror"));
  EXPECT_FALSE(Finger::Has(d["sounds"], "error"));
  f.sim.Frames(40);
  EXPECT_EQ(f.Bg(slot), Color::White());
  EXPECT_EQ(f.Field("Progressdata", "c"), 0);
  EXPECT_FLOAT_EQ(f.sim.Find("heart bar")->image->fill, 1);
  for (int q = 1; q <= 4; ++q) f.DragTo(f.Right(q), kQuarter[q - 1]);
  EXPECT_TRUE(f.sim.PlacedIn(slot, 1));
  EXPECT_EQ(f.Field("Dropone", "ov"), 2) << "the board cannot be finished";
}

INSTANTIATE_TEST_SUITE_P(Board, BoardOffCanvas,
                         ::testing::Values(OffCase{"left_bar", {100, 640}}, OffCase{"right_bar", {1400, 200}},
                                           OffCase{"below_the_window", {720, 1500}},
                                           OffCase{"above_and_left_of_the_window", {-300, -400}}),
                         [](const auto& info) { return std::string(info.param.what); });

// The driver's own drags, to canvas points off the canvas and so outside its
// window: the names come home free.
TEST(BoardOffCanvas, TheDriversDragsOutOfTheWindowComeHome) {
  Finger f(17);
  f.Play(240, 2);
  f.sim.Run("drag btn 1 -700,0\ndrag btn 2 0,-900\ndrag btn 5 500,700\nframes 40");
  json d = f.Dump();
  for (int s : {1, 2, 5}) EXPECT_EQ(f.Btn(s).localPosition, kHome[s - 1]) << "slot " << s;
  EXPECT_FALSE(Finger::Has(d["sounds"], "error"));
  EXPECT_EQ(f.Field("Progressdata", "c"), 0);
  EXPECT_FLOAT_EQ(f.sim.Find("heart bar")->image->fill, 1);
}

struct CancelCase {
  const char* what;
  bool right;  // the name in hand is the right one for the photo it is over
  Vec2 at;
};

class BoardCancel : public ::testing::TestWithParam<CancelCase> {};

// A touch the platform takes away is no drop: the name goes home, nothing is
// judged, charged or paid, and a release that comes late changes nothing.
TEST_P(BoardCancel, SendsTheNameHomeAndJudgesNothing) {
  const CancelCase cc = GetParam();
  Finger f(12);
  f.Play(119, 2);
  int slot = cc.right ? f.Right(2) : f.Wrong(2);
  f.Dump();
  f.Hold(slot, cc.at);
  f.sim.GetEngine().PointerCancel();
  f.sim.Frames(1);
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
  EXPECT_FLOAT_EQ(f.Group(slot).alpha, 1);
  for (int s = 1; s <= 6; ++s) EXPECT_TRUE(f.Group(s).blocksRaycasts) << "slot " << s;
  f.Up(cc.at);
  f.sim.Frames(40);
  json d = f.Dump();
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
  EXPECT_EQ(f.Bg(slot), Color::White());
  EXPECT_FALSE(Finger::Has(d["sounds"], "error"));
  EXPECT_FALSE(Finger::Has(d["sounds"], "dropsound"));
  EXPECT_EQ(f.Field("Progressdata", "c"), 0);
  EXPECT_FLOAT_EQ(f.sim.Find("heart bar")->image->fill, 1);
  EXPECT_EQ(f.Field("Dropone", "nxt"), 0);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardCancel,
                         ::testing::Values(CancelCase{"right_name_on_its_photo", true, kQuarter[1]},
                                           CancelCase{"wrong_name_on_a_photo", false, kQuarter[1]},
                                           CancelCase{"between_photos", false, {0, 268}},
                                           CancelCase{"over_the_tray", true, {0, -200}}),
                         [](const auto& info) { return std::string(info.param.what); });

// A board of five names, four of them placed: the fifth stays free across
// the next deal. Returns its slot; `dealAt` is the frame of the next deal.
struct Finished {
  explicit Finished(uint64_t seed) : f(seed) {
    f.Play(121, 2);
    for (int q = 1; q <= 4; ++q) f.DragTo(f.Right(q), kQuarter[q - 1]);
    for (int s = 1; s <= 5; ++s)
      if (f.Btn(s).localPosition == kHome[s - 1]) free = s;
  }
  // Plays frame by frame until the photos change.
  long FindDeal() {
    std::string before = f.Photo(1) + f.Photo(2);
    for (int i = 0; i < 400 && f.Photo(1) + f.Photo(2) == before; ++i) f.sim.Frames(1);
    return f.sim.GetEngine().FrameCount();
  }
  void FramesTo(long frame) { f.sim.Frames(static_cast<int>(frame - f.sim.GetEngine().FrameCount())); }
  Finger f;
  int free = 0;
};

// Four right names and the next board's hundred coins, nothing taken.
constexpr int kBoardCoins = 4 * 25 + 100;

// A name chosen by a tap in the 3 s before the next board and tapped onto a
// photo in the deal's own frame or after it is never judged on the new board.
TEST(BoardDealCancels, ATappedNameIsLetGo) {
  long deal = Finished(15).FindDeal();
  for (long click : {deal, deal + 1, deal + 2}) {
    SCOPED_TRACE("tap on the photo lands " + std::to_string(click - deal) + " frames after the deal");
    Finished b(15);
    ASSERT_NE(b.free, 0);
    b.FramesTo(deal - 30);
    b.f.TapOption(b.free);
    b.FramesTo(click - 2);
    b.f.Tap(kQuarter[0]);  // press, then the click in frame `click`
    ASSERT_EQ(b.f.sim.GetEngine().FrameCount(), click);
    b.f.sim.Frames(150);
    EXPECT_EQ(b.f.Btn(b.free).localPosition, kHome[b.free - 1]);
    EXPECT_EQ(b.f.Bg(b.free), Color::White()) << "the old choice was judged on the new board";
    EXPECT_FLOAT_EQ(b.f.Group(b.free).alpha, 1);
    EXPECT_EQ(b.f.Field("Dropone", "nxt"), 0);
    EXPECT_EQ(b.f.Field("Progressdata", "c"), kBoardCoins);
  }
}

// A name held across the deal goes home free; the finger's later moves and
// release do nothing.
TEST(BoardDealCancels, ANameInHandGoesHomeFree) {
  Finished b(16);
  ASSERT_NE(b.free, 0);
  b.f.Hold(b.free, kQuarter[0]);
  b.FindDeal();
  EXPECT_EQ(b.f.Btn(b.free).localPosition, kHome[b.free - 1]);
  EXPECT_FLOAT_EQ(b.f.Group(b.free).alpha, 1);
  for (int s = 1; s <= 6; ++s) EXPECT_TRUE(b.f.Group(s).blocksRaycasts) << "slot " << s;
  b.f.Move({kQuarter[0].x + 10, kQuarter[0].y});
  b.f.Up({kQuarter[0].x + 10, kQuarter[0].y});
  b.f.sim.Frames(150);
  json d = b.f.Dump();
  EXPECT_EQ(b.f.Btn(b.free).localPosition, kHome[b.free - 1]);
  EXPECT_EQ(b.f.Bg(b.free), Color::White());
  EXPECT_FALSE(Finger::Has(d["sounds"], "error"));
  EXPECT_EQ(b.f.Field("Dropone", "nxt"), 0);
  EXPECT_EQ(b.f.Field("Progressdata", "c"), kBoardCoins);
}

// ---- placing by taps -------------------------------------------------------

TEST(BoardTap, ARightOptionTappedOntoItsPhotoIsPlaced) {
  Finger f(4);
  f.Play(119, 2);
  int slot = f.Right(4);
  f.TapOption(slot);
  EXPECT_TRUE(f.sim.Find("chosen ring")->Shown()) << "the picked option does not show it";
  EXPECT_FLOAT_EQ(f.Group(slot).alpha, 1) << "a picked option looks chosen, not faded";
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
  f.Tap(kQuarter[3]);
  EXPECT_TRUE(f.sim.PlacedIn(slot, 4));
  EXPECT_EQ(f.Bg(slot), Color::Green());
  EXPECT_FLOAT_EQ(f.Group(slot).alpha, 1);
  EXPECT_TRUE(f.sim.Find("tick 4")->Shown());
  EXPECT_EQ(f.Field("Dropone", "nxt"), 1);
  EXPECT_TRUE(Finger::Has(f.Dump()["sounds"], "dropsound"));
}

struct TapWrongCase {
  const char* what;
  bool onPhoto;
  Vec2 at;
};

class BoardTapWrong : public ::testing::TestWithParam<TapWrongCase> {};

TEST_P(BoardTapWrong, IsJudgedAsADropThere) {
  const TapWrongCase tc = GetParam();
  Finger f(5);
  f.Play(121, 1);
  int slot = tc.onPhoto ? f.Wrong(1) : f.Right(1);
  f.TapOption(slot);
  f.Dump();
  f.Tap(tc.at);
  EXPECT_EQ(f.Bg(slot), Color::Red());
  EXPECT_EQ(f.Btn(slot).WorldPosition(), (Vec3{tc.at.x, tc.at.y, 0}));
  EXPECT_EQ(Finger::Has(f.Dump()["sounds"], "error"), tc.onPhoto);
  f.sim.Frames(17);
  EXPECT_EQ(f.Btn(slot).WorldPosition(), (Vec3{tc.at.x, tc.at.y, 0}));
  f.sim.Frames(1);
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
  f.sim.Frames(30);
  EXPECT_EQ(f.Bg(slot), Color::White());
  EXPECT_EQ(f.Field("Progressdata", "c"), -20);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardTapWrong,
                         ::testing::Values(TapWrongCase{"wrong_name", true, {-150, 250}},
                                           TapWrongCase{"wrong_name_in_the_gap", true, {-4, 268}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(BoardTap, ASecondTapOnTheSameOptionCancels) {
  Finger f(6);
  f.Play(121, 1);
  int slot = f.Right(2);
  f.TapOption(slot);
  f.TapOption(slot);
  EXPECT_FLOAT_EQ(f.Group(slot).alpha, 1);
  f.Tap(kQuarter[1]);
  f.sim.Frames(40);
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
  EXPECT_EQ(f.Bg(slot), Color::White());
  EXPECT_EQ(f.Field("Dropone", "nxt"), 0);
  EXPECT_EQ(f.Field("Progressdata", "c"), 0);
}

TEST(BoardTap, TheLastPickedOptionIsTheOneJudged) {
  Finger f(7);
  f.Play(121, 1);
  int right = f.Right(3), other = f.Wrong(3);
  f.TapOption(other);
  f.TapOption(right);
  EXPECT_FLOAT_EQ(f.Group(other).alpha, 1);
  f.Tap(kQuarter[2]);
  EXPECT_TRUE(f.sim.PlacedIn(right, 3));
  EXPECT_EQ(f.Btn(other).localPosition, kHome[other - 1]);
  EXPECT_EQ(f.Bg(other), Color::White());
}

// A wrong name chosen by a tap while it still lies red where it was judged
// goes home at its 0.3 s all the same, and stays the chosen one.
TEST(BoardTap, AWrongNameTappedBeforeItsReturnStillGoesHome) {
  Finger f(9);
  f.Play(121, 1);
  int slot = f.Wrong(1);
  f.TapOption(slot);
  f.Tap({0, 268});  // between the photos
  ASSERT_EQ(f.Bg(slot), Color::Red());
  f.Tap({0, 268});  // the red name lies there: the tap chooses it again
  f.sim.Frames(40);
  EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]) << "the name was stranded on the board";
  EXPECT_TRUE(f.sim.Find("chosen ring")->Shown()) << "the name home again is no longer the chosen one";
  EXPECT_EQ(f.sim.Find("chosen ring")->WorldPosition(), f.Btn(slot).WorldPosition());
  f.Tap(kQuarter[0]);
  EXPECT_EQ(f.Bg(slot), Color::Red()) << "the chosen name was not judged";
}

// Dragging takes over from a pending tap: the tapped option is let go.
TEST(BoardTap, ADragDropsThePendingPick) {
  Finger f(8);
  f.Play(121, 1);
  int tapped = f.Right(1), dragged = f.Right(2);
  f.TapOption(tapped);
  f.DragTo(dragged, kQuarter[1]);
  EXPECT_FLOAT_EQ(f.Group(tapped).alpha, 1);
  f.Tap(kQuarter[0]);
  EXPECT_EQ(f.Btn(tapped).localPosition, kHome[tapped - 1]);
  EXPECT_EQ(f.Field("Dropone", "nxt"), 1);
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// A name chosen by a tap is let go by a tap on empty space beside the names,
// above the board or at the foot of the screen; a tap on a photo still
// places it.
TEST(BoardTap, ATapOnEmptySpaceLetsTheChosenNameGo) {
  const Vec2 empty[] = {{0, -620}, {-300, -470}, {0, 480}};
  for (Vec2 at : empty) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    Finger f(4);
    f.Play(121, 1);
    int slot = f.Right(1);
    f.TapOption(slot);
    ASSERT_TRUE(f.sim.Find("chosen ring")->Shown());
    f.Tap(at);
    f.sim.Frames(2);
    EXPECT_FALSE(f.sim.Find("chosen ring")->Shown()) << "the name stays chosen";
    EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
    f.Tap(kQuarter[0]);
    f.sim.Frames(2);
    EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]) << "a photo tapped after letting go placed the name";
    EXPECT_EQ(f.Field("Progressdata", "c"), 0);
  }
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// A finger carries the name above itself, its lower edge clear of the
// fingertip, and lets it go where the player sees it: let go with the finger
// below a photo and the name on it, the name is placed there. A mouse along
// the same path holds the name on its pointer, over the tray, and it goes
// home free.
TEST(BoardTouch, AFingerCarriesTheNameAboveItAndDropsItWhereItIsSeen) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "finger" : "mouse");
    Finger f(8);
    f.Play(121, 1);
    f.sim.Frames(120);
    int slot = f.Right(3);
    Rect photo = f.sim.Find("zone 3")->WorldRect();
    Vec3 from = f.Btn(slot).WorldPosition();
    Vec2 to{photo.cx, photo.cy - photo.h / 2 - 30};  // below the photo, over the tray
    f.Down({from.x, from.y}, touch);
    for (int i = 1; i <= 10; ++i) {
      float u = i / 10.0f;
      Vec2 at{from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u};
      f.Move(at);
      if (touch && i > 1) {
        Rect name = f.Btn(slot).WorldRect();
        EXPECT_GE(name.cy - name.h / 2, at.y + 30) << "the finger covers the name at step " << i;
        EXPECT_NEAR(name.cx, at.x, 0.5f);
      }
    }
    f.Up(to);
    f.sim.Frames(40);
    if (touch) {
      EXPECT_EQ(f.Bg(slot), Color::Green()) << "not placed where it was seen";
      EXPECT_TRUE(f.sim.PlacedIn(slot, 3));
      EXPECT_EQ(f.Field("Progressdata", "c"), 25);
    } else {
      EXPECT_EQ(f.Btn(slot).localPosition, kHome[slot - 1]);
      EXPECT_EQ(f.Field("Progressdata", "c"), 0);
    }
  }
}

}  // namespace
}  // namespace ff
