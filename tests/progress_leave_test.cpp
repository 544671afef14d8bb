#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "SimFixture.h"
#include "platform/io/FileSink.h"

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

// A run that ends before its first frame (a driver that only dumps, a bound
// call and nothing else, a board left on the very last frame) stores nothing
// but what it derived from the stored wallet: the zero a fresh wallet starts
// with never reaches the file.
TEST(ProgressLeave, ARunEndingBeforeItsFirstFrameKeepsTheStoredWallet) {
  struct Case {
    const char* name;
    const char* script;
    int koins;
    int hints;
  };
  const Case cases[] = {
      {"dump only", "dump", 12345, 7},
      {"inspect only", "inspect Progressdata", 12345, 7},
      {"coins granted", "call Progressdata.Addcoins(1)", 12445, 7},
      {"coins spent", "call Progressdata.Keypass", 7345, 7},
      {"hint granted", "call Progressdata.Addhints(2)", 12345, 8},
      {"right drop still to count", "call Progressdata.Coinschange(0)", 12370, 7},
      {"board left on the last frame",
       "call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nseconds 1\ncall Randomgenerate.Backoff\nframes 1",
       12345, 7},
  };
  char tmpl[] = "/tmp/ffwallet-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, path = dir + "/prefs.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    {
      PrefStore seed(std::make_unique<FileSink>(path));
      seed.WriteInt("koins", 12345);
      seed.WriteInt("hint", 7);
    }
    {
      SimDriver::Options o;
      o.prefs = path;
      Sim sim(o);
      sim.Run(c.script);
    }
    PrefStore after(std::make_unique<FileSink>(path));
    EXPECT_EQ(after.ReadInt("koins", -1), c.koins);
    EXPECT_EQ(after.ReadInt("hint", -1), c.hints);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ff
