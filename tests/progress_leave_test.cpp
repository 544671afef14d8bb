#include <gtest/gtest.h>

#include "SimFixture.h"

namespace ff {
namespace {

using test::Sim;

// The drag of the option that carries photo `q`'s name onto that photo.
std::string RightDrag(Sim& sim, int q) {
  int slot = sim.RightSlot(q);
  EXPECT_NE(slot, 0) << "no option carries " << sim.PhotoName(q);
  return "drag btn " + std::to_string(slot) + " photo " + std::to_string(q);
}

// Leaving the board while a right drop's 25 coins are still counting keeps them.
TEST(ProgressLeave, CoinsStillCountingWhenTheBoardIsLeftAreKept) {
  Sim sim;
  sim.Run("pref koins 40\ncall GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nseconds 1");
  sim.Run(RightDrag(sim, 1));
  ASSERT_LT(sim.Inspect("Progressdata")["c"].get<int>(), 65);  // the count is still running
  sim.Run("call Randomgenerate.Backoff\nframes 2");
  EXPECT_EQ(sim.Prefs().ReadInt("koins", 0), 65);
  EXPECT_EQ(sim.Inspect("Progressdata")["c"], 65);
  sim.Run("frames 40");
  EXPECT_EQ(sim.Prefs().ReadInt("koins", 0), 65);
}

}  // namespace
}  // namespace ff
