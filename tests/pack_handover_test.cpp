// What the packs screen hands to packs/ to do with files: a pack shared as
// one zip in the temporary folder, and photos dropped one by one gathered on
// the shelf as links. When either fails, what it made goes and nothing of
// the player's is touched: not a file beside the zip, not a photo linked to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "packs/DroppedPhotos.h"
#include "packs/PackShare.h"
#include "packs/PackShelf.h"
#include "tests/PackFixture.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under `root` (links as links) with its bytes, to tell whether
// anything there changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).generic_string();
    if (e.is_symlink()) out[rel] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file()) out[rel] = Bytes(e.path());
    else out[rel] = "/";
  }
  return out;
}

fs::path NewFolder() {
  char t[] = "/tmp/ffhandover-XXXXXX";
  return mkdtemp(t);
}

// A temporary folder that holds a file of the player's, of the name the zip
// would take.
class Handover : public ::testing::Test {
 protected:
  Handover() : root_(NewFolder()), temp_(root_ / "tmp") {
    fs::create_directories(temp_);
    std::ofstream(temp_ / "class.zip") << "mine";
  }
  ~Handover() override { fs::remove_all(root_); }

  fs::path Photos(const std::string& folder, int n) {
    fs::path at = root_ / folder;
    fs::create_directories(at);
    for (int i = 0; i < n; ++i) std::ofstream(at / ("Pupil " + std::to_string(i) + ".jpg")) << "photo " << i;
    return at;
  }

  const fs::path root_, temp_;
};

TEST_F(Handover, AShareThatFailsLeavesOnlyWhatWasThere) {
  test::TestPack whole, damaged;
  whole.Unsplit(8);
  damaged.Unsplit(8);
  fs::remove(fs::path(damaged.Dir()) / "everyone" / "3.png");
  struct Case {
    const char* what;
    const test::TestPack& pack;
    bool offered;         // what the taker answers
    const char* refusal;  // and why, when it tried and could not
    fs::path folder;
    Shared::Kind kind;
    const char* says;
    bool asked;  // whether the taker was asked at all
  };
  const Case cases[] = {
      {"a pack with a picture gone", damaged, true, "", temp_, Shared::Kind::kNotWritten, "3.png", false},
      {"a taker that declines", whole, false, "", temp_, Shared::Kind::kNotOffered, "not offered", true},
      {"a taker whose disk is full", whole, false, "the disk may be full", temp_, Shared::Kind::kNotTaken,
       "the disk may be full", true},
      {"a temporary folder that is not there", whole, true, "", root_ / "gone", Shared::Kind::kNoFile,
       "cannot be made", false},
  };
  for (const Case& c : cases) {
    const auto packBefore = Snapshot(c.pack.Dir());
    bool asked = false;
    std::string handed;
    Shared r = SharePack(
        c.pack.Dir(), "class.zip",
        [&](const std::string& zip, const std::string&, std::string& why) {
          asked = true;
          handed = zip;
          EXPECT_EQ(Bytes(zip).substr(0, 2), "PK") << c.what << ": the taker is given the zip";
          why = c.refusal;
          return c.offered;
        },
        c.folder.string());
    EXPECT_EQ(r.kind, c.kind) << c.what << ": " << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.what << ": " << r.message;
    EXPECT_EQ(r.message.find(root_.string()), std::string::npos) << c.what << ": a path for the player";
    EXPECT_EQ(asked, c.asked) << c.what;
    if (asked) EXPECT_FALSE(fs::exists(handed)) << c.what << ": the zip outlived its share";
    EXPECT_EQ(Snapshot(temp_), (std::map<std::string, std::string>{{"class.zip", "mine"}}))
        << c.what << ": only the player's file is left in the temporary folder";
    EXPECT_EQ(Snapshot(c.pack.Dir()), packBefore) << c.what << ": the pack was touched";
  }
}

TEST_F(Handover, ASharedZipIsTheTakersBesideAFileOfItsName) {
  test::TestPack pack;
  pack.Unsplit(8);
  std::string handed, as;
  Shared r = SharePack(
      pack.Dir(), "class.zip",
      [&](const std::string& zip, const std::string& name, std::string&) {
        handed = zip;
        as = name;
        return true;
      },
      temp_.string());
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(as, "class.zip");
  EXPECT_EQ(fs::path(handed).parent_path(), temp_);
  EXPECT_NE(fs::path(handed).filename(), "class.zip");
  EXPECT_EQ(Bytes(temp_ / "class.zip"), "mine");
  EXPECT_EQ(Bytes(handed).substr(0, 2), "PK");
  // Handed over whole: no mark of the game's claim beside it.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(temp_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"class.zip", fs::path(handed).filename().string()}));
}

// Photos dropped one by one become links in a folder named after theirs; a
// folder dropped alone is read where it is; a drop that cannot be gathered
// leaves no temporary. Dropping what was gathered removes the links, never
// the photos they point at.
TEST_F(Handover, GatheringOnTheShelfLinksThePhotosAndDropsOnlyTheLinks) {
  const fs::path year = Photos("Year 2", 3);
  const auto photosBefore = Snapshot(year);
  PackShelf shelf((root_ / "shelf").string());

  Gathered alone = GatherForBuild(shelf, {year.string()});
  EXPECT_EQ(alone.kind, Gathered::Kind::kGathered);
  EXPECT_EQ(alone.source, year.string());
  EXPECT_TRUE(alone.temp.empty());

  Gathered some = GatherForBuild(shelf, {(year / "Pupil 0.jpg").string(), (year / "Pupil 2.jpg").string()});
  ASSERT_EQ(some.kind, Gathered::Kind::kGathered) << some.problem;
  EXPECT_EQ(fs::path(some.source).filename(), "Year 2");
  EXPECT_EQ(fs::path(some.source).parent_path(), some.temp);
  EXPECT_EQ(Snapshot(some.source), (std::map<std::string, std::string>{
                                       {"Pupil 0.jpg", "-> " + (year / "Pupil 0.jpg").string()},
                                       {"Pupil 2.jpg", "-> " + (year / "Pupil 2.jpg").string()}}));
  EXPECT_TRUE(shelf.List().empty()) << "a gathering is no pack";
  shelf.DropTemp(some.temp);
  EXPECT_FALSE(fs::exists(some.temp));

  Gathered refused = GatherForBuild(shelf, {(year / "Pupil 1.jpg").string(), (root_ / "Not there.jpg").string()});
  EXPECT_EQ(refused.kind, Gathered::Kind::kRefused);
  EXPECT_NE(refused.problem.find("Not there.jpg"), std::string::npos) << refused.problem;
  EXPECT_TRUE(refused.temp.empty());
  EXPECT_TRUE(fs::is_empty(root_ / "shelf")) << "the refused gathering left its temporary";

  EXPECT_EQ(Snapshot(year), photosBefore) << "a photo linked to was touched";
}

}  // namespace
}  // namespace ff
