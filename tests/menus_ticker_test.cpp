// The fact ticker: the real fact text on the menu, and small texts of the
// test's own where the edges of the text matter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "SimFixture.h"
#include "menus/TeleType.h"
#include "platform/engine/Content.h"

namespace ff {
namespace {

using nlohmann::json;

// Checks the ticker that shows one line of a text in a label, moves on every two seconds and keeps
// its index in the store under "facts". Indexes 0 to 52 form the cycle, and a new scene or start
// resumes from the stored index. The first tests run the real fact text through the simulated
// game; the later ones use TickerRig, which boots an engine on a one-object scene with a text made
// for the case.
std::vector<std::string> FactLines() {
  Content c = Content::Load(Content::DefaultRoot());
  const TextAsset* t = c.Text("texts/facts.txt");
  return t ? TeleType::SplitLines(t->text) : std::vector<std::string>{};
}

std::string Facts(test::Sim& sim) { return sim.Dump()["objects"]["facts"]["text"]; }

TEST(MenusTicker, TheFactTextHasTheLinesTheTickerCyclesThrough) {
  auto lines = FactLines();
  // ASSERT rather than EXPECT, because the loop below indexes 53 lines and must not run on a
  // shorter list.
  ASSERT_GE(lines.size(), 53u);
  for (size_t i = 0; i < 53; ++i) EXPECT_FALSE(lines[i].empty()) << "line " << i;
}

TEST(MenusTicker, EmptyStoreShowsLineZeroThenOneTwoSecondsLater) {
  auto lines = FactLines();
  test::Sim sim;
  sim.Run("frames 1");
  EXPECT_EQ(Facts(sim), lines[0]);
  sim.Run("seconds 1.9");
  EXPECT_EQ(Facts(sim), lines[0]);
  // One frame and 1.9 s fall short of the two-second step; 0.15 s more passes it.
  sim.Run("seconds 0.15");
  EXPECT_EQ(Facts(sim), lines[1]);
  EXPECT_EQ(sim.Dump()["store"]["facts"], 1);
}

TEST(MenusTicker, AfterTheLastLineItWrapsToTheFirst) {
  auto lines = FactLines();
  test::Sim sim;
  sim.Run("pref facts 52\nframes 1");
  EXPECT_EQ(Facts(sim), lines[52]);
  sim.Run("seconds 2");
  EXPECT_EQ(Facts(sim), lines[0]);
  EXPECT_EQ(sim.Dump()["store"]["facts"], 0);
}

TEST(MenusTicker, ANewStartResumesAtTheStoredLine) {
  auto lines = FactLines();
  test::Sim sim;
  sim.Run("pref facts 17\nframes 1");
  EXPECT_EQ(Facts(sim), lines[17]);
  // Leaving a board reloads the scene: the ticker goes on where it was.
  sim.Run("seconds 4");
  EXPECT_EQ(Facts(sim), lines[19]);
  sim.Run("call Randomgenerate.Backoff\nframes 2");
  EXPECT_EQ(Facts(sim), lines[19]);
}

TEST(MenusTicker, AStoredIndexPastTheCycleKeepsTheSceneText) {
  test::Sim sim;
  sim.Run("pref facts 60\nframes 1");
  std::string before = Facts(sim);
  EXPECT_FALSE(before.empty());
  // Matching no fact line shows that the label still holds the scene's own text.
  for (auto& l : FactLines()) EXPECT_NE(before, l);
  sim.Run("seconds 5");
  EXPECT_EQ(Facts(sim), before);
  EXPECT_EQ(sim.Dump()["store"]["facts"], 60);
}

// A scene with one label driven by a ticker on a text of the test's own.
struct TickerRig {
  TickerRig(const std::string& text, bool withLabel = true, bool withText = true)
      : files(Scene(withLabel, withText)) {
    files.Write("texts/t.txt", text);
  }
  static json Scene(bool withLabel, bool withText) {
    json fields = json::object();
    if (withText) fields["mfile"] = "texts/t.txt";
    json o = {{"name", "ticker"}, {"controllers", json::array({{{"class", "TeleType"}, {"fields", fields}}})}};
    if (withLabel) o["text"] = {{"text", "scene text"}};
    return json::array({o});
  }
  // A negative index leaves the store empty. The index is written before the engine boots so that
  // the ticker finds it at its start, and the one frame lets it show its line.
  void Boot(int stored) {
    content = std::make_unique<Content>(files.Load());
    if (stored >= 0) prefs.WriteInt("facts", stored);
    engine = std::make_unique<Engine>(*content, prefs, 1);
    engine->Boot(1);
    Frames(1);
  }
  void Frames(int n) {
    // Sixty frames make a second, so Frames(120) after Boot's single frame passes exactly one
    // step.
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  std::string Shown() {
    Object* o = engine->Current()->Find("ticker");
    return o->text ? o->text->text : "";
  }
  // The engine is built on the content and the store, so it is declared after them and destroyed
  // before them.
  test::TempContent files;
  std::unique_ptr<Content> content;
  PrefStore prefs;
  std::unique_ptr<Engine> engine;
};

// Numbered(2, false) gives "fact 0\nfact 1"; with finalFeed a line feed follows the last line too,
// which adds an empty entry when split.
std::string Numbered(int n, bool finalFeed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "fact " + std::to_string(i) + (i + 1 < n || finalFeed ? "\n" : "");
  return s;
}

TEST(MenusTicker, SplitsAtLineFeedsOnly) {
  EXPECT_EQ(TeleType::SplitLines("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));
  EXPECT_EQ(TeleType::SplitLines("one"), (std::vector<std::string>{"one"}));
  EXPECT_EQ(TeleType::SplitLines(""), (std::vector<std::string>{""}));
  EXPECT_EQ(TeleType::SplitLines(Numbered(53, true)).size(), 54u);
}

// The text splits into 54 entries with an empty one at index 53; wrapping after 52 keeps it off
// the label.
TEST(MenusTicker, TheEmptyEntryAfterAFinalLineFeedIsNeverShown) {
  TickerRig t(Numbered(53, true));
  t.Boot(52);
  EXPECT_EQ(t.Shown(), "fact 52");
  t.Frames(120);
  EXPECT_EQ(t.Shown(), "fact 0");
}

// Index 53 lies outside the normal cycle, so a wrap that fired only on leaving 52 would miss it.
TEST(MenusTicker, AStoredFiftyThreeShowsThatLineOnceThenWraps) {
  TickerRig t(Numbered(54, false));
  t.Boot(53);
  EXPECT_EQ(t.Shown(), "fact 53");
  t.Frames(120);
  EXPECT_EQ(t.Shown(), "fact 0");
  EXPECT_EQ(t.prefs.ReadInt("facts", -1), 0);
}

TEST(MenusTicker, AShortTextStopsAtItsLastLine) {
  TickerRig t(Numbered(3, false));
  t.Boot(1);
  EXPECT_EQ(t.Shown(), "fact 1");
  t.Frames(120);
  EXPECT_EQ(t.Shown(), "fact 2");
  // Ten seconds, or five steps, with no line left to move to: the label neither goes blank nor
  // wraps.
  t.Frames(600);
  EXPECT_EQ(t.Shown(), "fact 2");
}

TEST(MenusTicker, MissingTextOrLabelShowsNothing) {
  TickerRig noText("x\ny\n", true, false);
  noText.Boot(-1);
  noText.Frames(200);
  EXPECT_EQ(noText.Shown(), "scene text");
  // The -1 is the default handed to ReadInt, so getting it back after more than one step's time
  // means the ticker never stored an index.
  EXPECT_EQ(noText.prefs.ReadInt("facts", -1), -1);

  TickerRig noLabel("x\ny\n", false, true);
  noLabel.Boot(-1);
  noLabel.Frames(200);
  EXPECT_EQ(noLabel.prefs.ReadInt("facts", -1), -1);
}

}  // namespace
}  // namespace ff
