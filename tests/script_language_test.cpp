// The one script language of the headless driver and the desktop: the table
// of commands and the reader agree, cheating commands need the board's
// answers, and a line plays the same steps whichever executor runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "app/Script.h"

namespace ff {
namespace {

TEST(ScriptLanguage, EveryCommandOfTheTableIsReadAndNoOther) {
  test::Sim sim;
  sim.Run("frames 1");
  Engine& engine = sim.GetEngine();
  ScriptReader reader;
  reader.answers = BoardProbe::FindAnswer;
  reader.canShoot = true;
  for (const ScriptCommand& c : ScriptCommands()) {
    SCOPED_TRACE(c.name);
    std::vector<ScriptStep> steps;
    std::ostringstream out;
    std::string error;
    reader.Read(c.name, engine, steps, out, error);
    EXPECT_EQ(error.find("unknown command"), std::string::npos) << error;
    EXPECT_NE(ScriptUsage(c.testBuild).find(std::string("  ") + c.name), std::string::npos);
  }
  std::vector<ScriptStep> steps;
  std::ostringstream out;
  std::string error;
  EXPECT_FALSE(reader.Read("fly away", engine, steps, out, error));
  EXPECT_EQ(error, "unknown command 'fly'");
}

// Where the help of every command starts on its line.
constexpr size_t kHelpColumn = 26;

// Each row of the table is what the help prints for it, and its example
// line is read by the row itself, on a dealt board (where every command
// has something to act on), with no refusal.
TEST(ScriptLanguage, EveryRowIsItsHelpLineAndPlaysItsOwnExample) {
  auto lines = [](bool testBuild) {
    std::vector<std::string> all;
    std::istringstream help(ScriptUsage(testBuild));
    for (std::string l; std::getline(help, l);) all.push_back(l);
    return all;
  };
  const std::vector<std::string> tester = lines(true), player = lines(false);
  for (const ScriptCommand& c : ScriptCommands()) {
    SCOPED_TRACE(c.example);
    // "  name args", then what it does in its column: on the same line, or
    // on the next when the head is wider than the column.
    const std::string head = std::string("  ") + c.name + (*c.args ? std::string(" ") + c.args : "");
    auto printed = std::find_if(tester.begin(), tester.end(),
                                [&](const std::string& l) { return l == head || l.starts_with(head + " "); });
    ASSERT_NE(printed, tester.end());
    const bool under = *printed == head;
    ASSERT_TRUE(!under || printed + 1 != tester.end());
    const std::string& said = under ? printed[1] : *printed;
    EXPECT_EQ(said.find_first_not_of(' ', under ? 0 : head.size()), kHelpColumn) << said;
    EXPECT_EQ(said.substr(kHelpColumn), c.help);
    EXPECT_EQ(std::find(player.begin(), player.end(), *printed) != player.end(), !c.testBuild);

    std::istringstream words(c.example);
    std::string first;
    words >> first;
    ASSERT_EQ(first, c.name) << "an example plays its own command";
    test::Sim sim;
    sim.Run("frames 1\ncall GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 60");
    ScriptReader reader;
    reader.answers = BoardProbe::FindAnswer;
    reader.canShoot = true;
    ASSERT_EQ(reader.Find(c.name), &c);
    std::vector<ScriptStep> steps;
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(reader.Read(c.example, sim.GetEngine(), steps, out, error)) << error;
    EXPECT_EQ(ScriptReader::BeforeBoot(c.example), c.beforeBoot);
  }
}

// The guide (docs/sim.md) tells every command of the table in its own
// words, in a table of its own: it names each one, and none the table lacks.
TEST(ScriptLanguage, TheGuideListsEveryCommandAndNoOther) {
  std::ifstream guide(std::string(FF_SOURCE_DIR) + "/docs/sim.md");
  ASSERT_TRUE(guide) << "docs/sim.md";
  std::set<std::string> told;
  bool inTable = false;
  for (std::string l; std::getline(guide, l);) {
    if (l == "| command | does |") inTable = true;
    else if (inTable && !l.starts_with("|")) break;
    if (!inTable || !l.starts_with("| `")) continue;
    // The first cell's forms: "`ad close` (or `closead`)" names two.
    const std::string cell = l.substr(2, l.find(" |", 2) - 2);
    for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', cell.find('`', at + 1) + 1)) {
      std::istringstream form(cell.substr(at + 1, cell.find('`', at + 1) - at - 1));
      std::string name;
      form >> name;
      told.insert(name);
    }
  }
  std::set<std::string> table;
  for (const ScriptCommand& c : ScriptCommands()) table.insert(c.name);
  EXPECT_FALSE(told.empty()) << "no command table in docs/sim.md";
  for (const std::string& name : table) EXPECT_TRUE(told.count(name)) << "docs/sim.md does not tell " << name;
  for (const std::string& name : told) EXPECT_TRUE(table.count(name)) << "docs/sim.md tells " << name << ", which is no command";
}

// A command this build does not have is refused, and the executor's line
// names the commands nearest to it, or where they are all listed.
TEST(ScriptLanguage, AnUnknownCommandNamesTheNearestOrTheHelp) {
  struct Row {
    const char* line;
    bool testBuild;
    const char* says;
  } rows[] = {
      {"tapp 0,0", false, "the nearest commands: tap"},
      {"frame 10", false, "the nearest commands: frames"},
      {"dumb", false, "the nearest commands: dump"},
      {"kye tab", false, "the nearest commands: key"},
      {"answr 1", true, "the nearest commands: answer"},
      {"answr 1", false, "fourfaces-sim --help lists the commands"},
      {"answer 1", false, "fourfaces-sim --help lists the commands"},
      {"fly away", true, "fourfaces-sim --help lists the commands"},
      {"waits build", false, "the nearest commands: wait"},
      {"pak export a b", false, "the nearest commands: pack"},
      {"dys 2", true, "the nearest commands: days"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    SimDriver::Options o;
    o.answers = r.testBuild ? BoardProbe::FindAnswer : nullptr;
    SimDriver driver(o);
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(driver.Command(r.line, out, error));
    std::istringstream words(r.line);
    std::string cmd;
    words >> cmd;
    EXPECT_EQ(error, "unknown command '" + cmd + "'\n" + r.says);
  }
  // A known command's refusal is its own, with nothing suggested.
  test::Sim sim;
  std::ostringstream out;
  std::string error;
  EXPECT_FALSE(sim.Driver().Command("tap", out, error));
  EXPECT_EQ(error, "tap needs an object name or x,y");
}

TEST(ScriptLanguage, AnswersExistOnlyWhereTheBoardIsKnown) {
  test::Sim sim;
  sim.Run("frames 1\ncall GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 60");
  Engine& engine = sim.GetEngine();
  ScriptReader player;  // the game a player runs
  std::vector<ScriptStep> steps;
  std::ostringstream out;
  std::string error;
  EXPECT_FALSE(player.Read("answer 1", engine, steps, out, error));
  EXPECT_EQ(error, "unknown command 'answer'");
  EXPECT_EQ(ScriptUsage(false).find("answer"), std::string::npos);
  EXPECT_TRUE(steps.empty());

  ScriptReader tester;
  tester.answers = BoardProbe::FindAnswer;
  ASSERT_TRUE(tester.Read("answer 2", engine, steps, out, error)) << error;
  // A finger's drag: down on the right option, moves, up over the photo.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.front().kind, ScriptStep::kDown);
  EXPECT_EQ(steps.back().kind, ScriptStep::kUp);
  BoardProbe board(*engine.Current());
  int slot = board.RightSlot(2, 4);
  ASSERT_NE(slot, 0);
  Vec2 down = engine.camera.WorldToScreen(board.Option(slot)->WorldPosition());
  Vec2 up = engine.camera.WorldToScreen(board.Photo(2)->WorldPosition());
  EXPECT_NEAR(steps.front().screen.x, down.x, 0.01);
  EXPECT_NEAR(steps.front().screen.y, down.y, 0.01);
  EXPECT_NEAR(steps.back().screen.x, up.x, 0.01);
  EXPECT_NEAR(steps.back().screen.y, up.y, 0.01);
}

TEST(ScriptLanguage, TheHeadlessDriverPlaysAnswersAndPressesAsTheDesktopDoes) {
  test::Sim sim;
  sim.Run("frames 10\npress show:m2\nframes 10\npress GameMenu.Sizedeclare(121)\nframes 10\n"
          "press Randomgenerate.Setno(1)\nframes 30");
  ASSERT_TRUE(sim.Find("game")->Shown());
  int before = sim.Prefs().ReadInt("m1", 1);
  sim.Run("answer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 4");
  EXPECT_EQ(sim.Prefs().ReadInt("m1", 0), before + 1);
  std::string error;
  std::ostringstream out;
  EXPECT_FALSE(sim.Driver().Command("shot x.png", out, error));
  EXPECT_NE(error.find("draws no frames"), std::string::npos) << error;
}


// A wait is one step however long, and a wait no run could sit through is
// refused with a line instead of reserving memory for every frame of it.
// A pinch and the wheel are read as one zoom step about their place; what
// cannot be a zoom is refused with the form it needs.
TEST(ScriptLanguage, PinchesAndWheelsAreOneZoomAboutTheirPlace) {
  test::Sim sim;
  sim.Run("frames 1");
  Engine& engine = sim.GetEngine();
  const Vec2 centre = engine.camera.WorldToScreen({0, 0, 0}), spot = engine.camera.WorldToScreen({10, -20, 0});
  struct Row {
    const char* line;
    float factor;       // 0 when refused
    Vec2 at;
    const char* error;  // part of the refusal
  } rows[] = {
      {"pinch 10,-20 2", 2, spot, ""},
      {"pinch 10,-20 0.5", 0.5f, spot, ""},
      {"wheel 10,-20 2", 1.5625f, spot, ""},
      {"wheel 0,0 -1", 0.8f, centre, ""},
      {"key plus", 1.25f, {}, ""},
      {"key minus", 0.8f, {}, ""},
      {"pinch 10,-20", 0, {}, "pinch needs a place and a factor"},
      {"pinch 10,-20 0", 0, {}, "from 0.05 to 20"},
      {"pinch 10,-20 nan", 0, {}, "pinch needs"},
      {"pinch 10,-20 2x", 0, {}, "pinch needs"},
      {"wheel 10,-20 1.5", 0, {}, "whole number of notches"},
      {"wheel 10,-20 0", 0, {}, "whole number of notches"},
      {"wheel no such thing 2", 0, {}, "unknown object 'no such thing'"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    ScriptReader reader;
    std::vector<ScriptStep> steps;
    std::ostringstream out;
    std::string error;
    bool read = reader.Read(r.line, engine, steps, out, error);
    EXPECT_EQ(read, r.factor > 0) << error;
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
    if (!read) continue;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0].factor, r.factor, 1e-4f);
    EXPECT_EQ(steps[0].kind, std::string(r.line).rfind("key", 0) == 0 ? ScriptStep::kZoomKey : ScriptStep::kZoom);
    if (steps[0].kind == ScriptStep::kZoom) {
      EXPECT_NEAR(steps[0].screen.x, r.at.x, 1e-3f);
      EXPECT_NEAR(steps[0].screen.y, r.at.y, 1e-3f);
    }
  }
}

TEST(ScriptLanguage, WaitsAreBoundedAndReserveNothingPerFrame) {
  test::Sim sim;
  sim.Run("frames 1");
  Engine& engine = sim.GetEngine();
  struct Row {
    const char* line;
    double dt;
    int frames;         // the one step's frames when read, 0 for no step
    const char* error;  // what a refusal says, "" when the line is read
  } rows[] = {
      {"frames 10", 1.0 / 60, 10, ""},
      {"frames 0", 1.0 / 60, 0, ""},
      {"seconds 2", 0.5, 4, ""},
      {"frames 10000000", 1.0 / 60, 10000000, ""},
      {"frames 4000000000", 1.0 / 60, 0, "at most 10000000 frames a line, not 4000000000"},
      {"seconds 1e12", 1.0 / 60, 0, "at most 10000000 frames a line, not 60000000000000 (1e12 s at 0.0166667 s a frame)"},
      {"seconds 3", 1e-12, 0, "not 3000000000000 (3 s at 1e-12 s a frame)"},
      {"frames -1", 1.0 / 60, 0, "frames needs a positive number"},
      {"seconds inf", 1.0 / 60, 0, "seconds needs a positive number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    ScriptReader reader;
    reader.dt = r.dt;
    std::vector<ScriptStep> steps;
    std::ostringstream out;
    std::string error;
    bool read = reader.Read(r.line, engine, steps, out, error);
    EXPECT_EQ(read, *r.error == 0) << error;
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
    ASSERT_EQ(steps.size(), r.frames ? 1u : 0u);
    if (r.frames) EXPECT_EQ(steps[0].frames, r.frames);
  }
  // The driver lets exactly the frames pass that the line asks for.
  long before = engine.FrameCount();
  sim.Run("frames 500");
  EXPECT_EQ(engine.FrameCount() - before, 500);
}

}  // namespace
}  // namespace ff
