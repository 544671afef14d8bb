// Outside pages and sharing: only the addresses and texts of
// content/config/links.json leave the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "EngineFixture.h"
#include "SimFixture.h"
#include "menus/Firstmenu.h"
#include "menus/Links.h"
#include "menus/ShareAndRate.h"
#include "platform/engine/Content.h"
#include "platform/headless/RecordingSystem.h"

namespace ff {
namespace {

using nlohmann::json;

// Reads the configuration afresh on each call and returns a copy, so the expected addresses and
// texts below follow links.json instead of being repeated in the tests.
json Links() { return Content::Load(Content::DefaultRoot()).Config()["links"]; }

TEST(MenusLinks, EachPageOpensItsConfiguredAddress) {
  json links = Links();
  // `op` is the method called on Firstmenu and `key` its entry in links.json; the two are seldom
  // alike, as with Moreon, which must open "store".
  struct Case {
    const char* op;
    const char* key;
  } cases[] = {{"Moreon", "store"},   {"Facebook", "social"}, {"Twitter", "messages"},    {"Internet", "website"},
               {"Youtube", "videos"}, {"Privacypolicy", "privacy"}, {"Rating", "rate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Stops here on a missing entry, since reading it as a string further down would throw instead
    // of failing with a message.
    ASSERT_TRUE(links.contains(c.key));
    // A new sim for each case keeps the recorded calls of one page out of the next one's count.
    test::Sim sim;
    sim.Run(std::string("frames 1\ncall Firstmenu.") + c.op);
    auto sys = sim.Dump()["system"];
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0], "open " + links[c.key].get<std::string>());
  }
}

TEST(MenusLinks, TheSevenAddressesAreDistinctWebAddresses) {
  json links = Links();
  std::set<std::string> seen;
  for (const char* k : {"store", "social", "messages", "website", "videos", "privacy", "rate"}) {
    // A missing entry reads as "", which then fails the prefix check under its own key.
    std::string url = links.value(k, "");
    // rfind with position 0 can match at the very start only, so this is a "starts with" test.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << k;
    seen.insert(url);
  }
  // The set drops duplicates: if two keys shared one address, the size would be 6.
  EXPECT_EQ(seen.size(), 7u);
}

// Rate opens the place to rate the game, never the privacy policy.
TEST(MenusLinks, RateOpensAPageOfItsOwn) {
  test::Sim sim;
  sim.Run("frames 1\ntap rate btn\ncall Firstmenu.Privacypolicy");
  auto sys = sim.Dump()["system"];
  ASSERT_EQ(sys.size(), 2u);
  EXPECT_EQ(sys[0], "open " + Links()["rate"].get<std::string>());
  EXPECT_NE(sys[0], sys[1]);
}

// The real menu on a links file that names only some pages: a control whose
// page has no address is not shown, the others are, and without a place to
// rate the game nobody is asked to.
TEST(MenusLinks, AControlWithoutAnAddressIsHidden) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // copy.
  auto dir = std::filesystem::temp_directory_path() / ("ff-links-" + std::to_string(::getpid()));
  // A folder left by an earlier run must go first, because the copy below fails on files that
  // already exist.
  std::filesystem::remove_all(dir);
  std::filesystem::copy(Content::DefaultRoot(), dir, std::filesystem::copy_options::recursive);
  {
    // The inner block closes the stream, so the whole file is on disk before the sim loads it.
    std::ofstream out(dir / "config" / "links.json");
    out << R"J({"store": "https://elsewhere.example/a", "privacy": "https://elsewhere.example/p"})J";
  }
  {
    // This block ends the sim before the folder it was loaded from is removed.
    SimDriver::Options o;
    o.content = dir.string();
    test::Sim sim(o);
    sim.Run("frames 2");
    auto d = sim.Dump();
    // Finds controls by the method their click is wired to, not by object name, so a second button
    // for the same page is checked as well.
    auto ops = [&](const char* op) {
      std::vector<std::string> names;
      for (const auto& o : sim.GetEngine().Current()->Objects())
        if (o->button)
          for (const auto& a : o->button->onClick)
            if (a.text == std::string("Firstmenu.") + op) names.push_back(o->Name());
      return names;
    };
    for (const char* op : {"Facebook", "Twitter", "Internet", "Youtube", "Rating"})
      for (const std::string& n : ops(op)) EXPECT_FALSE(sim.Find(n)->SelfShown()) << n << " opens nothing but shows";
    for (const char* op : {"Moreon", "Privacypolicy"}) {
      // Without this check an empty list would let the loop below pass having looked at nothing.
      ASSERT_FALSE(ops(op).empty()) << op;
      for (const std::string& n : ops(op)) EXPECT_TRUE(sim.Find(n)->SelfShown()) << n;
    }
    // Five calls, because the fifth is the one that brings up the request when a rating address
    // exists.
    for (int i = 0; i < 5; ++i) sim.Run("call ShareAndRate.Rateo");
    EXPECT_FALSE(sim.Find("rate")->Shown()) << "asked to rate with no place to rate";
  }
  std::filesystem::remove_all(dir);
}

TEST(MenusLinks, ShareHandsTheConfiguredTextsAtTheEndOfTheFrame) {
  json links = Links();
  std::string want = "share [Share Via] text/plain subject=" + links["subject"].get<std::string>() +
                     " text=" + links["body"].get<std::string>();
  test::Sim sim;
  sim.Run("frames 1\ncall Firstmenu.Share");
  EXPECT_TRUE(sim.Dump()["system"].empty());  // not before the frame has ended
  sim.Run("frames 1");
  auto sys = sim.Dump()["system"];
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0], want);
  sim.Run("tap share btn");
  sys = sim.Dump()["system"];
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0], want);
}

// A scene of the menu controllers alone, on a links file of the test's own.
struct LinkRig {
  // An empty `linksJson` writes no links file at all. The content is loaded in here, so a file the
  // loader refuses makes the constructor throw ContentError.
  explicit LinkRig(const std::string& linksJson)
      : files(json::array({{{"name", "root"},
                            {"controllers", json::array({{{"class", "Firstmenu"}},
                                                         {{"class", "ShareAndRate"},
                                                          {"fields", {{"subject", "scene subject"}, {"body", "scene body"}}}}})}}})) {
    if (!linksJson.empty()) files.Write("config/links.json", linksJson);
    content = std::make_unique<Content>(files.Load());
    engine = std::make_unique<Engine>(*content, prefs, 1);
    // The recorder is set before Boot, so calls made while the scene starts are caught too.
    engine->SetSystem(&system);
    engine->Boot(1);
    engine->Frame(1.0 / 60);
  }
  Firstmenu& Menu() { return *engine->Current()->Find<Firstmenu>(); }
  const std::vector<std::string>& Calls() { return system.Calls(); }
  test::TempContent files;
  std::unique_ptr<Content> content;
  PrefStore prefs;
  RecordingSystem system;
  // Declared last and so destroyed first, while the content, prefs and system handed to it still
  // exist.
  std::unique_ptr<Engine> engine;
};

TEST(MenusLinks, OnlyAddressesFromTheFileAreOpened) {
  LinkRig t(R"J({"store": "https://elsewhere.example/a", "privacy": "http://elsewhere.example/p"})J");
  t.Menu().Moreon();
  t.Menu().Facebook();
  t.Menu().Twitter();
  t.Menu().Internet();
  t.Menu().Youtube();  // no entry
  t.Menu().Rating();  // no entry: the privacy page is not the place to rate
  t.Menu().Privacypolicy();
  // Comparing the whole list checks the order too, and that the five calls in between left no
  // trace. Plain http passes as well as https.
  EXPECT_EQ(t.Calls(), (std::vector<std::string>{"open https://elsewhere.example/a", "open http://elsewhere.example/p"}));
}

// The loader refuses such a file; the menu still never hands the system an
// address that is not a web page, whatever configuration it is given.
TEST(MenusLinks, AnEntryThatIsNoWebAddressReadsAsNone) {
  // Built by hand to get past the loader. It covers a wrong scheme, a number, an empty text and,
  // for videos, no entry; each must read as "".
  json config = {{"links", json::parse(R"J({"store": "https://elsewhere.example/a", "social": "javascript:alert(1)",
                "messages": 12, "website": "", "privacy": "http://elsewhere.example/p"})J")}};
  EXPECT_EQ(links::Address(config, links::kStore), "https://elsewhere.example/a");
  EXPECT_EQ(links::Address(config, links::kSocial), "");
  EXPECT_EQ(links::Address(config, links::kMessages), "");
  EXPECT_EQ(links::Address(config, links::kWebsite), "");
  EXPECT_EQ(links::Address(config, links::kVideos), "");
  EXPECT_EQ(links::Address(config, links::kPrivacy), "http://elsewhere.example/p");
}

TEST(MenusLinks, AFileOfTheWrongTypesStopsTheStartNamingTheEntry) {
  try {
    LinkRig t(R"J({"store": "https://elsewhere.example/a", "messages": 12})J");
    // Reached only if the rig was built without an exception.
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("links.json: \"messages\" must be a text, not 12"), std::string::npos) << e.what();
  }
}

TEST(MenusLinks, WithoutALinksFileNothingOpensAndTheSceneTextsAreShared) {
  LinkRig t("");
  t.Menu().Privacypolicy();
  t.Menu().Share();
  // Sharing waits for the end of the frame, so without this call the list would still be empty.
  t.engine->Frame(1.0 / 60);
  EXPECT_EQ(t.Calls(), (std::vector<std::string>{"share [Share Via] text/plain subject=scene subject text=scene body"}));
}

TEST(MenusRate, TheRatingRequestShowsAtTheFifthBoardOnly) {
  test::Sim sim;
  sim.Run("frames 1");
  for (int i = 1; i <= 7; ++i) {
    sim.Run("call ShareAndRate.Rateo");
    bool shown = sim.Dump()["objects"]["rate"]["shown"];
    EXPECT_EQ(shown, i == 5) << "board " << i;
    // Closes the request, so that rounds 6 and 7 show it does not come back.
    if (i == 5) sim.Run("tap rate later");
  }
  // The count runs on past 5 to 7, which is why the request does not return.
  EXPECT_EQ(sim.Inspect("ShareAndRate")["r"], 7);
}

TEST(MenusRate, RatingFromTheRequestOpensThePageAndCloses) {
  test::Sim sim;
  sim.Run("frames 1");
  for (int i = 0; i < 5; ++i) sim.Run("call ShareAndRate.Rateo");
  sim.Run("tap rate now");
  auto d = sim.Dump();
  EXPECT_FALSE(d["objects"]["rate"]["shown"]);
  ASSERT_EQ(d["system"].size(), 1u);
  EXPECT_EQ(d["system"][0], "open " + Links()["rate"].get<std::string>());
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// "Show ads again" says what it did, on itself and to a screen reader.
TEST(MenusAdsAgain, TheControlSaysWhatItDid) {
  struct Case {
    int stored;
    const char* said;
  } cases[] = {{3, "Ads show again from the next game"}, {0, "Ads are on"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    test::Sim sim;
    // Written before the first Run, so the game starts with this value.
    sim.Prefs().WriteInt("ads", c.stored);
    sim.Run("frames 2\ntap options btn\nseconds 1\ntap ads again\nframes 1");
    auto d = sim.Dump();
    // Both cases end at 1, from 3 as from 0; only the message tells them apart.
    EXPECT_EQ(d["store"]["ads"], 1);
    EXPECT_EQ(sim.Find("ads again text")->text->text, c.said);
    bool announced = false;
    // Searches the whole list, as other announcements may have been made on the way here.
    for (auto& a : d["announced"]) announced = announced || a == c.said;
    EXPECT_TRUE(announced) << d["announced"];
  }
}

}  // namespace
}  // namespace ff
