// The splash: shown from the start of the application, the game scene 4 s later.
#include <gtest/gtest.h>

#include "SimFixture.h"

namespace ff {
namespace {

TEST(MenusSplash, GameSceneFollowsFourSecondsAfterStart) {
  SimDriver::Options o;
  o.firstScene = 0;  // the splash first, as a player starts
  test::Sim sim(o);
  sim.Run("frames 1");
  auto d = sim.Dump();
  EXPECT_EQ(d["scene"], 0);
  EXPECT_TRUE(d["objects"]["splash"]["shown"]);
  sim.Run("seconds 3.9");
  EXPECT_EQ(sim.Dump()["scene"], 0);
  EXPECT_GT(sim.Dump()["objects"]["splash bar"]["fill"].get<double>(), 0.9);
  sim.Run("seconds 0.2");
  d = sim.Dump();
  EXPECT_EQ(d["scene"], 1);
  EXPECT_TRUE(d["objects"]["menu"]["shown"]);
  EXPECT_TRUE(d["objects"]["m1"]["shown"]);
}

TEST(MenusSplash, InputNeitherShortensNorCancelsTheWait) {
  SimDriver::Options o;
  o.firstScene = 0;  // the splash first, as a player starts
  test::Sim sim(o);
  sim.Run("frames 1\ntap splash\nkey back\ntap splash title\nseconds 3.5");
  auto d = sim.Dump();
  EXPECT_EQ(d["scene"], 0);
  EXPECT_TRUE(d["system"].empty()) << d["system"];
  sim.Run("seconds 0.6");
  EXPECT_EQ(sim.Dump()["scene"], 1);
}

}  // namespace
}  // namespace ff
