// Tips: the table, and the draw that keeps the line.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "menus/Instruct.h"
#include "platform/engine/Random.h"

namespace ff {
namespace {

using nlohmann::json;

TEST(MenusTips, TableOfTips) {
  const char* table[] = {
      "You get a random level each time you play",
      "You get a random level each time you play",
      "The levels will never end",
      "You lose 20 Coins if you are wrong",
      nullptr,
      "You win 100 Coins when you go to next level ",
      "Share the game with your friends and Help us... ",
      "Share the game with your friends and Help us... ",
      "Watch a video to earn free coins and hints",
  };
  for (int draw = 1; draw <= 9; ++draw) {
    SCOPED_TRACE(draw);
    const char* want = table[draw - 1];
    const char* got = Instruct::TipFor(draw);
    if (!want) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, want);
    }
  }
}

TEST(MenusTips, EachPressDrawsOneTipAndFiveKeepsTheLine) {
  // Nothing else in this scene draws random numbers, so a twin of the
  // engine's source predicts each press's draw.
  json scene = json::array({{{"name", "tip"},
                             {"text", {{"text", "first line"}}},
                             {"controllers", json::array({{{"class", "Instruct"}, {"fields", {{"instruction", "tip"}}}}})}}});
  test::EngineRig rig(scene);
  rig.Frames(1);
  Random twin(7);  // EngineRig seeds the engine with 7
  auto* instruct = rig.engine.Current()->Find<Instruct>();
  std::string& line = rig.Find("tip")->text->text;
  int fives = 0;
  for (int i = 0; i < 200; ++i) {
    std::string before = line;
    int draw = twin.Range(1, 10);
    instruct->INstructing();
    if (draw == 5) {
      ++fives;
      EXPECT_EQ(line, before);
    } else {
      EXPECT_EQ(line, Instruct::TipFor(draw));
    }
  }
  EXPECT_GT(fives, 0);
}

}  // namespace
}  // namespace ff
