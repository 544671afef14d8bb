// A name in hand shows where it is going: the photo under a dragged name
// glows (only that one, only while dragging), and a name chosen for
// tap-to-place wears a ring at full strength instead of fading.
#include <gtest/gtest.h>

#include <string>

#include "board/Boardcues.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "tests/SimFixture.h"

namespace ff::test {
namespace {

Vec2 ScreenOf(Sim& sim, const std::string& name) {
  Rect r = sim.Find(name)->WorldRect();
  return sim.GetEngine().camera.WorldToScreen({r.cx, r.cy, 0});
}

int Glowing(Sim& sim) {
  int shown = 0, which = 0;
  for (int q = 1; q <= 4; ++q)
    if (sim.Find("glow " + std::to_string(q))->Shown()) ++shown, which = q;
  return shown > 1 ? -1 : which;
}

TEST(BoardCues, ThePhotoUnderADraggedNameGlows) {
  Sim sim;
  sim.Run("call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 30");
  Engine& e = sim.GetEngine();
  e.PointerDown(ScreenOf(sim, "btn 1"));
  sim.Frames(1);
  EXPECT_EQ(Glowing(sim), 0) << "pressed, not yet over a photo";
  for (int q : {2, 3, 1}) {
    Vec2 to = ScreenOf(sim, "photo " + std::to_string(q));
    e.PointerMove(to);
    sim.Frames(1);
    EXPECT_EQ(Glowing(sim), q) << "over photo " << q;
    EXPECT_EQ(sim.Get<Boardcues>()->Target(), q);
  }
  // The held option fades as it always has, but its name is drawn readable.
  EXPECT_LT(sim.Find("btn 1")->GroupAlpha(), 0.5f);
  DrawList list;
  list.AddScene(*sim.GetEngine().Current());
  const std::string name = sim.LabelText(1);
  bool drawn = false;
  for (const DrawCmd& d : list.Commands())
    if (d.kind == DrawCmd::kText && d.text == name) {
      drawn = true;
      EXPECT_GE(d.color.a, 0.85f) << "the held name is too faint to read";
    }
  EXPECT_TRUE(drawn) << "the held name is drawn";
  Vec2 tray = ScreenOf(sim, "btn 4");
  tray.y += 60;
  e.PointerMove(tray);
  sim.Frames(1);
  EXPECT_EQ(Glowing(sim), 0) << "back over the tray";
  e.PointerMove(ScreenOf(sim, "photo 4"));
  sim.Frames(1);
  e.PointerUp(ScreenOf(sim, "photo 4"));
  sim.Frames(1);
  EXPECT_EQ(Glowing(sim), 0) << "let go: nothing glows";
}

TEST(BoardCues, AChosenNameLooksChosenNotFaded) {
  Sim sim;
  sim.Run("call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 30");
  Object* ring = sim.Find("chosen ring");
  ASSERT_FALSE(ring->Shown());
  sim.Run("tap btn 3\nframes 1");
  ASSERT_TRUE(ring->Shown());
  Object* btn = sim.Find("btn 3");
  EXPECT_FLOAT_EQ(btn->GroupAlpha(), 1) << "a faded name reads as disabled";
  EXPECT_EQ(ring->WorldPosition(), btn->WorldPosition()) << "the ring sits around the chosen name";
  EXPECT_GT(ring->WorldRect().w, btn->WorldRect().w);
  sim.Run("tap btn 2\nframes 1");
  EXPECT_EQ(ring->WorldPosition(), sim.Find("btn 2")->WorldPosition()) << "another choice moves it";
  sim.Run("tap btn 2\nframes 1");
  EXPECT_FALSE(ring->Shown()) << "a second tap puts the name back";
}

}  // namespace
}  // namespace ff::test
