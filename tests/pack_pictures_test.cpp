// Pack pictures checked when a board first draws them, as the page plays a
// pack it fetches: the check of a whole fetched file, a pack whose broken
// picture passes the start, and the game taking such a picture out of play
// without charging the player or stranding the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "SimFixture.h"
#include "pack_photos.h"
#include "app/App.h"
#include "platform/engine/Content.h"
#include "platform/formats/MediaCheck.h"

namespace ff {
namespace {

using nlohmann::json;

std::vector<uint8_t> Head(const std::vector<uint8_t>& b) {
  return {b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), kPictureHeadBytes))};
}
std::vector<uint8_t> Tail(const std::vector<uint8_t>& b) {
  return {b.end() - static_cast<std::ptrdiff_t>(std::min(b.size(), kPictureTailBytes)), b.end()};
}
std::string ProblemOf(const std::vector<uint8_t>& b, uint64_t size) { return PictureFileProblem(Head(b), Tail(b), size); }
std::string ProblemOf(const std::vector<uint8_t>& b) { return ProblemOf(b, b.size()); }
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t keep) {
  b.resize(keep);
  return b;
}

// A patterned photo, so that its compressed data is far longer than a tail.
pack::Pixels Photo() {
  pack::Pixels p = test::Solid(336, 264, 0, 0, 0);
  uint32_t noise = 12345;
  for (uint8_t& v : p.rgb) v = static_cast<uint8_t>((noise = noise * 1103515245u + 12345u) >> 24);
  return p;
}

struct FileCase {
  const char* what;
  std::vector<uint8_t> bytes;
  uint64_t size;     // as the server sent it; the bytes' length when 0
  const char* says;  // in the problem; null when the picture is fine
};

TEST(PackPictureFile, AWholePictureIsTakenAndAnyOtherFileIsNamedForWhatItIs) {
  const std::vector<uint8_t> png = pack::EncodePng(Photo()), jpeg = test::JpegBytes(Photo());
  ASSERT_GT(png.size(), 4 * kPictureTailBytes);
  ASSERT_GT(jpeg.size(), 4 * kPictureTailBytes);
  std::vector<uint8_t> huge = png;  // a header that claims 5000 x 5000
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;
  huge[20] = 0, huge[21] = 0, huge[22] = 0x13, huge[23] = 0x88;
  std::vector<uint8_t> padded = jpeg;  // some writers pad after the end marker
  padded.insert(padded.end(), 200, 0);
  const std::string text = "<html>not found</html>";
  const FileCase cases[] = {
      {"a whole PNG", png, 0, nullptr},
      {"a whole JPEG", jpeg, 0, nullptr},
      {"a JPEG padded after its end", padded, 0, nullptr},
      {"a PNG cut in half", Cut(png, png.size() / 2), 0, "PNG cut short"},
      {"a PNG missing its last bytes", Cut(png, png.size() - 12), 0, "PNG cut short"},
      {"a JPEG cut in half", Cut(jpeg, jpeg.size() / 2), 0, "JPEG cut short"},
      {"a JPEG missing its end marker", Cut(jpeg, jpeg.size() - 2), 0, "JPEG cut short"},
      {"a JPEG cut inside its header", Cut(jpeg, 40), 0, "JPEG"},
      {"a page of text", {text.begin(), text.end()}, 0, "not a PNG or JPEG"},
      {"an empty file", {}, 0, "is empty"},
      {"a picture too big to decode", huge, 0, "5000x5000 pixels"},
      {"a file too long to read", png, kLargestPictureBytes + 1, "bytes; at most"},
  };
  for (const FileCase& c : cases) {
    std::string problem = ProblemOf(c.bytes, c.size ? c.size : c.bytes.size());
    if (!c.says) EXPECT_EQ(problem, "") << c.what;
    else EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << " says: " << problem;
  }
}

// The start of a fetched pack reads its manifest only; a pack read from a
// disk still has every picture checked before play.
TEST(PackPictureStart, AFetchedPackStartsWithItsManifestAndADiskPackChecksEveryPicture) {
  test::TestPack pack;
  pack.Split(6, 6, "", /*brokenImage=*/true);
  const std::string content = Content::DefaultRoot();
  Content fetched = Content::Load(content, pack.Dir(), Content::PackPictures::kWhenDrawn);
  EXPECT_EQ(fetched.Pool("both")->size(), 12u);
  try {
    Content::Load(content, pack.Dir());
    ADD_FAILURE() << "a broken picture on disk passed the start";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("female/3.png"), std::string::npos) << e.what();
  }
  // The manifest itself is still checked whole.
  pack.Raw({{"format", "fourfaces-pack"}, {"version", 1}, {"everyone", pack.Entries("everyone", 5)}});
  EXPECT_THROW(Content::Load(content, pack.Dir(), Content::PackPictures::kWhenDrawn), ContentError);
}

struct Play {
  explicit Play(const test::TestPack& pack, uint64_t seed = 3) : sim(Fetched(pack, seed)), dir(pack.Dir()) {}
  static SimDriver::Options Fetched(const test::TestPack& pack, uint64_t seed) {
    SimDriver::Options o;
    o.seed = seed;
    o.pack = pack.Dir();
    o.packPicturesWhenDrawn = true;
    return o;
  }

  void Start(int tier) {
    sim.Run("call GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(" + std::to_string(tier) + ")\nframes 2");
  }
  // The file of a face of the unsplit test pack ("everyone 3").
  std::string FileOf(const std::string& name) {
    return (std::filesystem::path(dir) / "everyone" / (name.substr(name.rfind(' ') + 1) + ".png")).string();
  }
  bool Unusable(const std::string& name, const std::string& why = "is a PNG cut short") {
    bool first = sim.Driver().GetApp().PictureUnusable(FileOf(name), why);
    sim.Run("frames 1");
    return first;
  }
  std::vector<std::string> Photos() {
    std::vector<std::string> p;
    for (int q = 1; q <= 4; ++q) p.push_back(sim.PhotoName(q));
    return p;
  }
  std::set<std::string> Pool() {
    std::set<std::string> names;
    json rg = sim.Inspect("Randomgenerate");
    for (const json& n : rg["mfCeleb"]) names.insert(n.get<std::string>());
    return names;
  }
  int Coins() { return sim.Inspect("Progressdata")["c"]; }
  int Level() { return sim.Inspect("Randomgenerate")["level"]; }
  bool LogNames(const std::string& file) {
    json dump = sim.Dump();
    for (const json& l : dump["log"])
      if (l.get<std::string>().find(file) != std::string::npos) return true;
    return false;
  }

  test::Sim sim;
  std::string dir;
};

// A board showing a picture that cannot be drawn is dealt again from the
// pictures that work: four different photos, every label a name of the
// pool, nothing charged, the level as it was; the picture is named once in
// the log and never dealt again, and the cycle still shows every other one.
TEST(PackPicturePlay, ABoardShowingAnUnusablePictureIsDealtAgainWithoutIt) {
  test::TestPack pack;
  pack.Unsplit(9);
  Play p(pack);
  p.Start(3);
  const std::string gone = p.Photos()[1];
  const int coins = p.Coins(), level = p.Level();
  EXPECT_TRUE(p.Unusable(gone));
  EXPECT_FALSE(p.Unusable(gone)) << "the same picture is reported once";
  EXPECT_TRUE(p.LogNames(p.FileOf(gone)));
  EXPECT_EQ(p.Pool().count(gone), 0u);
  EXPECT_EQ(p.Pool().size(), 8u);

  auto photos = p.Photos();
  const auto before = photos;
  EXPECT_EQ(std::set<std::string>(photos.begin(), photos.end()).size(), 4u);
  EXPECT_EQ(std::count(photos.begin(), photos.end(), gone), 0) << "the board still shows it";
  std::set<std::string> labels;
  for (int slot = 1; slot <= 6; ++slot) labels.insert(p.sim.LabelText(slot));
  EXPECT_EQ(labels.size(), 6u);
  for (const std::string& ph : photos) EXPECT_EQ(labels.count(ph), 1u) << ph << " has no option";
  EXPECT_EQ(p.Coins(), coins);
  EXPECT_EQ(p.Level(), level);
  // The board dealt again plays to its end.
  p.sim.Run("answer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  EXPECT_EQ(p.Level(), level + 1);
  photos = p.Photos();

  // Two whole cycles of the eight pictures left: each shows twice, it never.
  std::multiset<std::string> shown(before.begin(), before.end());
  shown.insert(photos.begin(), photos.end());
  for (int board = 2; board < 4; ++board) {
    p.sim.Run("call Randomgenerate.Quizgen\nframes 1");
    for (const std::string& ph : p.Photos()) shown.insert(ph);
  }
  EXPECT_EQ(shown.count(gone), 0u);
  for (const std::string& name : p.Pool()) EXPECT_EQ(shown.count(name), 2u) << name;
}

// In timer mode the board dealt again gets the whole ten seconds.
TEST(PackPicturePlay, ATimedBoardDealtAgainStartsItsClockAgain) {
  test::TestPack pack;
  pack.Unsplit(9);
  Play p(pack);
  p.Start(1);
  p.sim.Run("call Progressdata.Heartfill(4)\ncall Progressdata.Lcount\nseconds 4");
  EXPECT_NEAR(p.sim.Inspect("Progressdata")["count"].get<float>(), 6, 0.05);
  EXPECT_TRUE(p.Unusable(p.Photos()[2]));
  EXPECT_NEAR(p.sim.Inspect("Progressdata")["count"].get<float>(), 10, 0.05);
  EXPECT_EQ(p.sim.Find("timer")->text->text, "10");
}

// A picture taken out while another board plays leaves the board alone, and
// an unknown file changes nothing.
TEST(PackPicturePlay, APictureOffTheBoardLeavesTheBoardAsItIs) {
  test::TestPack pack;
  pack.Unsplit(9);
  Play p(pack);
  p.Start(1);
  auto before = p.Photos();
  std::string off;
  for (const std::string& name : p.Pool())
    if (std::find(before.begin(), before.end(), name) == before.end()) off = name;
  ASSERT_FALSE(off.empty());
  EXPECT_FALSE(p.sim.Driver().GetApp().PictureUnusable(p.dir + "/everyone/nobody.png", "is missing"));
  EXPECT_TRUE(p.Unusable(off));
  EXPECT_EQ(p.Photos(), before);
  for (int board = 0; board < 6; ++board) {
    p.sim.Run("call Randomgenerate.Quizgen\nframes 1");
    for (const std::string& ph : p.Photos()) EXPECT_NE(ph, off);
  }
}

// When the pictures left cannot fill the tier, play goes back to the menu,
// which offers only what the pack can still fill.
TEST(PackPicturePlay, APoolTooSmallForTheTierReturnsToTheMenu) {
  test::TestPack pack;
  pack.Unsplit(6);
  Play p(pack);
  p.Start(3);
  const std::string gone = p.Photos()[0];
  EXPECT_TRUE(p.Unusable(gone));
  p.sim.Run("frames 2");
  EXPECT_TRUE(p.sim.Find("menu")->Shown());
  EXPECT_FALSE(p.sim.Find("game")->Shown());
  EXPECT_EQ(p.sim.GetEngine().GetContent().Pool("both")->size(), 5u);
  // Four photos and one more name still fill the tier of five, from the
  // scene loaded afresh without it.
  p.Start(2);
  EXPECT_EQ(p.Pool().size(), 5u);
  EXPECT_EQ(p.Pool().count(gone), 0u);
  auto photos = p.Photos();
  EXPECT_EQ(std::set<std::string>(photos.begin(), photos.end()).size(), 4u);
  EXPECT_EQ(std::count(photos.begin(), photos.end(), gone), 0);
}

}  // namespace
}  // namespace ff
