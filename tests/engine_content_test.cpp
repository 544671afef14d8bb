#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "platform/SceneLoader.h"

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

TEST_P(SceneLoadErrors, StopTheLoadNamingFileObjectAndProblem) {
  const BadScene c = GetParam();
  TempContent files(json::parse(c.objects));
  Content content = files.Load();
  PrefStore prefs;
  Engine engine(content, prefs);
  try {
    engine.Boot(1);
    FAIL() << c.what << ": loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("scenes/game.json"), std::string::npos) << m;
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
  }
}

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

// A pack folder written by the test: `male` and `female` names, image files
// made from a real picture of the sample cast unless told otherwise.
struct Pack {
  std::string dir;
  Pack() {
    char t[] = "/tmp/ffpack-XXXXXX";
    dir = mkdtemp(t);
  }
  ~Pack() { std::filesystem::remove_all(dir); }
  void Write(int male, int female, const std::string& duplicate = "", bool brokenImage = false) {
    std::string sample = std::string(FF_SOURCE_DIR) + "/content/pools/" +
                         json::parse(std::ifstream(std::string(FF_SOURCE_DIR) + "/content/pools/manifest.json"))["male"][0]["image"].get<std::string>();
    json m = {{"format", "fourfaces-pack"}, {"version", 1}, {"male", json::array()}, {"female", json::array()}};
    auto add = [&](const char* pool, int n) {
      for (int i = 0; i < n; ++i) {
        std::string file = std::string(pool) + std::to_string(i) + ".png";
        if (brokenImage && i == 3 && std::string(pool) == "female") {
          std::ofstream(dir + "/" + file) << "not a picture";
        } else {
          std::filesystem::copy_file(sample, dir + "/" + file, std::filesystem::copy_options::overwrite_existing);
        }
        std::string name = std::string(pool) + " " + std::to_string(i);
        if (!duplicate.empty() && i == 5) name = duplicate;
        m[pool].push_back({{"name", name}, {"image", file}});
      }
    };
    add("male", male);
    add("female", female);
    std::ofstream(dir + "/manifest.json") << m.dump();
  }
};

struct BadPack {
  int male, female;
  const char* duplicate;
  bool broken;
  const char* message;
};

class PackErrors : public ::testing::TestWithParam<BadPack> {};

TEST_P(PackErrors, StopTheStartWithOneClearMessage) {
  const BadPack c = GetParam();
  Pack p;
  p.Write(c.male, c.female, c.duplicate, c.broken);
  TempContent files(json::array());
  try {
    Content::Load(files.Root(), p.dir);
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("manifest.json"), std::string::npos) << m;
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Content, PackErrors,
                         ::testing::Values(BadPack{120, 119, "", false, "male pool has 120 pictures; category 121 needs 121"},
                                           BadPack{121, 118, "", false, "female pool has 118 pictures; category 119 needs 119"},
                                           BadPack{121, 119, "male 7", false, "two pictures are named \"male 7\""},
                                           BadPack{121, 119, "", true, "female3.png is not a PNG or JPEG picture"}));

TEST(Content, AGoodPackGivesThreePoolsWithBothInOrder) {
  Pack p;
  p.Write(121, 119);
  TempContent files(json::array());
  Content c = Content::Load(files.Root(), p.dir);
  ASSERT_EQ(c.Pool("male")->size(), 121u);
  ASSERT_EQ(c.Pool("female")->size(), 119u);
  ASSERT_EQ(c.Pool("both")->size(), 240u);
  EXPECT_EQ((*c.Pool("both"))[121]->name, "female 0");
  EXPECT_EQ(c.Pool("lions"), nullptr);
}

TEST(Content, TheShippedContentLoadsAndItsGameSceneBuilds) {
  Content c = Content::Load(Content::DefaultRoot());
  PrefStore prefs;
  Engine e(c, prefs);
  EXPECT_NO_THROW(e.Boot(1));
  EXPECT_NO_THROW(e.Frame(1.0 / 60));
  std::set<std::string> names;
  for (const Sprite* s : *c.Pool("both")) EXPECT_TRUE(names.insert(s->name).second) << s->name;
}

}  // namespace
}  // namespace ff
