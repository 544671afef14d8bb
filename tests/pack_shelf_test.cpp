// The shelf of the player's own packs: names that may reach a path, titles,
// taking a built pack in, renaming, deleting, and the persistence hook.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "packs/PackShelf.h"
#include "tests/PackFixture.h"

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

TEST_F(Shelf, ABuildLeftHalfDoneIsGoneAtTheNextStart) {
  {
    PackShelf shelf(root_.string());
    Adopted(shelf, "Kept");
    std::string half = Built(shelf, "Half");
    fs::create_directories(root_ / ".old-kept");
    EXPECT_TRUE(fs::exists(half));
  }
  PackShelf again(root_.string());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(root_)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept"});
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
