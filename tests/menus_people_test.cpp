// "Your people" played through the headless driver as a player would: photos
// dropped on the window become a pack on the shelf, which plays, renames and
// deletes; a folder with problems shows them all and keeps nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "board/Randomgenerate.h"
#include "packs/Studybook.h"
#include "platform/engine/Content.h"
#include "packs/PackArchive.h"
#include "packs/PackMakerThread.h"
#include "packs/PackShelf.h"
#include "tests/SimFixture.h"
#include "platform/formats/Resample.h"
#include "tests/pack_photos.h"

namespace ff {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays the pack shelf from the first dropped photo to the deleted pack, using script lines as a
// player's input. Each test writes small pictures into its own temporary folder, drops them on the
// window and, where a pack is to be built, puts "wait build" before any check. Results are then
// read from three places that have to agree: the texts and visibility of scene objects, the
// content the engine has loaded, and the folders on disk. The shelf lies inside the same temporary
// folder, so it begins empty and goes away with the test.
class People : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // shelf.
    dir_ = fs::temp_directory_path() /
           ("ffpeople-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left under the same name; the tests count shelf folders
    // exactly.
    fs::remove_all(dir_);
    SimDriver::Options o;
    o.shelf = (dir_ / "shelf").string();
    o.makeMaker = [] { return std::make_unique<PackMakerThread>(); };
    sim_ = std::make_unique<test::Sim>(o);
  }
  void TearDown() override {
    // The game goes first, so that nothing of it is still using the shelf when the folder is
    // removed.
    sim_.reset();
    fs::remove_all(dir_);
  }
  // Writes n plain pictures and returns their folder, whose name later serves as the pack's name.
  // Numbering starts at 10 so the names keep two digits and sort in order: nine photos are "Pupil
  // 10" to "Pupil 18". The red value grows by 7 each time, which makes the pictures differ.
  fs::path Photos(const std::string& folder, int n) {
    fs::path at = dir_ / folder;
    for (int i = 0; i < n; ++i)
      test::SavePng(at / ("Pupil " + std::to_string(10 + i) + ".png"),
                    test::Solid(400, 320, static_cast<uint8_t>(i * 7), 90, 150));
    return at;
  }
  // Gives an empty string for a missing object as well as for one without text.
  std::string TextOf(const std::string& object) {
    Object* o = sim_->Find(object);
    return o && o->text ? o->text->text : "";
  }
  bool Shown(const std::string& object) {
    Object* o = sim_->Find(object);
    return o && o->Shown();
  }
  // Lists whatever lies on the shelf, so leftovers of a build would show up too. The order of a
  // directory listing is unspecified: compare the whole list only when one entry is expected,
  // otherwise its size.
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
  // The main menu's Play says which pack it plays.
  EXPECT_TRUE(Shown("play btn pack"));
  EXPECT_EQ(TextOf("play btn pack"), "\u201c" "Class 4B\u201d");
  EXPECT_EQ(TextOf("play btn text"), "Play");
  // And the sample cast comes back the same way; Play then names no pack.
  sim_->Run("tap people btn\nframes 1\npress Yourpeople.Samplecast\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackName(), "");
  EXPECT_TRUE(Shown("category men"));
  sim_->Run("key back\nframes 1");
  ASSERT_TRUE(Shown("m1"));
  EXPECT_FALSE(Shown("play btn pack"));
}

// Too few photos for a pack are counted before any is read; the photos
// chosen next are added to them (one chosen again is taken once), and
// together they make one pack named after the first folder.
TEST_F(People, TooFewPhotosAreSaidAtOnceAndTheNextChoiceAddsToThem) {
  auto camera = [&](const std::string& folder, std::vector<std::string> names) {
    for (size_t i = 0; i < names.size(); ++i)
      test::SavePng(dir_ / folder / (names[i] + ".png"), test::Solid(400, 320, static_cast<uint8_t>(i * 9), 90, 150));
    return (dir_ / folder).string();
  };
  std::string first = camera("Class 4B", {"IMG_0001", "IMG_0002", "IMG_0003", "IMG_0004"});
  sim_->Run("tap people btn\nframes 1\ndrop \"" + first + "\"\nframes 1");
  const std::string told = "4 photos chosen; a pack needs at least 6 people. Add photos to choose 2 more";
  EXPECT_EQ(TextOf("people status"), told) << "said before any photo is read";
  sim_->Run("wait build\nframes 1");
  EXPECT_EQ(TextOf("people status"), told);
  EXPECT_FALSE(Shown("people problems"));
  EXPECT_TRUE(ShelfFolders().empty());

  std::string more = camera("All of them", {"IMG_0001", "img_0002", "IMG_0007", "IMG_0008"});
  sim_->Run("drop \"" + more + "\"\nwait build\nframes 1");
  std::vector<std::string> packs = ShelfFolders();
  std::erase_if(packs, [](const std::string& n) { return n[0] == '.'; });  // the photos gathered, while they are named
  ASSERT_EQ(packs, std::vector<std::string>{"class-4b"});
  std::vector<std::string> faces;
  for (const PackShelf::Face& f : sim_->GetEngine().Packs().Shelf()->Faces("class-4b")) faces.push_back(f.name);
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<std::string>{"IMG_0001", "IMG_0002", "IMG_0003", "IMG_0004", "IMG_0007", "IMG_0008"}));
  EXPECT_TRUE(Shown("people naming")) << "camera names are named next";

  // A choice after the screen is opened afresh starts a new pack.
  sim_->Run("key back\nframes 1\nkey back\nframes 1");
  std::string again = camera("Year 2", {"IMG_0100", "IMG_0101"});
  sim_->Run("tap people btn\nframes 1\ndrop \"" + again + "\"\nframes 1");
  EXPECT_EQ(TextOf("people status"), "2 photos chosen; a pack needs at least 6 people. Add photos to choose 4 more");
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
  // The player's lines, one for each problem, reachable by More and by a
  // finger on the list; the builder's own lines are in the log.
  auto shown = [&] {
    std::vector<std::string> out;
    for (int k = 1; k <= 5; ++k)
      if (!TextOf("people problem " + std::to_string(k)).empty()) out.push_back(TextOf("people problem " + std::to_string(k)));
    return out;
  };
  std::vector<std::string> seen = shown();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(TextOf("people problems title"), "Nothing was kept: 7 problems (1\u20135)");
  sim_->Run("press Yourpeople.Problemsmore\nframes 1");
  for (const std::string& l : shown()) seen.push_back(l);
  // The last page keeps five lines in view: the list ends at its last line.
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(TextOf("people problems title"), "Nothing was kept: 7 problems (3\u20137)");
  EXPECT_EQ(seen[0].rfind("Empty 0.png: ", 0), 0u) << seen[0];
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& l) { return l.rfind("Not A Picture.jpg: ", 0) == 0; }), 1);
  for (const std::string& l : seen) {
    EXPECT_EQ(l.find("error"), std::string::npos) << l;
    EXPECT_EQ(l.find("nothing was written"), std::string::npos) << l;
    EXPECT_EQ(l.find('/'), std::string::npos) << l;
  }
  // A finger drawing the list down brings the line above back.
  sim_->Run("drag people problem 2 people problem 3\nframes 1");
  EXPECT_EQ(TextOf("people problems title"), "Nothing was kept: 7 problems (2\u20136)");
  bool logged = false;
  for (const std::string& l : sim_->GetEngine().GetLog().Recent()) logged = logged || l.find("7 problems; nothing was written") != std::string::npos;
  EXPECT_TRUE(logged) << "the builder's report is in the log";
  // The back key closes the list and then the screen.
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people problems"));
  EXPECT_TRUE(Shown("people"));
}

TEST_F(People, PhotosDroppedOneByOneArePackedUnderTheirFoldersName) {
  fs::path photos = Photos("Staff", 7);
  std::string line = "drop";
  // Builds a single drop line with every path quoted, so the seven files arrive together and make
  // one pack.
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
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Share\nframes 1");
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

// A share that fails tells the player why in plain words; the paths go to
// the log. Here a picture of the pack went from the shelf behind the game's
// back.
TEST_F(People, AShareThatFailsSaysWhyWithoutAPath) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  fs::path picture;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "shelf" / "class-4b"))
    if (e.path().extension() == ".jpg") picture = e.path();
  ASSERT_FALSE(picture.empty());
  fs::remove(picture);
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Share\nframes 1");
  const std::string said = TextOf("people status");
  EXPECT_EQ(said.rfind("Not shared: the pack cannot be read whole: ", 0), 0u) << said;
  EXPECT_NE(said.find(picture.filename().string()), std::string::npos) << "names the picture: " << said;
  EXPECT_EQ(said.find(dir_.string()), std::string::npos) << "no path for the player: " << said;
  bool logged = false;
  for (const std::string& l : sim_->GetEngine().GetLog().Recent())
    logged = logged || (l.find("pack not shared") != std::string::npos && l.find((dir_ / "shelf").string()) != std::string::npos);
  EXPECT_TRUE(logged) << "the log names the folder";
}

TEST_F(People, RenameAndDeleteTheChosenPack) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  sim_->Run("drop \"" + Photos("Year 2", 6).string() + "\"\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people row 2 title"), "Year 2");
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Rename\nframes 1\ntype Year 2\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Not renamed: another pack is called \"Year 2\"");
  sim_->Run("press Yourpeople.Rename\nframes 1\ntype   Robins  \nframes 1");
  EXPECT_EQ(TextOf("people status"), "Renamed to \u201cRobins\u201d");
  EXPECT_EQ(TextOf("people row 1 title"), "Robins");

  // The pack in play is deleted too: the game goes back to the sample cast first.
  sim_->Run("press Yourpeople.Play\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackTitle(), "Robins");
  sim_->Run("key back\nframes 1\ntap people btn\nframes 1\ntap people row 1\nframes 1\ntap pack back\nframes 1");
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
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Study\nframes 2");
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
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Play\nframes 2");
  EXPECT_EQ(sim_->Get<Randomgenerate>()->Study(), nullptr);
}

TEST_F(People, ChoosingAStudiedPackSaysWhoIsMostOftenMissed) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 9).string() + "\"\nwait build\nframes 1");
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1");
  EXPECT_EQ(TextOf("people status").find("Most missed"), std::string::npos) << "nothing studied yet";
  sim_->Run("press Yourpeople.Study\nframes 2\npress Studyscreen.Recognise\nframes 1\npress GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  const std::string missed = sim_->PhotoName(3);
  sim_->Run("wrong 3\nseconds 1\nanswer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1");
  EXPECT_EQ(TextOf("people status").rfind("Most missed: ", 0), 0u) << TextOf("people status");
  EXPECT_NE(TextOf("people status").find(missed + " (1)"), std::string::npos) << TextOf("people status");
}

TEST_F(People, ASharedPackDroppedAsksBeforeItReplacesOneOfItsTitle) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  fs::path zip = dir_ / "class.zip";
  ASSERT_TRUE(PackArchive::Export((dir_ / "shelf" / "class-4b").string(), zip.string(), false).ok());
  sim_->Run("drop " + zip.string() + "\nwait build\nframes 1");
  EXPECT_TRUE(Shown("people confirm"));
  EXPECT_EQ(TextOf("people confirm text"),
            "You have a pack called \u201c" "Class 4B\u201d already. Replace it with the one in class.zip?");
  EXPECT_EQ(TextOf("people delete yes text"), "Replace");
  EXPECT_EQ(TextOf("people delete no text"), "Keep both");
  sim_->Run("key back\nframes 1");
  EXPECT_EQ(ShelfFolders().size(), 2u);
  EXPECT_EQ(TextOf("people row 2 title"), "Class 4B 2");
  sim_->Run("drop " + zip.string() + "\nwait build\nframes 1\npress Yourpeople.Confirmyes\nframes 1");
  EXPECT_EQ(ShelfFolders().size(), 2u);
  EXPECT_EQ(TextOf("people status"), "\u201c" "Class 4B\u201d is on the shelf: 8 faces");
  // Not a zip at all: one message, nothing kept.
  std::ofstream(dir_ / "notes.zip") << "not an archive";
  sim_->Run("drop " + (dir_ / "notes.zip").string() + "\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people status").rfind("Nothing was kept: ", 0), 0u) << TextOf("people status");
  EXPECT_EQ(ShelfFolders().size(), 2u);
}

// A second pack of a title in a script of more bytes than letters, from the
// same folder dropped again and from its zip dropped twice, answered "Keep
// both": each is kept beside the first under the title and a number.
TEST_F(People, ASecondPackOfAChineseTitleIsKeptBeside) {
  const std::string title =
      "\xE5\x8C\x97\xE4\xBA\xAC\xE7\xAC\xAC\xE4\xB8\x80\xE4\xB8\xAD\xE5\xAD\xA6\xE4\xB8\x89\xE5\xB9\xB4"
      "\xE4\xBA\x8C\xE7\x8F\xAD\xE5\xAD\xA6\xE7\x94\x9F";  // 北京第一中学三年二班学生
  const fs::path photos = Photos(title, 8);
  sim_->Run("tap people btn\nframes 1\ndrop \"" + photos.string() + "\"\nwait build\nframes 1");
  sim_->Run("drop \"" + photos.string() + "\"\nwait build\nframes 1");
  EXPECT_EQ(TextOf("people row 1 title"), title);
  EXPECT_EQ(TextOf("people row 2 title"), title + " 2");
  EXPECT_EQ(TextOf("people status"), "\u201c" + title + " 2\u201d is ready: 8 faces");
  fs::path zip = dir_ / "class.zip";
  ASSERT_TRUE(PackArchive::Export((dir_ / "shelf" / "pack").string(), zip.string(), false).ok());
  for (int k = 3; k <= 4; ++k) {
    sim_->Run("drop " + zip.string() + "\nwait build\nframes 1");
    ASSERT_TRUE(Shown("people confirm")) << TextOf("people status");
    sim_->Run("press Yourpeople.Confirmno\nframes 1");  // Keep both
    EXPECT_EQ(TextOf("people status"), "\u201c" + title + " " + std::to_string(k) + "\u201d is on the shelf: 8 faces");
  }
  EXPECT_EQ(ShelfFolders().size(), 4u);
  for (const std::string& f : ShelfFolders()) EXPECT_NE(f[0], '.') << f << " was left behind";
}

// Photos and shared packs dropped together: the photos become a pack, and
// then each zip is read; the player is told what came of each.
TEST_F(People, ASharedPackDroppedWithPhotosIsReadToo) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Staff", 8).string() + "\"\nwait build\nframes 1");
  fs::path zip = dir_ / "staff.zip";
  ASSERT_TRUE(PackArchive::Export((dir_ / "shelf" / "staff").string(), zip.string(), false).ok());
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Remove\nframes 1\npress Yourpeople.Confirmyes\nframes 1");
  ASSERT_TRUE(ShelfFolders().empty());
  std::ofstream(dir_ / "notes.zip") << "not an archive";
  const fs::path photos = Photos("Class 4B", 8);
  sim_->Run("drop \"" + photos.string() + "\" " + zip.string() + " " + (dir_ / "notes.zip").string() +
            "\nwait build\nframes 2\nwait build\nframes 2\nwait build\nframes 2");
  EXPECT_EQ(ShelfFolders().size(), 2u);
  const std::string said = TextOf("people status");
  EXPECT_EQ(said.rfind("\u201c" "Class 4B\u201d is ready: 8 faces. \u201c" "Staff\u201d is on the shelf: 8 faces. "
                       "Nothing was kept: notes.zip: ", 0),
            0u)
      << said;
}

// A zip of plain photos, as a phone or `zip -r` makes it of a folder, is
// made into a pack as the folder would be, and what was unpacked is gone.
TEST_F(People, AZipOfPlainPhotosBecomesAPack) {
  if (std::system("command -v zip >/dev/null") != 0) GTEST_SKIP() << "no zip program";
  fs::path team = dir_ / "Team";
  for (int i = 1; i <= 6; ++i)
    test::SavePng(team / ("Person Number" + std::to_string(i) + ".png"), test::Solid(400, 320, static_cast<uint8_t>(i * 30), 90, 150));
  const fs::path zip = dir_ / "team9.zip";
  ASSERT_EQ(std::system(("cd \"" + dir_.string() + "\" && zip -q -9 -r team9.zip Team/").c_str()), 0);
  fs::remove_all(team);
  sim_->Run("tap people btn\nframes 1\ndrop " + zip.string() + "\nwait build\nframes 2\nwait build\nframes 2");
  EXPECT_EQ(TextOf("people status"), "\u201c" "Team\u201d is ready: 6 faces");
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"team"}) << "nothing unpacked is left";
  EXPECT_EQ(TextOf("people row 1 count"), "6 faces");
  sim_->Run("press Yourpeople.Play\nframes 2\npress GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackName(), "Team");
  for (int q = 1; q <= 4; ++q) EXPECT_EQ(sim_->PhotoName(q).rfind("Person Number", 0), 0u) << sim_->PhotoName(q);

  // One of text alone is refused in plain words.
  std::ofstream(dir_ / "notes.txt") << "no photos here";
  ASSERT_EQ(std::system(("cd \"" + dir_.string() + "\" && zip -q -9 notes.zip notes.txt").c_str()), 0);
  sim_->Run("tap people back\nframes 1\ntap people btn\nframes 1\ndrop " + (dir_ / "notes.zip").string() + "\nwait build\nframes 1");
  EXPECT_NE(TextOf("people status").find("notes.zip: holds no photos and no pack"), std::string::npos) << TextOf("people status");
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"team"});
}

// A tap on a pack's row opens its people; back on the list the row is still
// the chosen one, and the actions under the list act on it.
TEST_F(People, ATapOnARowOpensItsPeopleAndTheListActsOnItAfter) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 14).string() + "\"\nwait build\nframes 1");
  sim_->Run("drop \"" + Photos("Year 2", 6).string() + "\"\nwait build\nframes 1");
  ASSERT_EQ(TextOf("people row 2 title"), "Year 2");
  sim_->Run("tap people row 1\nframes 1");
  ASSERT_TRUE(Shown("people pack"));
  EXPECT_EQ(TextOf("pack page title"), "Class 4B");
  EXPECT_EQ(TextOf("pack page"), "1\u201312 of 14");
  sim_->Run("tap pack next\nframes 1");
  EXPECT_EQ(TextOf("pack page"), "13\u201314 of 14");
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people pack"));
  EXPECT_TRUE(Shown("people"));
  // The same pack opens where it was left; another at its first face.
  sim_->Run("tap people row 1\nframes 1");
  EXPECT_EQ(TextOf("pack page"), "13\u201314 of 14");
  sim_->Run("tap pack back\nframes 1\ntap people row 2\nframes 1");
  EXPECT_EQ(TextOf("pack page title"), "Year 2");
  EXPECT_TRUE(Shown("pack face 6"));
  EXPECT_FALSE(Shown("pack face 7"));
  sim_->Run("tap pack back\nframes 1\ntap people row 1\nframes 1");
  EXPECT_EQ(TextOf("pack page"), "1\u201312 of 14");
  sim_->Run("tap pack back\nframes 1");
  // The list's own actions take the row tapped last.
  sim_->Run("tap people rename\nframes 1\ntype Robins\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Renamed to \u201cRobins\u201d");
  sim_->Run("tap people play\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackTitle(), "Robins");
}

// A new start (on the page, a reload) opens the list with nothing tapped yet:
// the only pack there is is chosen, so its actions work at once; of two,
// none is chosen until the player picks one.
TEST_F(People, AListOpenedAfreshHasItsOnlyPackChosen) {
  auto restart = [&] {
    SimDriver::Options o;
    o.shelf = (dir_ / "shelf").string();
    o.makeMaker = [] { return std::make_unique<PackMakerThread>(); };
    sim_.reset();
    sim_ = std::make_unique<test::Sim>(o);
    sim_->Run("tap people btn\nframes 1");
  };
  auto playable = [&] {
    Object* play = sim_->Find("people play");
    return play && play->button && play->button->interactable;
  };
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 8).string() + "\"\nwait build\nframes 1");
  restart();
  ASSERT_EQ(TextOf("people row 1 title"), "Class 4B");
  EXPECT_TRUE(playable());
  sim_->Run("press Yourpeople.Play\nframes 2");
  EXPECT_EQ(sim_->GetEngine().GetContent().PackName(), "Class 4B");

  sim_->Run("key back\nframes 1\ntap people btn\nframes 1\ndrop \"" + Photos("Year 2", 6).string() +
            "\"\nwait build\nframes 1");
  restart();
  ASSERT_EQ(TextOf("people row 2 title"), "Year 2");
  EXPECT_FALSE(playable()) << "of two packs, neither is chosen for the player";
}

TEST_F(People, AShelflessGameSaysSoAndBuildsNothing) {
  // Ends the old game before the new one is built; assignment alone would have both alive for a
  // moment. The default Sim is given neither a shelf nor a maker.
  sim_.reset();
  sim_ = std::make_unique<test::Sim>();
  sim_->Run("tap people btn\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Packs cannot be kept on this device");
  // No "wait build" here, as no build is started; two frames are enough for the message.
  sim_->Run("drop \"" + Photos("Class", 8).string() + "\"\nframes 2");
  EXPECT_EQ(TextOf("people status"), "Packs cannot be made on this device");
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

class Naming : public People {
 protected:
  // Seven camera photos and one named after its person.
  fs::path CameraPhotos() {
    fs::path at = dir_ / "Class 5";
    for (int i = 0; i < 7; ++i)
      test::SavePng(at / ("IMG_00" + std::to_string(10 + i) + ".png"),
                    test::Solid(300, 400, static_cast<uint8_t>(i * 30), 90, 150));
    test::SavePng(at / "Ada Selby.png", test::Solid(300, 400, 250, 250, 20));
    return at;
  }
  std::vector<std::string> FaceNames() {
    std::vector<std::string> out;
    for (const auto& f : PackShelf((dir_ / "shelf").string()).Faces("class-5")) out.push_back(f.name);
    return out;
  }
};

TEST_F(Naming, CameraPhotosAreNamedOneFaceAtATimeAndEachNameIsKeptAsItIsTyped) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + CameraPhotos().string() + "\"\nwait build\nframes 1");
  ASSERT_TRUE(Shown("people naming"));
  EXPECT_EQ(TextOf("naming count"), "Face 1 of 7") << "the photo named after its person is not asked about";
  EXPECT_EQ(TextOf("naming name text"), "Tap here to type the name");
  // The face shown is its photo, with the frame the board will show.
  Object* photo = sim_->Find("naming photo");
  ASSERT_TRUE(photo && photo->image && photo->image->sprite);
  EXPECT_EQ(fs::path(photo->image->sprite->file).filename(), "IMG_0010.png");
  EXPECT_TRUE(Shown("naming edge top"));

  sim_->Run("type Bea Mills\nframes 1");
  EXPECT_EQ(TextOf("naming count"), "Face 2 of 7");
  EXPECT_EQ(FaceNames()[1], "Bea Mills") << "kept on the shelf at once";
  // A name that reads as one the pack has already is refused, and the face stays.
  sim_->Run("type Bea\xC2\xA0Mills\nframes 1");
  EXPECT_EQ(TextOf("naming count"), "Face 2 of 7");
  EXPECT_EQ(TextOf("naming status").rfind("Not kept: ", 0), 0u) << TextOf("naming status");
  sim_->Run("press Yourpeople.Nameskip\nframes 1");
  EXPECT_EQ(TextOf("naming count"), "Face 3 of 7");
  sim_->Run("press Yourpeople.Nameback\nframes 1\npress Yourpeople.Nametype\nframes 1\ntype Cy Dunn\nframes 1");
  EXPECT_EQ(TextOf("naming count"), "Face 3 of 7");
  sim_->Run("press Yourpeople.Nameback\nframes 1");
  EXPECT_EQ(TextOf("naming name text"), "Cy Dunn");
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people naming"));
  EXPECT_EQ(TextOf("people status"), "\u201c" "Class 5\u201d is ready: 5 faces still to name");
  std::vector<std::string> names = FaceNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ada Selby", "Bea Mills", "Cy Dunn", "IMG_0012", "IMG_0013", "IMG_0014",
                                             "IMG_0015", "IMG_0016"}));
  // The pack plays with the names it was given.
  sim_->Run("press Yourpeople.Play\nframes 2");
  const auto* pool = sim_->GetEngine().GetContent().Pool("both");
  ASSERT_NE(pool, nullptr);
  bool bea = false;
  for (const Sprite* s : *pool) bea = bea || s->name == "Bea Mills";
  EXPECT_TRUE(bea);
}

// Camera photos in a zip are named as those of a folder are: their photos
// unpacked stay while the faces are named and framed, and go after.
TEST_F(Naming, CameraPhotosFromAZipAreNamedAndWhatWasUnpackedGoesAfter) {
  if (std::system("command -v zip >/dev/null") != 0) GTEST_SKIP() << "no zip program";
  const fs::path photos = CameraPhotos();
  ASSERT_EQ(std::system(("cd \"" + dir_.string() + "\" && zip -q -9 -r class5.zip \"Class 5\"").c_str()), 0);
  fs::remove_all(photos);
  sim_->Run("tap people btn\nframes 1\ndrop " + (dir_ / "class5.zip").string() + "\nwait build\nframes 2\nwait build\nframes 1");
  ASSERT_TRUE(Shown("people naming"));
  EXPECT_EQ(TextOf("naming count"), "Face 1 of 7");
  Object* photo = sim_->Find("naming photo");
  ASSERT_TRUE(photo && photo->image && photo->image->sprite);
  const fs::path shown = photo->image->sprite->file;
  EXPECT_EQ(shown.filename(), "IMG_0010.png");
  EXPECT_TRUE(fs::exists(shown)) << "the photo unpacked is there while it is named";
  EXPECT_EQ(shown.parent_path().filename(), "Class 5");
  sim_->Run("type Bea Mills\nframes 1\nkey back\nframes 2");
  EXPECT_FALSE(Shown("people naming"));
  const std::vector<std::string> names = FaceNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Bea Mills"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "IMG_0010"), names.end()) << "the face named is the one shown";
  EXPECT_FALSE(fs::exists(shown.parent_path())) << "what was unpacked is gone";
  EXPECT_EQ(ShelfFolders(), std::vector<std::string>{"class-5"});
}

TEST_F(Naming, AFaceFramedByADragIsMadeAgainFromItsPhotoAndKeepsItsFrame) {
  // A portrait whose upper half is red, lower half blue: the default frame
  // shows mostly red; dragged down to the foot, it shows blue.
  fs::path at = dir_ / "Staff";
  for (int i = 0; i < 6; ++i) {
    pack::Pixels px = test::Solid(300, 800, 200, 30, 30);
    for (int y = 400; y < 800; ++y)
      for (int x = 0; x < 300; ++x) px.At(x, y)[0] = 30, px.At(x, y)[2] = static_cast<uint8_t>(200 + i);
    test::SavePng(at / ("IMG_10" + std::to_string(i) + ".png"), px);
  }
  sim_->Run("tap people btn\nframes 1\ndrop \"" + at.string() + "\"\nwait build\nframes 1");
  ASSERT_TRUE(Shown("people naming"));
  auto faces = [&] { return PackShelf((dir_ / "shelf").string()).Faces("staff"); };
  PackShelf::Face before = faces()[0];
  EXPECT_EQ(before.photo, "IMG_100.png");
  EXPECT_EQ(before.photoW, 300);
  EXPECT_EQ(before.photoH, 800);
  EXPECT_EQ(before.frame[1], (800 - 236) / 10) << "the default frame of a portrait keeps its upper part";
  // Closer, then down to the foot of the photo.
  sim_->Run("press Yourpeople.Framezoom(1)\nframes 1\ndrag naming edge top naming zoom in\nframes 1");
  sim_->Run("type Ada Brook\nframes 2");
  EXPECT_EQ(TextOf("naming count"), "Face 2 of 6");
  PackShelf::Face after = faces()[0];
  EXPECT_EQ(after.name, "Ada Brook");
  EXPECT_NE(after.picture, before.picture) << "a picture of a file name of its own";
  EXPECT_FALSE(fs::exists(before.picture)) << "the old picture is gone";
  EXPECT_LT(after.frame[2], before.frame[2]) << "closer";
  EXPECT_GT(after.frame[1], before.frame[1]) << "lower";
  pack::Decoded made = pack::DecodePhoto(after.picture, 336, 264);
  ASSERT_EQ(made.error, "");
  EXPECT_GT(made.pixels.At(168, 200)[2], 150) << "the picture shows the part of the photo framed";
  // The others are as they were.
  EXPECT_EQ(fs::path(faces()[1].picture).filename(), "img-101.jpg");
  EXPECT_EQ(faces()[1].frame[1], before.frame[1]);
}

// The frame over the photo, in canvas units, from its four edges (each
// drawn just outside it).
struct FrameBox {
  float l, t, r, b;
  float W() const { return r - l; }
  float H() const { return t - b; }
};

TEST_F(Naming, APinchTheWheelAndTheKeysFrameTheFaceAboutTheirPointWithinItsLimits) {
  fs::path at = dir_ / "Staff";
  for (int i = 0; i < 6; ++i)
    test::SavePng(at / ("IMG_20" + std::to_string(i) + ".png"), test::Solid(600, 800, 40, static_cast<uint8_t>(i * 30), 90));
  sim_->Run("tap people btn\nframes 1\ndrop \"" + at.string() + "\"\nwait build\nframes 1");
  ASSERT_TRUE(Shown("people naming"));
  auto rect = [&](const std::string& name) { return sim_->Find(name)->WorldRect(); };
  auto frame = [&] {
    Rect t = rect("naming edge top"), b = rect("naming edge bottom"), l = rect("naming edge left"), r = rect("naming edge right");
    return FrameBox{l.cx + l.w / 2, t.cy - t.h / 2, r.cx - r.w / 2, b.cy + b.h / 2};
  };
  const Rect photo = rect("naming photo");
  const float widest = std::min(photo.w, photo.h * 336 / 264);
  auto inside = [&](const FrameBox& f) {
    const float e = 0.01f;
    return f.l >= photo.cx - photo.w / 2 - e && f.r <= photo.cx + photo.w / 2 + e && f.b >= photo.cy - photo.h / 2 - e &&
           f.t <= photo.cy + photo.h / 2 + e;
  };
  auto point = [](float x, float y) { return std::to_string(x) + "," + std::to_string(y); };
  FrameBox a = frame();
  ASSERT_NEAR(a.W(), widest, 0.5f) << "a portrait opens at its widest frame";

  // Two fingers spread to twice their distance about a point off the
  // frame's centre: half as wide, and the point keeps its place in it.
  float px = a.l + 0.25f * a.W(), py = a.t - 0.3f * a.H();
  sim_->Run("pinch " + point(px, py) + " 2\nframes 1");
  FrameBox b = frame();
  EXPECT_NEAR(b.W(), a.W() / 2, 0.01f);
  EXPECT_NEAR(b.H(), a.H() / 2, 0.01f);
  EXPECT_NEAR((px - b.l) / b.W(), 0.25f, 1e-3f);
  EXPECT_NEAR((b.t - py) / b.H(), 0.3f, 1e-3f);
  // The wheel, a notch toward the player, about another point.
  px = b.l + 0.6f * b.W(), py = b.t - 0.5f * b.H();
  sim_->Run("wheel " + point(px, py) + " -1\nframes 1");
  FrameBox c = frame();
  EXPECT_NEAR(c.W(), b.W() * 1.25f, 0.01f);
  EXPECT_NEAR((px - c.l) / c.W(), 0.6f, 1e-3f);
  EXPECT_NEAR((c.t - py) / c.H(), 0.5f, 1e-3f);
  // + and - about the frame's own centre.
  sim_->Run("key plus\nframes 1");
  FrameBox d = frame();
  EXPECT_NEAR(d.W(), c.W() / 1.25f, 0.01f);
  EXPECT_NEAR(d.l + d.r, c.l + c.r, 0.01f);
  EXPECT_NEAR(d.t + d.b, c.t + c.b, 0.01f);
  sim_->Run("key minus\nframes 1");
  EXPECT_NEAR(frame().W(), c.W(), 0.01f);

  // The limits: four times closer than the widest at most, never wider
  // than the widest, always inside the photo, wherever the fingers are.
  const float corner[2] = {photo.cx + photo.w / 2 - 1, photo.cy - photo.h / 2 + 1};
  sim_->Run("pinch " + point(corner[0], corner[1]) + " 20\nframes 1");
  FrameBox e = frame();
  EXPECT_NEAR(e.W(), widest / 4, 0.01f);
  EXPECT_TRUE(inside(e));
  sim_->Run("pinch " + point(corner[0], corner[1]) + " 0.05\nframes 1\npinch naming photo 0.5\nframes 1");
  EXPECT_NEAR(frame().W(), widest, 0.01f);
  EXPECT_TRUE(inside(frame()));

  // The arrows move the frame a tenth of its size, not the focus.
  sim_->Run("pinch naming photo 2\nframes 1");
  FrameBox f = frame();
  sim_->Run("key left\nframes 1\nkey down\nframes 1");
  FrameBox g = frame();
  EXPECT_NEAR(g.l, f.l - f.W() / 10, 0.01f);
  EXPECT_NEAR(g.t, f.t - f.H() / 10, 0.01f);
  EXPECT_EQ(sim_->GetEngine().Focused(), nullptr);
  // A pinch on the words under the photo frames nothing.
  sim_->Run("pinch naming count 3\nframes 1");
  EXPECT_NEAR(frame().W(), g.W(), 0.01f);

  // What is kept is the frame shown, in the photo's pixels.
  sim_->Run("type Ada Brook\nframes 2");
  ASSERT_EQ(TextOf("naming count"), "Face 2 of 6");
  PackShelf::Face kept = PackShelf((dir_ / "shelf").string()).Faces("staff")[0];
  ASSERT_EQ(kept.name, "Ada Brook");
  const float k = 600 / photo.w;
  EXPECT_NEAR(kept.frame[0], (g.l - (photo.cx - photo.w / 2)) * k, 1);
  EXPECT_NEAR(kept.frame[1], ((photo.cy + photo.h / 2) - g.t) * k, 1);
  EXPECT_NEAR(kept.frame[2], g.W() * k, 1);
  EXPECT_NEAR(kept.frame[3], g.H() * k, 1);
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// The card lines of a study file, by face name (the last field).
std::map<std::string, std::string> Cards(const fs::path& file) {
  std::map<std::string, std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("card ", 0) != 0) continue;
    // "card", then numbers, then the name.
    size_t at = 5;
    while (at < line.size() && line.find_first_not_of("0123456789.-", at) != at) at = line.find(' ', at) + 1;
    out[line.substr(at)] = line;
  }
  return out;
}

TEST_F(People, ThePackPageShowsItsPeopleAndEachChangeKeepsTheOthersStudy) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 14).string() + "\"\nwait build\nframes 1");
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Study\nframes 2\npress Studyscreen.Recognise\nframes 1");
  sim_->Run("press GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  sim_->Run("wrong 2\nseconds 1\nanswer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  fs::path study = dir_ / "shelf" / "class-4b" / "study.txt";
  std::map<std::string, std::string> before = Cards(study);
  ASSERT_GE(before.size(), 2u);

  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Openpack\nframes 1");
  ASSERT_TRUE(Shown("people pack"));
  EXPECT_EQ(TextOf("pack page title"), "Class 4B");
  EXPECT_NE(TextOf("pack page count").find("14 people: "), std::string::npos) << TextOf("pack page count");
  EXPECT_TRUE(Shown("pack face 12"));
  EXPECT_EQ(TextOf("pack page"), "1\u201312 of 14");
  // Each face's state in words: the studied ones are learning, the rest new.
  int learning = 0, fresh = 0;
  for (int k = 1; k <= 12; ++k) {
    std::string state = TextOf("pack face " + std::to_string(k) + " state text");
    std::string name = TextOf("pack face " + std::to_string(k) + " name");
    EXPECT_EQ(state == "\u25D1 Learning", before.count(name) == 1) << name << ": " << state;
    learning += state == "\u25D1 Learning";
    fresh += state == "\u2022 New";
  }
  EXPECT_EQ(learning + fresh, 12);
  sim_->Run("press Yourpeople.Facepage(1)\nframes 1");
  EXPECT_EQ(TextOf("pack page"), "13\u201314 of 14");
  EXPECT_FALSE(Shown("pack face 3"));
  sim_->Run("press Yourpeople.Facepage(-1)\nframes 1");

  // The faces to change: one studied (renamed), one not (its photo replaced),
  // one more (removed); the others' study must stay as it was.
  std::string studied = before.begin()->first, other, third;
  for (int k = 1; k <= 12; ++k) {
    std::string name = TextOf("pack face " + std::to_string(k) + " name");
    if (before.count(name)) continue;
    (other.empty() ? other : third.empty() ? third : name) = other.empty() ? name : third.empty() ? name : third;
  }
  ASSERT_FALSE(other.empty());
  ASSERT_FALSE(third.empty());
  auto cellOf = [&](const std::string& name) {
    for (int k = 1; k <= 12; ++k)
      if (TextOf("pack face " + std::to_string(k) + " name") == name) return k;
    return 0;
  };
  sim_->Run("press Yourpeople.Openface(" + std::to_string(cellOf(studied)) + ")\nframes 1");
  ASSERT_TRUE(Shown("people face"));
  EXPECT_EQ(TextOf("face page name"), studied);
  EXPECT_EQ(TextOf("face page state"), "Learning");
  sim_->Run("press Yourpeople.Facerename\nframes 1\ntype Zed Newname\nframes 1");
  EXPECT_EQ(TextOf("face page name"), "Zed Newname");
  sim_->Run("key back\nframes 1");
  EXPECT_FALSE(Shown("people face"));

  fs::path photo = dir_ / "new.png";
  test::SavePng(photo, test::Solid(400, 600, 250, 250, 0));
  std::string old = PackShelf((dir_ / "shelf").string()).Faces("class-4b")[0].picture;
  sim_->Run("press Yourpeople.Openface(" + std::to_string(cellOf(other)) + ")\nframes 1\npress Yourpeople.Facereplace\nframes 1");
  sim_->Run("drop \"" + photo.string() + "\"\nframes 3");
  EXPECT_EQ(TextOf("face page status"), "The photo is replaced");
  std::string picture;
  for (const auto& f : PackShelf((dir_ / "shelf").string()).Faces("class-4b"))
    if (f.name == other) picture = f.picture;
  pack::Decoded made = pack::DecodePhoto(picture, 336, 264);
  ASSERT_EQ(made.error, "") << picture;
  EXPECT_GT(made.pixels.At(168, 132)[1], 200) << "the new photo's picture";
  sim_->Run("key back\nframes 1");

  sim_->Run("press Yourpeople.Openface(" + std::to_string(cellOf(third)) + ")\nframes 1\npress Yourpeople.Faceremove\nframes 1");
  EXPECT_TRUE(Shown("people confirm"));
  sim_->Run("press Yourpeople.Confirmyes\nframes 1");
  EXPECT_FALSE(Shown("people face"));
  EXPECT_NE(TextOf("pack page count").find("13 people: "), std::string::npos) << TextOf("pack page count");

  // In the file: every other face's study line is as it was.
  std::map<std::string, std::string> after = Cards(study);
  for (const auto& [name, line] : before)
    if (name != studied) EXPECT_EQ(after[name], line) << name;
  std::vector<std::string> names;
  for (const auto& f : PackShelf((dir_ / "shelf").string()).Faces("class-4b")) names.push_back(f.name);
  EXPECT_EQ(std::count(names.begin(), names.end(), third), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Zed Newname"), 1);
  // And the book reads them back so.
  std::unique_ptr<Studybook> book = Studybook::Open(sim_->GetEngine(), (dir_ / "shelf" / "class-4b").string());
  for (const auto& [name, line] : before)
    if (name != studied) EXPECT_NE(book->Deal().Find(name), nullptr) << name;
  book.reset();
  sim_->Run("press Yourpeople.Study\nframes 2\nseconds 1");
  std::map<std::string, std::string> played = Cards(study);
  for (const auto& [name, line] : before)
    if (name != studied) EXPECT_EQ(played.count(name), 1u) << name << " after studying on";
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A face of a kept pack framed again from the photo the pack keeps: the
// framing step opens on that photo at the face's frame; Cancel changes
// nothing, Done makes the picture again from the frame chosen; everyone's
// study, the reframed face's too, stays as it was.
TEST_F(People, AFaceIsFramedAgainFromItsKeptPhotoAndEveryonesStudyStays) {
  // Gradients, so that a picture made from any other window of the photo
  // differs from the right one everywhere.
  fs::path at = dir_ / "Class 4B";
  for (int i = 0; i < 8; ++i) {
    pack::Pixels px = test::Solid(600, 800, 0, 0, static_cast<uint8_t>(20 * i));
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 600; ++x) px.At(x, y)[0] = static_cast<uint8_t>(x * 255 / 599), px.At(x, y)[1] = static_cast<uint8_t>(y * 255 / 799);
    test::SaveJpeg(at / ("Pupil " + std::to_string(10 + i) + ".jpg"), px);
  }
  sim_->Run("tap people btn\nframes 1\ndrop \"" + at.string() + "\"\nwait build\nframes 1");
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Study\nframes 2\npress Studyscreen.Recognise\nframes 1");
  sim_->Run("press GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  sim_->Run("wrong 2\nseconds 1\nanswer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  const fs::path pack = dir_ / "shelf" / "class-4b", study = pack / "study.txt";
  const std::map<std::string, std::string> before = Cards(study);
  ASSERT_GE(before.size(), 2u);
  auto faces = [&] { return PackShelf((dir_ / "shelf").string()).Faces("class-4b"); };
  // A face that has been studied, so its own study must stay too.
  size_t k = 0;
  while (k < faces().size() && !before.count(faces()[k].name)) ++k;
  ASSERT_LT(k, faces().size());
  const PackShelf::Face was = faces()[k];
  ASSERT_EQ(PackShelf::SourceProblem(was), "") << "a face made here keeps its photo";

  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Openpack\nframes 1");
  sim_->Run("tap pack face " + std::to_string(k + 1) + "\nframes 1");
  ASSERT_TRUE(Shown("people face"));
  ASSERT_EQ(TextOf("face page name"), was.name);
  ASSERT_TRUE(Shown("face page reframe"));
  sim_->Run("tap face page reframe\nframes 1");
  ASSERT_TRUE(Shown("people naming"));
  EXPECT_EQ(TextOf("naming title"), "Frame the face");
  EXPECT_EQ(TextOf("naming count"), was.name);
  EXPECT_FALSE(Shown("naming name")) << "no name is asked";
  EXPECT_FALSE(Shown("naming skip"));
  EXPECT_TRUE(Shown("reframe done"));
  Object* photo = sim_->Find("naming photo");
  ASSERT_TRUE(photo && photo->image && photo->image->sprite);
  EXPECT_EQ(photo->image->sprite->file, was.source) << "the photo the pack keeps";
  // It opens at the face's frame.
  auto rect = [&](const std::string& name) { return sim_->Find(name)->WorldRect(); };
  auto frame = [&] {
    Rect t = rect("naming edge top"), b = rect("naming edge bottom"), l = rect("naming edge left"), r = rect("naming edge right");
    return FrameBox{l.cx + l.w / 2, t.cy - t.h / 2, r.cx - r.w / 2, b.cy + b.h / 2};
  };
  const Rect box = rect("naming photo");
  const float s = box.w / 600;
  FrameBox f = frame();
  EXPECT_NEAR((f.l - (box.cx - box.w / 2)) / s, was.frame[0], 1.5);
  EXPECT_NEAR(((box.cy + box.h / 2) - f.t) / s, was.frame[1], 1.5);
  EXPECT_NEAR(f.W() / s, was.frame[2], 1.5);

  // Cancel (the back key) changes nothing.
  const std::string manifest = Slurp(pack / "manifest.json");
  sim_->Run("pinch naming photo 2\nframes 1\nkey back\nframes 3");
  EXPECT_FALSE(Shown("people naming"));
  EXPECT_TRUE(Shown("people face"));
  EXPECT_EQ(Slurp(pack / "manifest.json"), manifest);
  EXPECT_TRUE(fs::exists(was.picture));

  // Closer by a pinch and the wheel, moved by a drag and the keys, then Done.
  sim_->Run("tap face page reframe\nframes 1\npinch naming photo 2\nframes 1\nwheel naming photo 1\nframes 1");
  sim_->Run("drag naming edge top naming zoom in\nframes 1\nkey right\nframes 1\ntap reframe done\nframes 3");
  EXPECT_FALSE(Shown("people naming"));
  EXPECT_TRUE(Shown("people face"));
  EXPECT_EQ(TextOf("face page status"), "The new frame is kept");
  const PackShelf::Face now = faces()[k];
  EXPECT_EQ(now.name, was.name);
  EXPECT_NE(now.picture, was.picture) << "a picture of a file name of its own";
  EXPECT_FALSE(fs::exists(was.picture));
  EXPECT_EQ(now.source, was.source) << "the same photo kept";
  EXPECT_LT(now.frame[2], was.frame[2] / 2) << "closer";
  EXPECT_GT(now.frame[1], was.frame[1]) << "lower";
  EXPECT_GT(now.frame[0], was.frame[0]) << "to the right";

  // The picture is the window of the photo chosen: pixel for pixel, to
  // the JPEG's rounding.
  pack::Decoded made = pack::DecodePhoto(now.picture, 336, 264), kept = pack::DecodePhoto(now.source, 600, 800);
  ASSERT_EQ(made.error, "");
  ASSERT_EQ(kept.error, "");
  ASSERT_EQ(kept.pixels.w, 600);
  pack::Pixels want = pack::Resize(kept.pixels, {now.frame[0], now.frame[1], now.frame[2], now.frame[3]}, 336, 264);
  double diff = 0;
  for (int y = 0; y < 264; ++y)
    for (int x = 0; x < 336; ++x)
      for (int c = 0; c < 2; ++c) diff += std::abs(made.pixels.At(x, y)[c] - want.At(x, y)[c]);
  diff /= 336.0 * 264 * 2;
  EXPECT_LT(diff, 4) << "mean difference from the window of the photo";
  // The pack's grid draws the new picture.
  Object* cell = sim_->Find("pack face " + std::to_string(k + 1) + " photo");
  ASSERT_TRUE(cell && cell->image && cell->image->sprite);
  EXPECT_EQ(cell->image->sprite->file, now.picture);
  // Drawn in its own colours, not tinted by the empty tile's.
  for (Object* shown : {cell, sim_->Find("face page photo")}) EXPECT_TRUE(shown->image->color == Color::White()) << shown->Name();

  // In the file: every face's study as it was, the reframed face's too.
  EXPECT_EQ(Cards(study), before);

  // A face whose kept photo is lost, or that never had one, is not offered
  // a new frame; the lost one is named in the log.
  const size_t lost = k == 0 ? 1 : 0, none = k == 2 || lost == 2 ? 3 : 2;
  fs::remove(faces()[lost].source);
  nlohmann::json m = nlohmann::json::parse(Slurp(pack / "manifest.json"));
  for (json& e : m["everyone"])
    if (e["name"] == faces()[none].name) e.erase("source");
  std::ofstream(pack / "manifest.json") << m.dump(1);
  sim_->GetEngine().GetLog().Take();
  // The pack opened again reads its manifest afresh.
  const std::string reopen = "key back\nframes 1\ntap pack back\nframes 1\ntap people row 1\nframes 1\ntap pack face ";
  sim_->Run(reopen + std::to_string(lost + 1) + "\nframes 1");
  ASSERT_EQ(TextOf("face page name"), faces()[lost].name);
  EXPECT_FALSE(Shown("face page reframe"));
  std::vector<std::string> log = sim_->GetEngine().GetLog().Take();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
    return l.find("cannot be framed again") != std::string::npos && l.find(faces()[lost].source) != std::string::npos;
  }));
  sim_->Run(reopen + std::to_string(none + 1) + "\nframes 1");
  ASSERT_EQ(TextOf("face page name"), faces()[none].name);
  EXPECT_FALSE(Shown("face page reframe"));
  log = sim_->GetEngine().GetLog().Take();
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.find("framed again") != std::string::npos; }));
  sim_->Run("call Yourpeople.Facereframe\nframes 1");
  EXPECT_FALSE(Shown("people naming"));
}

TEST_F(People, AddPeopleMakesEachNewPhotoAFaceAndNamesTheCameraOnes) {
  sim_->Run("tap people btn\nframes 1\ndrop \"" + Photos("Class 4B", 9).string() + "\"\nwait build\nframes 1");
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Study\nframes 2\npress Studyscreen.Recognise\nframes 1");
  sim_->Run("press GameMenu.Sizedeclare(240)\nframes 1\npress Randomgenerate.Setno(1)\nframes 2");
  sim_->Run("answer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 5");
  sim_->Run("call Randomgenerate.Backoff\nframes 2\nkey back\nframes 1\ntap people btn\nframes 1");
  fs::path study = dir_ / "shelf" / "class-4b" / "study.txt";
  std::map<std::string, std::string> before = Cards(study);
  ASSERT_FALSE(before.empty());
  sim_->Run("tap people row 1\nframes 1\ntap pack back\nframes 1\npress Yourpeople.Openpack\nframes 1\npress Yourpeople.Addpeople\nframes 1");
  EXPECT_EQ(TextOf("people status"), "Drop the new people's photos on this window");
  fs::path more = dir_ / "New staff";
  test::SavePng(more / "Nia Ortiz.png", test::Solid(300, 400, 10, 200, 10));
  test::SavePng(more / "IMG_0042.png", test::Solid(300, 400, 200, 10, 10));
  sim_->Run("drop \"" + more.string() + "\"\nframes 3");
  EXPECT_EQ(TextOf("pack page count").rfind("11 people: ", 0), 0u) << TextOf("pack page count");
  ASSERT_TRUE(Shown("people naming")) << "the camera's photo is named";
  EXPECT_EQ(TextOf("naming count"), "Face 1 of 1");
  sim_->Run("type Kai Lund\nframes 1");
  EXPECT_FALSE(Shown("people naming"));
  std::vector<std::string> names;
  for (const auto& f : PackShelf((dir_ / "shelf").string()).Faces("class-4b")) names.push_back(f.name);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Nia Ortiz"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Kai Lund"), 1);
  EXPECT_EQ(names.size(), 11u);
  // The study of the faces there before is as it was.
  EXPECT_EQ(Cards(study), before);
}

}  // namespace
}  // namespace ff
