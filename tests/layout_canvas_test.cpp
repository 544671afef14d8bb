// The canvas on screens of every shape: a long phone gets a taller canvas
// that the game fills edge to edge, with its top bar at the top and its
// banner slot at the foot; the board's header reads as words.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "tests/SimFixture.h"

namespace ff::test {
namespace {

bool Within(const Object* inner, const Object* outer) {
  for (const Object* o = inner; o; o = o->Parent())
    if (o == outer) return true;
  return false;
}

// A taller screen gets a taller canvas: the top bar stays at the top edge, the
// banner slot at the foot, and the backdrop covers everything between.
TEST(AdaptiveCanvas, TallPhonesAreFilledWithoutBars) {
  struct Case {
    Vec2 screen;
    float canvasH;
  } cases[] = {{{720, 1280}, 1280}, {{390, 844}, 720.0f * 844 / 390}, {{1080, 2520}, 1680},
               {{1536, 2048}, 1280},  // a tablet: the design height with side margins
               {{1080, 2800}, 1680}};  // taller than 21:9: the tallest layout, thin bars
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.screen.x) + "x" + std::to_string(k.screen.y));
    Sim sim;
    Engine& engine = sim.GetEngine();
    engine.camera.screenW = k.screen.x;
    engine.camera.screenH = k.screen.y;
    sim.Run("frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 30");
    const float h = engine.camera.CanvasH();
    EXPECT_NEAR(h, k.canvasH, 0.5f);
    Box game = DrawList::ToCanvas(sim.Find("game")->WorldRect(), h);
    EXPECT_NEAR(game.y, 0, 0.5f) << "the board screen covers the canvas";
    EXPECT_NEAR(game.h, h, 0.5f);
    Box bar = DrawList::ToCanvas(sim.Find("top bar")->WorldRect(), h);
    EXPECT_NEAR(bar.y, 0, 0.5f) << "the top bar sits at the top edge";
    Box slot = DrawList::ToCanvas(sim.Find("banner")->WorldRect(), h);
    EXPECT_NEAR(slot.y + slot.h, h, 0.5f) << "the banner slot sits at the foot";
    // A tap on a name still reaches it where it is drawn.
    Rect b1 = sim.Find("btn 1")->WorldRect();
    auto hits = engine.HitsAt({b1.cx, b1.cy, 0});
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(Within(hits.front(), sim.Find("btn 1")));
    Vec2 s = engine.camera.WorldToScreen({b1.cx, b1.cy, 0});
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.y, k.screen.y);
    Vec3 back = engine.camera.ScreenToWorld(s);
    EXPECT_NEAR(back.y, b1.cy, 0.01f);
  }
}

// The header's caption and number read as two words.
TEST(BoardHeader, LevelCaptionAndNumberAreApart) {
  Sim sim;
  sim.Run("frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 30");
  Object* caption = sim.Find("level caption");
  Object* number = sim.Find("level");
  ASSERT_TRUE(caption && number && caption->text && number->text);
  ASSERT_EQ(caption->text->align, 1) << "the caption ends at its box's right edge";
  ASSERT_EQ(number->text->align, -1) << "the number starts at its box's left edge";
  float captionEnd = caption->WorldRect().cx + caption->WorldRect().w * 0.5f;
  float numberStart = number->WorldRect().cx - number->WorldRect().w * 0.5f;
  // A space of the caption's font is about a quarter of its size.
  EXPECT_GE(numberStart - captionEnd, caption->text->size * 0.25f);
  EXPECT_LT(numberStart - captionEnd, caption->text->size) << "and still one header";
}

}  // namespace
}  // namespace ff::test
