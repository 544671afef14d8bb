/*
 * Checks which scenes and picture packs are refused, with what message, and what the accepted ones
 * yield. The faulty ones come from two tables: a case is written to a temporary folder and loaded,
 * and the ContentError it raises must contain the words given in the table. A scene's fault may
 * appear only when the engine boots or the scene is checked, while a pack's fault must stop
 * Content::Load itself. The remaining tests count the steps of a scene check, look into the pools
 * of sound packs and start the shipped content. Where an engine is used, its content and
 * preferences are created before it, because it is built on both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "PackFixture.h"
#include "platform/engine/SceneLoader.h"

namespace ff {
namespace {

using nlohmann::json;
using test::TempContent;

struct BadScene {
  const char* what;
  const char* objects;   // the game scene's object list
  const char* message;   // part of the one-line message
};

class SceneLoadErrors : public ::testing::TestWithParam<BadScene> {};

// Loading the files happens outside the try block, so the fault has to surface in Boot. An error
// thrown while the files are read would fail the test.
TEST_P(SceneLoadErrors, StopTheLoadNamingFileObjectAndProblem) {
  const BadScene c = GetParam();
  TempContent files(json::parse(c.objects));
  Content content = files.Load();
  PrefStore prefs;
  Engine engine(content, prefs);
  try {
    engine.Boot(1);
    // FAIL() records the failure and returns from the test, so a scene that loads by mistake does
    // not reach the checks in the handler.
    FAIL() << c.what << ": loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("scenes/game.json"), std::string::npos) << m;
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
  }
}

// The start checks a scene a root object at a time: the same fault stops it,
// with the same message, as the check of the whole scene at once.
TEST_P(SceneLoadErrors, TheCheckInStepsStopsAtTheSameFault) {
  const BadScene c = GetParam();
  TempContent files(json::parse(c.objects));
  Content content = files.Load();
  PrefStore prefs;
  // Both checks use this one engine in turn, so the first, broken off by its exception, must leave
  // nothing behind that changes what the second one reports.
  Engine engine(content, prefs);
  std::string whole;
  try {
    CheckScene(engine, content, 1);
  } catch (const ContentError& e) {
    whole = e.what();
  }
  // If the whole check lets the scene pass, the string is still empty and this stops the test, so
  // the stepwise check always has a real message to be compared with.
  ASSERT_NE(whole.find(c.message), std::string::npos) << whole;
  try {
    SceneCheck check(engine, content, 1);
    while (check.Step()) {
    }
    FAIL() << c.what << ": passed in steps";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.what(), whole);
  }
}

// Each scene is meant to reach one particular check. The cases for an unknown operation and for
// arguments therefore include the controller they name; without it the load would stop at the
// missing controller. The raw strings use the delimiter J because a text such as
// "GameMenu.Sizedeclare(x)" holds a bracket followed by a quote, which would end a plain raw
// string.
INSTANTIATE_TEST_SUITE_P(
    Loader, SceneLoadErrors,
    ::testing::Values(
        BadScene{"unknown class", R"J([{"name": "a", "controllers": [{"class": "Nope"}]}])J",
                 "object 'a': unknown controller class \"Nope\""},
        BadScene{"duplicate name", R"J([{"name": "a"}, {"name": "b", "children": [{"name": "a"}]}])J",
                 "object 'a': the name is used twice"},
        BadScene{"unknown property", R"J([{"name": "a", "colour": 1}])J", "unknown property \"colour\""},
        BadScene{"unknown operation", R"J([{"name": "a", "button": {"onClick": ["Bscale.Nothing"]}},
                   {"name": "s", "controllers": [{"class": "Bscale"}]}])J",
                 "Bscale has no operation Nothing"},
        BadScene{"missing controller", R"J([{"name": "a", "button": {"onClick": ["Dropone.Backing"]}}])J",
                 "the scene has no Dropone"},
        BadScene{"missing argument", R"J([{"name": "a", "button": {"onClick": ["GameMenu.Sizedeclare"]}},
                   {"name": "m", "controllers": [{"class": "GameMenu"}]}])J",
                 "Sizedeclare takes an integer"},
        BadScene{"bad argument", R"J([{"name": "a", "button": {"onClick": ["GameMenu.Sizedeclare(x)"]}},
                   {"name": "m", "controllers": [{"class": "GameMenu"}]}])J",
                 "the argument must be an integer"},
        BadScene{"unknown reference", R"J([{"name": "m", "controllers": [{"class": "GameMenu", "fields": {"c1": "ghost"}}]}])J",
                 "GameMenu field 'c1' no object named 'ghost'"},
        BadScene{"unknown field", R"J([{"name": "m", "controllers": [{"class": "GameMenu", "fields": {"zz": 1}}]}])J",
                 "field 'zz' is not a field of GameMenu"},
        BadScene{"wrong component", R"J([{"name": "t"}, {"name": "m", "controllers": [{"class": "Bscale", "fields": {"bscale": ["t","t","t","t","t"]}}]}])J",
                 "needs 6 object names, has 5"},
        BadScene{"show of nothing", R"J([{"name": "a", "button": {"onClick": ["show:ghost"]}}])J",
                 "no object named 'ghost'"},
        BadScene{"wrong type", R"J([{"name": "m", "controllers": [{"class": "GameMenu", "fields": {"size": "big"}}]}])J",
                 "has the wrong type"},
        BadScene{"colour with a non-hex digit", R"J([{"name": "a", "image": {"color": "#ff00p0"}}])J", "bad colour"},
        BadScene{"text for a number", R"J([{"name": "a", "pos": ["left", 2]}])J", "object 'a': a vector holds \"left\", not a number"},
        BadScene{"text for a size", R"J([{"name": "a", "text": {"size": "big"}}])J", "object 'a': \"size\" must be a number from 1 to 400, not \"big\""}));

// The pack is described by a function rather than by JSON text, because a case needs picture files
// on disk as well as a manifest.
struct BadPack {
  const char* what;
  std::function<void(test::TestPack&)> write;
  const char* message;
};

class PackErrors : public ::testing::TestWithParam<BadPack> {};

TEST_P(PackErrors, StopTheStartWithOneClearMessage) {
  const BadPack& c = GetParam();
  test::TestPack p;
  c.write(p);
  // The scene list is empty, so the scene cannot be the source of the error.
  TempContent files(json::array());
  try {
    Content::Load(files.Root(), p.Dir());
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("manifest.json"), std::string::npos) << m;
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
  }
}

// The minimum of 6 counts both folders of a split pack together: 3 and 2 make 5 and are refused.
// When a pack has both a broken picture and a repeated name, the picture is the fault reported.
INSTANTIATE_TEST_SUITE_P(
    Content, PackErrors,
    ::testing::Values(
        BadPack{"five split", [](test::TestPack& p) { p.Split(3, 2); }, "has 5 pictures; a pack needs at least 6"},
        BadPack{"five unsplit", [](test::TestPack& p) { p.Unsplit(5); }, "has 5 pictures; a pack needs at least 6"},
        BadPack{"duplicate", [](test::TestPack& p) { p.Split(121, 119, "male 7"); }, "two pictures are named \"male 7\""},
        BadPack{"broken picture", [](test::TestPack& p) { p.Split(121, 119, "", true); }, "female/3.png is not a PNG or JPEG picture"},
        // The list's own fault comes later than the picture's.
        BadPack{"broken picture before a duplicate", [](test::TestPack& p) { p.Split(121, 119, "female 9", true); },
                "female/3.png is not a PNG or JPEG picture"},
        BadPack{"both shapes",
                [](test::TestPack& p) {
                  // The lists have enough entries, six in each filled one, so the size check
                  // cannot hide the fault meant here: "everyone" next to "male" and "female".
                  p.Raw({{"format", "fourfaces-pack"}, {"version", 1}, {"male", p.Entries("male", 6)},
                         {"female", json::array()}, {"everyone", p.Entries("everyone", 6)}});
                },
                "a pack is split or not"},
        BadPack{"no list", [](test::TestPack& p) { p.Raw({{"format", "fourfaces-pack"}, {"version", 1}}); },
                "no \"everyone\" list"},
        BadPack{"half split",
                [](test::TestPack& p) { p.Raw({{"format", "fourfaces-pack"}, {"version", 1}, {"male", p.Entries("male", 8)}}); },
                "no \"female\" list"},
        BadPack{"title not a text",
                [](test::TestPack& p) {
                  p.Raw({{"format", "fourfaces-pack"}, {"version", 1}, {"title", 7}, {"everyone", p.Entries("everyone", 8)}});
                },
                "\"title\" must be a text"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in the name of a case, so the
      // spaces of the label are replaced. The labels must stay unique after that.
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The pools are the pack's whole folders, whatever their sizes: "both" holds
// every picture, men first.
TEST(Content, PoolsHoldEveryPictureOfTheirFolder) {
  struct Case {
    int male, female;
  };
  // The pair 3 and 3 is the smallest pack allowed, and 0 and 25 leaves one folder empty. An empty
  // folder still gives a pool of size 0, whereas an unknown pool name gives null.
  for (Case c : {Case{121, 119}, Case{1300, 1100}, Case{3, 3}, Case{0, 25}}) {
    test::TestPack p;
    p.Split(c.male, c.female);
    TempContent files(json::array());
    Content content = Content::Load(files.Root(), p.Dir());
    ASSERT_EQ(content.Pool("male")->size(), static_cast<size_t>(c.male));
    ASSERT_EQ(content.Pool("female")->size(), static_cast<size_t>(c.female));
    const auto& both = *content.Pool("both");
    ASSERT_EQ(both.size(), static_cast<size_t>(c.male + c.female));
    if (c.male) EXPECT_EQ(both.front()->name, "male 0");
    // The number of men is also the index of the first woman: with 121 and 119, both[121] is
    // "female 0" and the last entry is "female 118". With no men that index is 0, which is why the
    // check of "male 0" is skipped.
    EXPECT_EQ(both[static_cast<size_t>(c.male)]->name, "female 0");
    EXPECT_EQ(both.back()->name, "female " + std::to_string(c.female - 1));
    EXPECT_EQ(content.Pool("lions"), nullptr);
    EXPECT_EQ(content.PackTitle(), "");
  }
}

TEST(Content, AnUnsplitPackIsOnlyEveryoneAndKeepsItsNameAndTitle) {
  test::TestPack p;
  p.Unsplit(25, "Class 4B");
  TempContent files(json::array());
  Content c = Content::Load(files.Root(), p.Dir());
  // The two pools exist but are empty, so code that asks for them in an unsplit pack gets a list
  // and not null.
  EXPECT_TRUE(c.Pool("male")->empty());
  EXPECT_TRUE(c.Pool("female")->empty());
  ASSERT_EQ(c.Pool("both")->size(), 25u);
  EXPECT_EQ((*c.Pool("both"))[24]->name, "everyone 24");
  EXPECT_EQ(c.PackName(), "class");
  EXPECT_EQ(c.PackTitle(), "Class 4B");
}

// Each root object is built in a step of its own, so a fault in the third
// root stops the third step, not an earlier one; a sound scene passes after
// one more step, for its controllers.
TEST(SceneCheck, TakesARootObjectAStepThenOneForTheControllers) {
  struct Case {
    const char* objects;
    int stepsPassed;  // before the end, or before the step that throws
    const char* fault;
  };
  // Children do not count as steps: the first scene has three roots, and the controllers make it
  // 4. In the last scene both roots pass before the unknown class is found, so that fault belongs
  // to the controllers' step and not to the root that names it.
  const Case cases[] = {
      {R"J([{"name": "a", "children": [{"name": "b"}]}, {"name": "c"}, {"name": "d"}])J", 4, nullptr},
      {R"J([{"name": "a"}, {"name": "c"}, {"name": "d", "children": [{"name": "a"}]}])J", 2, "the name is used twice"},
      {R"J([{"name": "a"}, {"name": "m", "controllers": [{"class": "Nope"}]}])J", 2, "unknown controller class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    TempContent files(json::parse(c.objects));
    Content content = files.Load();
    PrefStore prefs;
    Engine engine(content, prefs);
    SceneCheck check(engine, content, 1, false);
    int passed = 0;
    try {
      while (check.Step()) ++passed;
      // The step that returns false has done its work too, but the loop did not count it. In the
      // first scene the loop counts 3, and this makes 4.
      ++passed;
      EXPECT_EQ(c.fault, nullptr) << "passed";
      EXPECT_FALSE(check.Step()) << "a step after the end";
    } catch (const ContentError& e) {
      ASSERT_NE(c.fault, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
    EXPECT_EQ(passed, c.stepsPassed);
  }
}

TEST(Content, TheShippedContentLoadsAndItsGameSceneBuilds) {
  Content c = Content::Load(Content::DefaultRoot());
  PrefStore prefs;
  Engine e(c, prefs);
  EXPECT_NO_THROW(e.Boot(1));
  // One frame is run as well, because booting builds the scene but does not show that it can run.
  EXPECT_NO_THROW(e.Frame(1.0 / 60));
  std::set<std::string> names;
  // The insert reports false for a name already in the set, so two pictures of the same name fail
  // here, even when they are in different folders.
  for (const Sprite* s : *c.Pool("both")) EXPECT_TRUE(names.insert(s->name).second) << s->name;
}

}  // namespace
}  // namespace ff
