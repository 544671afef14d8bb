// The shelf of the player's own packs: names that may reach a path, titles,
// taking a built pack in, renaming, deleting, and the persistence hook.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "packs/PackShelf.h"
#include "platform/io/TempClaim.h"
#include "platform/headless/SimDriver.h"
#include "tests/PackFixture.h"
#include "tests/pack_photos.h"
#include "packs/Pack.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

class Shelf : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("ffshelf-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A finished build of `faces` people titled `title`, as a maker leaves it.
  std::string Built(PackShelf& shelf, const std::string& title, int faces = 8) {
    test::TestPack pack;
    pack.Unsplit(faces, title);
    std::string at = shelf.TempFolder();
    fs::copy(pack.Dir(), at, fs::copy_options::recursive);
    return at;
  }
  std::string Adopted(PackShelf& shelf, const std::string& title, int faces = 8) {
    std::string name;
    EXPECT_EQ(shelf.Adopt(Built(shelf, title, faces), name), "");
    return name;
  }

  fs::path root_;
};

TEST_F(Shelf, OnlyItsOwnFolderNamesReachAPath) {
  PackShelf shelf(root_.string());
  std::string name = Adopted(shelf, "Class 4B");
  EXPECT_EQ(name, "class-4b");
  EXPECT_EQ(shelf.Path(name), (root_ / "class-4b").string());
  fs::create_directories(root_ / "Upper");
  std::ofstream(root_ / "Upper" / "manifest.json") << R"({"format":"fourfaces-pack","version":1,"everyone":[]})";
  const char* refused[] = {"",          "..",         "../class-4b", "/etc",  "class-4b/..", "class-4b/everyone",
                           ".build-1",  "-class-4b",  "Upper",       "a b",   "class-4b\n",  "nothing-here",
                           "c:\\class", "class-4b/"};
  for (const char* bad : refused) {
    EXPECT_EQ(shelf.Path(bad), "") << "'" << bad << "'";
    EXPECT_NE(shelf.Delete(bad), "") << "'" << bad << "'";
    EXPECT_NE(shelf.Rename(bad, "New"), "") << "'" << bad << "'";
  }
  EXPECT_EQ(shelf.Path(std::string(65, 'a')), "");
  EXPECT_TRUE(fs::exists(root_ / "class-4b" / "manifest.json"));
  EXPECT_TRUE(fs::exists(root_ / "Upper"));
}

TEST_F(Shelf, ListsPacksByTitleWithTheirFacesAndNothingElse) {
  PackShelf shelf(root_.string());
  Adopted(shelf, "Year 2", 9);
  Adopted(shelf, "Staff", 31);
  fs::create_directories(root_ / "notes");                      // a folder with no manifest
  std::ofstream(root_ / "stray.txt") << "x";                   // a file
  fs::create_directories(root_ / "broken");
  std::ofstream(root_ / "broken" / "manifest.json") << "{not json";
  auto list = shelf.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Staff");
  EXPECT_EQ(list[0].faces, 31);
  EXPECT_EQ(list[1].title, "Year 2");
  EXPECT_EQ(list[1].name, "year-2");
}

// What a killed run left (a build, a swap aside) carries its mark and goes at
// the next start; a folder the player keeps beside the packs stays, however
// its name looks.
TEST_F(Shelf, ABuildLeftHalfDoneGoesAtTheNextStartAndNothingElseDoes) {
  std::string half;
  {
    PackShelf shelf(root_.string());
    Adopted(shelf, "Kept");
    half = Built(shelf, "Half");
    EXPECT_TRUE(fs::exists(half));
  }  // the game ends with the build unfinished: its claim is let go, not settled
  struct Row {
    const char* entry;
    bool folder;
  } mine[] = {
      {".old-notes", true},   {".build-cache", true}, {".build-7", true},
      {".old-kept", false},   {".build-9.owner", false}, {".old-x.owner", true},
  };
  for (const Row& r : mine) {
    if (r.folder) {
      fs::create_directories(root_ / r.entry);
      std::ofstream(root_ / r.entry / "notes.txt") << "mine";
    } else {
      std::ofstream(root_ / r.entry) << "mine";
    }
  }
  PackShelf again(root_.string());
  EXPECT_FALSE(fs::exists(half));
  EXPECT_FALSE(fs::exists(half + TempClaim::kMarkerSuffix));
  EXPECT_TRUE(fs::exists(root_ / "kept" / "manifest.json"));
  for (const Row& r : mine) {
    fs::path file = r.folder ? root_ / r.entry / "notes.txt" : root_ / r.entry;
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "mine") << r.entry << " was not the shelf's to remove";
  }
}

// Two games on one shelf: the second starts while the first is making a
// pack, and the first still keeps it. The first game is another process, held
// at its first progress report until the second has started, so the two
// overlap every time.
TEST_F(Shelf, ASecondGameOnTheShelfLeavesTheFirstOnesBuildAlone) {
  fs::path photos = root_.string() + "-photos";
  fs::remove_all(photos);
  for (int i = 0; i < 60; ++i)
    test::SavePng(photos / "Class 4B" / ("Person " + std::to_string(i) + ".png"),
                  test::Solid(400, 400, static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i * 4), 90));
  int reached[2], release[2];
  ASSERT_EQ(pipe(reached), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    PackShelf shelf(root_.string());
    pack::Options o;
    o.src = photos / "Class 4B";
    o.out = shelf.TempFolder();
    o.threads = 2;
    bool once = false;
    o.onProgress = [&](size_t, size_t) {
      if (std::exchange(once, true)) return;
      char c = 1;
      if (write(reached[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(5);
    };
    std::ostringstream report;
    if (pack::BuildPack(o, report) != pack::kOk) _exit(3);
    std::string name;
    _exit(shelf.Adopt(o.out.string(), name).empty() && name == "class-4b" ? 0 : 4);
  }
  char c = 0;
  ASSERT_EQ(read(reached[0], &c, 1), 1) << "the first game's build never began";
  {
    SimDriver::Options o;
    o.shelf = root_.string();
    SimDriver second(o);  // starts on the same shelf while the first builds
    second.Frames(2);
  }
  ASSERT_EQ(write(release[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the build failed, 4: the pack was not kept";
  PackShelf shelf(root_.string());
  auto list = shelf.List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].faces, 60);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(root_)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"class-4b"});
  fs::remove_all(photos);
}

TEST_F(Shelf, AdoptingOverATitleKeepsBothUnderDifferentNames) {
  PackShelf shelf(root_.string());
  std::string first = Adopted(shelf, "Class 4B", 8);
  std::ofstream(root_ / first / "study") << "state";
  std::string second = Adopted(shelf, "Class 4B", 12);
  std::string third = Adopted(shelf, "Class 4B", 7);
  EXPECT_EQ(first, "class-4b");
  EXPECT_EQ(second, "class-4b-2");
  EXPECT_EQ(third, "class-4b-3");
  auto list = shelf.List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].title, "Class 4B");
  EXPECT_EQ(list[0].faces, 8);
  EXPECT_EQ(list[1].title, "Class 4B 2");
  EXPECT_EQ(list[1].faces, 12);
  EXPECT_EQ(list[2].title, "Class 4B 3");
  EXPECT_TRUE(fs::exists(root_ / first / "study"));
}

TEST_F(Shelf, AFolderWithoutAManifestIsNotTakenAndNotKept) {
  PackShelf shelf(root_.string());
  std::string at = shelf.TempFolder();
  fs::create_directories(at);
  std::ofstream(fs::path(at) / "photo.jpg") << "x";
  std::string name;
  EXPECT_NE(shelf.Adopt(at, name), "");
  EXPECT_FALSE(fs::exists(at));
  EXPECT_TRUE(shelf.List().empty());
}

TEST_F(Shelf, RenameChecksTheTitleTheMenuWillShow) {
  PackShelf shelf(root_.string());
  std::string name = Adopted(shelf, "Class 4B");
  Adopted(shelf, "Staff");
  struct Case {
    std::string title;
    const char* problem;  // part of the reason; null when the rename is kept
    std::string shown;
  } cases[] = {
      {"  Year 5 Robins ", nullptr, "Year 5 Robins"},
      {"Zo\xC3\xAB's class", nullptr, "Zo\xC3\xAB's class"},
      {std::string(32, 'x'), nullptr, std::string(32, 'x')},
      {"", "at least one letter", ""},
      {"   ", "at least one letter", ""},
      {std::string(33, 'x'), "33 characters long", ""},
      {"Tab\there", "control", ""},
      {"Zero\xE2\x80\x8Bwidth", "invisible", ""},
      {"Bad \xFF byte", "UTF-8", ""},
      {"Staff", "another pack is called", ""},
  };
  auto titleOf = [&](const std::string& n) {
    for (const auto& e : shelf.List())
      if (e.name == n) return e.title;
    return std::string();
  };
  for (const Case& c : cases) {
    std::string before = titleOf(name);
    std::string why = shelf.Rename(name, c.title);
    std::string after = titleOf(name);
    if (c.problem) {
      EXPECT_NE(why.find(c.problem), std::string::npos) << "'" << c.title << "': " << why;
      EXPECT_EQ(after, before) << "'" << c.title << "'";
    } else {
      EXPECT_EQ(why, "") << "'" << c.title << "'";
      EXPECT_EQ(after, c.shown);
    }
  }
  // The folder keeps its name: nothing the player types reaches a path.
  EXPECT_TRUE(fs::exists(root_ / name / "manifest.json"));
}

TEST_F(Shelf, DeleteTakesEveryFileButNotThePackInPlay) {
  PackShelf shelf(root_.string());
  std::string keep = Adopted(shelf, "Kept");
  std::string gone = Adopted(shelf, "Gone");
  std::ofstream(root_ / gone / "study") << "state";
  shelf.SetInUse(keep);
  EXPECT_NE(shelf.Delete(keep).find("being played"), std::string::npos);
  EXPECT_TRUE(shelf.Has(keep));
  EXPECT_EQ(shelf.Delete(gone), "");
  EXPECT_FALSE(fs::exists(root_ / gone));
  shelf.SetInUse("");
  EXPECT_EQ(shelf.Delete(keep), "");
  EXPECT_TRUE(shelf.List().empty());
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(Shelf, EveryChangeAndOnlyAChangeCallsThePersistenceHook) {
  PackShelf shelf(root_.string());
  int kept = 0;
  shelf.changed = [&] {
    ++kept;
    shelf.SetStorageProblem(kept == 3 ? "storage is full" : "");
  };
  std::string name = Adopted(shelf, "One");
  EXPECT_EQ(kept, 1);
  EXPECT_NE(shelf.Rename(name, ""), "");
  EXPECT_NE(shelf.Delete("nothing-here"), "");
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(shelf.Rename(name, "Two"), "");
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(shelf.StorageProblem(), "");
  EXPECT_EQ(shelf.Delete(name), "");
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(shelf.StorageProblem(), "storage is full");
}

}  // namespace
}  // namespace ff
