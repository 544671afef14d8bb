// The phone buzzes briefly on a wrong drop and on a finished board, and keeps
// still while the effects are switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/SimFixture.h"

namespace ff::test {
namespace {

// Gives the vibration calls made since the last dump, so calling it and ignoring the result clears
// the list.
std::vector<std::string> Buzzes(Sim& sim) {
  std::vector<std::string> out;
  // The dump needs a name of its own: looping over a member of a temporary would leave the loop
  // reading freed memory.
  const nlohmann::json dump = sim.Dump();
  for (const auto& call : dump["system"])
    if (call.get<std::string>().rfind("vibrate", 0) == 0) out.push_back(call.get<std::string>());
  return out;
}

void Deal(Sim& sim) { sim.Run("call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 2"); }

TEST(Buzz, WrongDropAndFinishedBoardBuzzOnlyWithEffectsOn) {
  for (bool effects : {true, false}) {
    SCOPED_TRACE(effects ? "effects on" : "effects off");
    Sim sim;
    // The switch is stored before the first frame, so it is in place when the scene starts.
    sim.Run(std::string("pref sownd ") + (effects ? "1" : "0"));
    Deal(sim);
    Buzzes(sim);  // what starting up did
    int right = sim.RightSlot(1, 4);
    ASSERT_NE(right, 0);
    // Slot 1 is wrong unless it is the right one, in which case slot 2 is taken.
    int wrong = right == 1 ? 2 : 1;
    sim.Run("drag btn " + std::to_string(wrong) + " photo 1\nseconds 1");
    EXPECT_EQ(Buzzes(sim), effects ? std::vector<std::string>{"vibrate 60"} : std::vector<std::string>{})
        << "a wrong drop";
    for (int q = 1; q <= 4; ++q) {
      int slot = sim.RightSlot(q, 4);
      ASSERT_NE(slot, 0);
      sim.Run("drag btn " + std::to_string(slot) + " photo " + std::to_string(q) + "\nframes 10");
    }
    // The exact list comparison below fails on one extra buzz as well as on a missing one.
    sim.Run("seconds 1");
    EXPECT_EQ(Buzzes(sim), effects ? std::vector<std::string>{"vibrate 120"} : std::vector<std::string>{})
        << "a finished board, and no buzz for the right drops before it";
  }
}

}  // namespace
}  // namespace ff::test
