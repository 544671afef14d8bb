// "Your people" played through the headless driver as a player would: photos
// dropped on the window become a pack on the shelf, which plays, renames and
// deletes; a folder with problems shows them all and keeps nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "board/Randomgenerate.h"
#include "platform/engine/Content.h"
#include "packs/PackArchive.h"
#include "packs/PackMakerThread.h"
#include "packs/PackShelf.h"
#include "tests/SimFixture.h"
#include "tests/pack_photos.h"

namespace ff {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class People : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ffpeople-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    SimDriver::Options o;
    o.shelf = (dir_ / "shelf").string();
    o.makeMaker = [] { return std::make_unique<PackMakerThread>(); };
    sim_ = std::make_unique<test::Sim>(o);
  }
  void TearDown() override {
    sim_.reset();
    fs::remove_all(dir_);
  }
  fs::path Photos(const std::string& folder, int n) {
    fs::path at = dir_ / folder;
    for (int i = 0; i < n; ++i)
      test::SavePng(at / ("Pupil " + std::to_string(10 + i) + ".png"),
                    test::Solid(400, 320, static_cast<uint8_t>(i * 7), 90, 150));
    return at;
  }
  std::string TextOf(const std::string& object) {
    Object* o = sim_->Find(object);
    return o && o->text ? o->text->text : "";
  }
  bool Shown(const std::string& object) {
    Object* o = sim_->Find(object);
    return o && o->Shown();
  }
  std::vector<std::string> ShelfFolders() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ / "shelf")) out.push_back(e.path().filename().string());
    return out;
  }

  fs::path dir_;
  std::unique_ptr<test::Sim> sim_;
};

TEST_F(People, ADroppedFolderBecomesAPackThatPlaysAndTheBackKeyLeaves) {
  fs::path photos = Photos("Class 4B", 9);
  sim_->Run("tap people btn\nframes 1");
  EXPECT_TRUE(Shown("people"));
  EXPECT_FALSE(Shown("m1"));
  EXPECT_EQ(TextOf("people status"), "No packs yet: add photos to make one");
  sim_->Run("drop \"" + photos.string() + "\"\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people status"), "\u201c" "Class 4B\u201d is ready: 9 faces");
  EXPECT_TRUE(Shown("people row 1"));
  EXPECT_FALSE(Shown("people row 2"));
  EXPECT_EQ(TextOf("people row 1 title"), "Class 4B");
  EXPECT_EQ(TextOf("people row 1 count"), "9 faces");
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"class-4b"});

  // Played without a restart: the categories show the pack, and only what it fills.
  sim_->Run("press Yourpeople.Play\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackTitle(), "");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackName(), "Class 4B");
  EXPECT_TRUE(Shown("m2"));
  EXPECT_FALSE(Shown("m1"));
  EXPECT_FALSE(Shown("people"));
  EXPECT_EQ(TextOf("pack title"), "Class 4B");
  EXPECT_TRUE(Shown("category everyone"));
  EXPECT_FALSE(Shown("category men"));
  EXPECT_EQ(sim_->Prefs().ReadInt("backbn", -1), 1);
  sim_->Run("press GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  for (int q = 1; q <= 4; ++q) {
    std::string name = sim_->PhotoName(q);
    EXPECT_EQ(name.rfind("Pupil ", 0), 0u) << "photo " << q << " is " << name;
  }

  // Back on the menu, the screen lists the pack as the one in play; the back key leaves it.
  // Leaving the board comes back to the categories; the back key to the main menu.
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  EXPECT_EQ(TextOf("people row 1 count"), "9 faces (playing)");
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people"));
  EXPECT_TRUE(Shown("m1"));
  // And the sample cast comes back the same way.
  sim_->Run("tap people btn\nframes 1\npress Yourpeople.Samplecast\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackName(), "");
  EXPECT_TRUE(Shown("category men"));
}

TEST_F(People, ProblemsShowAllAtOnceAndNothingIsKept) {
  fs::path photos = Photos("Too few", 3);
  std::ofstream(photos / "Not A Picture.jpg") << "text";
  for (int i = 0; i < 6; ++i) std::ofstream(photos / ("Empty " + std::to_string(i) + ".png"));
  sim_->Run("tap people btn\nframes 1\ndrop \"" + photos.string() + "\"\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Nothing was kept");
  EXPECT_TRUE(Shown("people problems"));
  EXPECT_TRUE(ShelfFolders().empty());
  EXPECT_FALSE(Shown("people row 1"));
  // Eight lines on two pages; every one is reachable.
  std::vector<std::string> seen;
  for (int page = 0; page < 2; ++page) {
    for (int k = 1; k <= 5; ++k)
      if (!TextOf("people problem " + std::to_string(k)).empty()) seen.push_back(TextOf("people problem " + std::to_string(k)));
    if (page == 0) {
      EXPECT_EQ(TextOf("people problems title"), "Nothing was kept (1 of 2)");
      sim_->Run("press Yourpeople.Problemsmore\nframes 1");
    }
  }
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].rfind("error: Empty 0.png: ", 0), 0u) << seen[0];
  EXPECT_EQ(seen.back(), "7 problems; nothing was written");
  // The back key closes the list and then the screen.
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people problems"));
  EXPECT_TRUE(Shown("people"));
}

TEST_F(People, PhotosDroppedOneByOneArePackedUnderTheirFoldersName) {
  fs::path photos = Photos("Staff", 7);
  std::string line = "drop";
  for (const auto& e : fs::directory_iterator(photos)) line += " \"" + e.path().string() + "\"";
  sim_->Run("tap people btn\nframes 1\n" + line + "\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people row 1 title"), "Staff");
  EXPECT_EQ(TextOf("people row 1 count"), "7 faces");
  // The links gathered for the build are gone with it.
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"staff"});
}

// A folder dropped beside a loose photo is gathered as links, never copied:
// a link inside it that leads back up ("sub/up -> ..") is not followed round,
// and the gathering writes no photo's bytes.
TEST_F(People, AFolderDroppedWithALoosePhotoIsGatheredWithoutCopying) {
  fs::path trip = Photos("Class 4B/Trip", 8);
  fs::create_directories(trip / "sub");
  fs::create_symlink("..", trip / "sub" / "up");
  fs::create_symlink(fs::temp_directory_path(), trip / "tmp");
  fs::path loose = dir_ / "Class 4B" / "Extra Pupil.png";
  test::SavePng(loose, test::Solid(400, 320, 1, 2, 3));
  uintmax_t photoBytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "Class 4B"))
    if (e.is_regular_file() && !e.is_symlink()) photoBytes += e.file_size();
  sim_->Run("tap people btn\nframes 1\ndrop \"" + trip.string() + "\" \"" + loose.string() + "\"");
  uintmax_t gathered = 0;
  bool found = false;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "shelf")) {
    found = found || e.path().filename() == "Class 4B";
    std::error_code ec;
    if (fs::is_regular_file(e.symlink_status(ec)) && e.path().string().find(".tmp-") == std::string::npos)
      gathered += e.file_size();
  }
  EXPECT_TRUE(found) << "the photos were not gathered: " << TextOf("people status");
  EXPECT_LE(gathered, photoBytes);
  sim_->Run("wait build\nframes 1");
  EXPECT_EQ(TextOf("people row 1 title"), "Class 4B");
  EXPECT_EQ(TextOf("people row 1 count"), "9 faces");
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"class-4b"});
}

// Sharing writes its zip beside whatever the temporary folder holds: a file
// there of the same name is someone else's and stays as it is.
TEST_F(People, SharingLeavesAFileOfTheSameNameInTheTemporaryFolder) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  std::ofstream(tmp / "class-4b.zip") << "mine";
  const char* before = std::getenv("TMPDIR");
  std::string saved = before ? before : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  sim_->Run("press Yourpeople.Choose(1)\nframes 1\npress Yourpeople.Share\nframes 1");
  if (before) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(TextOf("people status"), "Sharing a pack is not offered on this device");
  std::ifstream in(tmp / "class-4b.zip");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "mine");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"class-4b.zip"}) << "the game's own zip is gone with its claim";
}

TEST_F(People, RenameAndDeleteTheChosenPack) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  sim_->Run("drop \"" + Photos("Year 2", 6).string() + "\"\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people row 2 title"), "Year 2");
  sim_->Run("press Yourpeople.Choose(1)\nframes 1\npress Yourpeople.Rename\nframes 1\ntype Year 2\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Not renamed: another pack is called \"Year 2\"");
  sim_->Run("press Yourpeople.Rename\nframes 1\ntype   Robins  \nframes 1");
  EXPECT_EQ(TextOf("people status"), "Renamed to \u201cRobins\u201d");
  EXPECT_EQ(TextOf("people row 1 title"), "Robins");

  // The pack in play is deleted too: the game goes back to the sample cast first.
  sim_->Run("press Yourpeople.Play\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackTitle(), "Robins");
  sim_->Run("key back\nframes 1\ntap people btn\nframes 1\npress Yourpeople.Choose(1)\nframes 1");
  sim_->Run("press Yourpeople.Remove\nframes 1");
  EXPECT_TRUE(Shown("people confirm"));
  EXPECT_EQ(TextOf("people confirm text"),
            "Delete \u201cRobins\u201d and its 8 faces? The photos you made it from stay where they are.");
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people confirm"));
  EXPECT_EQ(ShelfFolders().size(), 2u);
  sim_->Run("press Yourpeople.Remove\nframes 1\npress Yourpeople.Confirmyes\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackName(), "");
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"year-2"});
  // The game scene loaded afresh for the sample cast opens where the player
  // was, saying what became of the pack.
  EXPECT_TRUE(Shown("people"));
  EXPECT_FALSE(Shown("m1"));
  EXPECT_EQ(TextOf("people status"), "\u201cRobins\u201d is deleted");
  EXPECT_EQ(TextOf("people row 1 title"), "Year 2");
  sim_->Run("key back\nframes 1");
  EXPECT_TRUE(Shown("m1")) << "the back key leaves the screen as ever";
}

TEST_F(People, StudyPlaysThePackOnItsScheduleAndTheListCountsWhatIsLearned) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 9).string() + "\"\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people row 1 count"), "9 faces");
  sim_->Run("press Yourpeople.Choose(1)\nframes 1\npress Yourpeople.Study\nframes 2");
  EXPECT_TRUE(Shown("study")) << "study's own screen comes first";
  sim_->Run("press Studyscreen.Recognise\nframes 1");
  ASSERT_NE(sim_->Get<Randomgenerate>(), nullptr);
  EXPECT_NE(sim_->Get<Randomgenerate>()->Study(), nullptr) << "the play is not in study mode";
  EXPECT_TRUE(Shown("category everyone"));
  sim_->Run("press GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  sim_->Run("answer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  EXPECT_TRUE(fs::exists(dir_ / "shelf" / "class-4b" / "study.txt"));
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  EXPECT_EQ(TextOf("people row 1 count"), "9 faces, learned 0 of 9 (playing)");
  // A plain Play is not study mode.
  sim_->Run("press Yourpeople.Choose(1)\nframes 1\npress Yourpeople.Play\nframes 2");
  EXPECT_EQ(sim_->Get<Randomgenerate>()->Study(), nullptr);
}

TEST_F(People, ChoosingAStudiedPackSaysWhoIsMostOftenMissed) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 9).string() + "\"\nwait build\nframes 1");
  sim_->Run("press Yourpeople.Choose(1)\nframes 1");
  EXPECT_EQ(TextOf("people status").find("Most missed"), std::string::npos) << "nothing studied yet";
  sim_->Run("press Yourpeople.Study\nframes 2\npress Studyscreen.Recognise\nframes 1\npress GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  const std::string missed = sim_->PhotoName(3);
  sim_->Run("wrong 3\nseconds 1\nanswer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  sim_->Run("press Yourpeople.Choose(1)\nframes 1");
  EXPECT_EQ(TextOf("people status").rfind("Most missed: ", 0), 0u) << TextOf("people status");
  EXPECT_NE(TextOf("people status").find(missed + " (1)"), std::string::npos) << TextOf("people status");
}

TEST_F(People, ASharedPackDroppedAsksBeforeItReplacesOneOfItsTitle) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  fs::path zip = dir_ / "class.zip";
  ASSERT_TRUE(PackArchive::Export((dir_ / "shelf" / "class-4b").string(), zip.string(), false).ok());
  sim_->Run("drop " + zip.string() + "\nframes 1");
  EXPECT_TRUE(Shown("people confirm"));
  EXPECT_EQ(TextOf("people confirm text"),
            "You have a pack called \u201c" "Class 4B\u201d already. Replace it with the one in class.zip?");
  EXPECT_EQ(TextOf("people delete yes text"), "Replace");
  EXPECT_EQ(TextOf("people delete no text"), "Keep both");
  sim_->Run("key back\nframes 1");
  EXPECT_EQ(ShelfFolders().size(), 2u);
  EXPECT_EQ(TextOf("people row 2 title"), "Class 4B 2");
  sim_->Run("drop " + zip.string() + "\nframes 1\npress Yourpeople.Confirmyes\nframes 1");
  EXPECT_EQ(ShelfFolders().size(), 2u);
  EXPECT_EQ(TextOf("people status"), "\u201c" "Class 4B\u201d is on the shelf: 8 faces");
  // Not a zip at all: one message, nothing kept.
  std::ofstream(dir_ / "notes.zip") << "not an archive";
  sim_->Run("drop " + (dir_ / "notes.zip").string() + "\nframes 1");
  EXPECT_EQ(TextOf("people status").rfind("Nothing was kept: ", 0), 0u) << TextOf("people status");
  EXPECT_EQ(ShelfFolders().size(), 2u);
}

TEST_F(People, AShelflessGameSaysSoAndBuildsNothing) {
  sim_.reset();
  sim_ = std::make_unique<test::Sim>();
  sim_->Run("tap people btn\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Packs cannot be kept on this device");
  sim_->Run("drop \"" + Photos("Class", 8).string() + "\"\nframes 2");
  EXPECT_EQ(TextOf("people status"), "Packs cannot be made on this device");
}

}  // namespace
}  // namespace ff
