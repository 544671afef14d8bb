// The music and effects switches as drawn: off looks different from on in
// more than colour (a player who cannot tell blue from grey still sees it).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "tests/SimFixture.h"

namespace ff::test {
namespace {

// What is drawn over the switch, colours left out: pictures and words.
std::multiset<std::string> Shapes(Sim& sim, const char* name) {
  DrawList list;
  list.AddScene(*sim.GetEngine().Current());
  Box at = DrawList::ToCanvas(sim.Find(name)->WorldRect(), list.CanvasHeight());
  std::multiset<std::string> out;
  for (const DrawCmd& d : list.Commands()) {
    float cx = d.box.x + d.box.w * 0.5f, cy = d.box.y + d.box.h * 0.5f;
    if (cx < at.x || cx > at.x + at.w || cy < at.y || cy > at.y + at.h) continue;
    if (d.kind == DrawCmd::kImage && d.file) out.insert("picture " + *d.file);
    if (d.kind == DrawCmd::kText) out.insert("text " + d.text);
  }
  return out;
}

TEST(SwitchLook, OffShowsMoreThanAColourChange) {
  struct Case {
    const char* button;
    const char* key;
  } cases[] = {{"music icon", "moosic"}, {"sound icon", "sownd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Sim sim;
    sim.Run("frames 5\ntap options btn\nseconds 1");
    auto on = Shapes(sim, c.button);
    ASSERT_FALSE(on.empty()) << "the switch draws nothing";
    sim.Run(std::string("tap ") + c.button + "\nframes 2");
    ASSERT_EQ(sim.Prefs().ReadInt(c.key, 1), 0) << "the tap turned it off";
    auto off = Shapes(sim, c.button);
    EXPECT_NE(on, off) << "on and off differ only in colour";
    sim.Run(std::string("tap ") + c.button + "\nframes 2");
    EXPECT_EQ(Shapes(sim, c.button), on) << "back on, it looks on again";
    // Started with the switch stored off, the game draws the off look at once.
    Sim stored;
    stored.Prefs().WriteInt(c.key, 0);
    stored.Run("frames 5\ntap options btn\nseconds 1");
    EXPECT_EQ(Shapes(stored, c.button), off);
  }
}

}  // namespace
}  // namespace ff::test
