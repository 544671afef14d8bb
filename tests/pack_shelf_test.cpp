// The shelf of the player's own packs: names that may reach a path, titles,
// taking a built pack in, renaming, deleting, and the persistence hook.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "packs/PackShelf.h"
#include "platform/io/TempClaim.h"
#include "platform/headless/SimDriver.h"
#include "tests/PackFixture.h"
#include "platform/formats/PackNames.h"
#include "tests/pack_photos.h"
#include "packs/Pack.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// A title or name as the player types it, with part of the reason it is
// refused for (null when it is kept) and what is kept of it.
struct Typed {
  std::string text;
  const char* problem;
  std::string kept;
};

// Gives each test a shelf folder of its own, named from the process id and the test name, so that
// tests run side by side do not meet. Built leaves a pack in the shelf's temporary folder, and
// Adopted also hands it to the shelf.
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
    // The path returned is still outside the shelf's list; the pack joins it only when the caller
    // passes the path to Adopt.
    test::TestPack pack;
    pack.Unsplit(faces, title);
    std::string at = shelf.TempFolder();
    fs::copy(pack.Dir(), at, fs::copy_options::recursive);
    return at;
  }
  // Adopt returns the reason for a refusal, empty on success, and gives the chosen folder name
  // through its second argument. The check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  std::string Adopted(PackShelf& shelf, const std::string& title, int faces = 8) {
    std::string name;
    EXPECT_EQ(shelf.Adopt(Built(shelf, title, faces), name), "");
    return name;
  }

  fs::path root_;
};

// One list of bad names goes through Path, Delete and Rename, since each of them turns a name into
// a place on disk.
TEST_F(Shelf, OnlyItsOwnFolderNamesReachAPath) {
  PackShelf shelf(root_.string());
  std::string name = Adopted(shelf, "Class 4B");
  EXPECT_EQ(name, "class-4b");
  EXPECT_EQ(shelf.Path(name), (root_ / "class-4b").string());
  // This folder has a well-formed manifest, so its capital letter is what must keep it out.
  // "nothing-here" is the opposite case: a well-formed name with no folder behind it.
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
  // After all the refused deletes and renames, both folders must still be there. Several of the
  // bad names, such as "class-4b/..", would lead to real folders if joined to the root.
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
  // JSON of the wrong shapes: a format that is no text, a list that is no list.
  fs::create_directories(root_ / "numbered");
  std::ofstream(root_ / "numbered" / "manifest.json") << R"({"format":5,"version":1,"everyone":[]})";
  fs::create_directories(root_ / "listless");
  std::ofstream(root_ / "listless" / "manifest.json") << R"([{"format":"fourfaces-pack"}])";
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

// A title already taken gets a number, in the folder name as "-2" and in the title as " 2", and
// the count goes on to 3. The face counts 8 and 12 tell which pack is which.
TEST_F(Shelf, AdoptingOverATitleKeepsBothUnderDifferentNames) {
  PackShelf shelf(root_.string());
  std::string first = Adopted(shelf, "Class 4B", 8);
  // A file added to the first pack after its adoption shows later that the folder was left alone,
  // not written again.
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

// Titles of any script, and of any length up to the menu's: a second one is
// cut between letters, never inside one, so the manifest stays text.
TEST_F(Shelf, ASecondPackOfATitleInAnyScriptIsKeptBeside) {
  const std::string titles[] = {
      "\xE5\x8C\x97\xE4\xBA\xAC\xE7\xAC\xAC\xE4\xB8\x80\xE4\xB8\xAD\xE5\xAD\xA6\xE4\xB8\x89\xE5\xB9\xB4"
      "\xE4\xBA\x8C\xE7\x8F\xAD\xE5\xAD\xA6\xE7\x94\x9F",  // 北京第一中学三年二班学生: 12 letters, 36 bytes
      "\xCE\x9C\xCE\xB1\xCE\xB8\xCE\xB7\xCF\x84\xCE\xAD\xCF\x82 \xCF\x84\xCE\xB7\xCF\x82 \xCE\xA4\xCE\xAC\xCE\xBE\xCE\xB7\xCF\x82 "
      "\xCE\x93\xCE\xB9\xCE\xB1\xCE\xBD\xCE\xBD\xCE\xB9\xCE\xBD\xCE\xB1",  // Μαθητές της Τάξης Γιαννινα: 26 letters
      std::string(29, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9",  // 32 letters, the cut among two-byte ones
      "Jose\xCC\x81 Jose\xCC\x81 Jose\xCC\x81 Jose\xCC\x81 Jose\xCC\x81 Jo",  // a combining accent at the cut
  };
  for (const std::string& title : titles) {
    PackShelf shelf((root_ / std::to_string(&title - titles)).string());
    std::string first = Adopted(shelf, title), second = Adopted(shelf, title);
    ASSERT_FALSE(second.empty()) << title;
    ASSERT_NE(first, second);
    auto list = shelf.List();
    ASSERT_EQ(list.size(), 2u) << title;
    const std::string kept = list[0].name == second ? list[0].title : list[1].title;
    EXPECT_TRUE(pack::CheckPackTitle(kept).ok()) << kept << ": " << pack::CheckPackTitle(kept).problem;
    EXPECT_EQ(kept.substr(kept.size() - 2), " 2") << kept;
    const std::string normal = pack::CheckPackTitle(title).normal;
    EXPECT_EQ(pack::FirstLetters(normal, pack::Letters(kept) - 2), kept.substr(0, kept.size() - 2)) << kept;
    // The manifest that was rewritten still reads as text.
    std::ifstream manifest(root_ / std::to_string(&title - titles) / second / "manifest.json");
    EXPECT_FALSE(nlohmann::json::parse(manifest, nullptr, false).is_discarded()) << kept;
  }
}

// A refused folder is deleted by Adopt itself, so the caller has nothing to clear up after an
// error.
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
  Adopted(shelf, "Year 2");
  const Typed cases[] = {
      {"  Year 5 Robins ", nullptr, "Year 5 Robins"},
      {"Zo\xC3\xAB's class", nullptr, "Zo\xC3\xAB's class"},
      {std::string(32, 'x'), nullptr, std::string(32, 'x')},
      {"Year\xC2\xA0" "3", nullptr, "Year 3"},           // kept with a plain space
      {"Lớp 3A \xE5\x8C\x97\xE4\xBA\xAC", nullptr, "Lớp 3A \xE5\x8C\x97\xE4\xBA\xAC"},
      {"", "empty", ""},
      {"   ", "at least one letter", ""},
      {"\xC2\xA0", "at least one letter", ""},            // only a no-break space
      {"\xE3\x85\xA4", "invisible", ""},                 // only U+3164, blank on screen
      {"\xE2\xA0\x80", "invisible", ""},                 // only U+2800
      {std::string(33, 'x'), "33 letters long", ""},
      {"Tab\there", "control", ""},
      {"Zero\xE2\x80\x8Bwidth", "invisible", ""},
      {"Class\xE2\x81\xA7 4B", "writing direction", ""},  // U+2067
      {"Class\xD8\x9C 4B", "writing direction", ""},      // U+061C
      {"Class\xE1\xA0\x8E 4B", "invisible", ""},         // U+180E
      {"Class\xE2\x80\xA8" "4B", "line break", ""},      // U+2028
      {"Bad \xFF byte", "UTF-8", ""},
      {"Staff", "another pack is called", ""},
      {"Year\xC2\xA0" "2", "another pack is called \"Year 2\"", ""},
      {"Year  2", "another pack is called \"Year 2\"", ""},
  };
  auto titleOf = [&](const std::string& n) {
    for (const auto& e : shelf.List())
      if (e.name == n) return e.title;
    return std::string();
  };
  for (const Typed& c : cases) {
    std::string before = titleOf(name);
    std::string why = shelf.Rename(name, c.text);
    std::string after = titleOf(name);
    if (c.problem) {
      EXPECT_NE(why.find(c.problem), std::string::npos) << "'" << c.text << "': " << why;
      EXPECT_EQ(after, before) << "'" << c.text << "'";
    } else {
      EXPECT_EQ(why, "") << "'" << c.text << "'";
      EXPECT_EQ(after, c.kept);
    }
  }
  // The folder keeps its name: nothing the player types reaches a path.
  EXPECT_TRUE(fs::exists(root_ / name / "manifest.json"));
}

// A face's name, renamed or added on the device, passes the one rule of
// every name and is compared as every other door compares it.
TEST_F(Shelf, FaceNamesFollowTheOneRuleOfNames) {
  PackShelf shelf(root_.string());
  std::string name = Adopted(shelf, "Class 4B");
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& f : shelf.Faces(name)) out.push_back(f.name);
    return out;
  };
  // Forty letters, two of them carrying combining marks.
  std::string forty = "Nguye\xCC\x82\xCC\x83n Thi\xCC\xA3 Minh Khai Ana Maria Jose Luis";
  ASSERT_EQ(pack::Letters(forty), 40);
  const Typed cases[] = {
      {"  Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B Minh Khai ", nullptr, "Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B Minh Khai"},
      {"Zoe\xCC\x88 Ma\xCC\x81rquez", nullptr, "Zo\xC3\xAB M\xC3\xA1rquez"},  // kept composed
      {"Maximilian Alexander Schmidt", nullptr, "Maximilian Alexander Schmidt"},
      {forty, nullptr, pack::CheckPersonName(forty).normal},
      {forty + "s", "41 letters long", ""},
      {"Ann\xC2\xA0Lee", nullptr, "Ann Lee"},
      {"everyone 1", "\xE2\x80\x9C" "everyone 1\xE2\x80\x9D is in this pack already", ""},
      {"everyone  1", "is in this pack already", ""},
      {"everyone\xC2\xA0" "1", "is in this pack already", ""},
      {"\xEF\xBD\x85very\xEF\xBD\x8F" "ne 1", "reads the same as \xE2\x80\x9C" "everyone 1\xE2\x80\x9D", ""},  // full width
      {"every\xE2\x80\x8Done 2", "invisible", ""},  // a joiner between Latin letters
      {"Everyone 1", nullptr, "Everyone 1"},  // case is seen on the button
      {"", "empty", ""},
      {"   ", "at least one letter", ""},
      {"Zero\xE2\x80\x8Bwidth", "invisible", ""},
      {"Tab\there", "control", ""},
      {"Bad \xFF byte", "UTF-8", ""},
  };
  std::string current = "everyone 0";
  for (const Typed& c : cases) {
    std::vector<std::string> before = names();
    std::string why = shelf.RenameFace(name, current, c.text);
    if (c.problem) {
      EXPECT_NE(why.find(c.problem), std::string::npos) << "'" << c.text << "': " << why;
      EXPECT_EQ(names(), before) << "'" << c.text << "'";
    } else {
      ASSERT_EQ(why, "") << "'" << c.text << "'";
      EXPECT_EQ(names()[0], c.kept) << "'" << c.text << "'";
      current = c.kept;
    }
  }

  // An added face: the same rule, and a name another face reads as is told
  // apart by a number, its letters cut to make room.
  ASSERT_EQ(shelf.Rename(name, "Class 4B"), "");
  std::string picture = shelf.Faces(name)[1].picture;
  const Typed added[] = {
      {"Kai Lund", nullptr, "Kai Lund"},
      {"everyone\xC2\xA0" "2", nullptr, "everyone 2 2"},
      {"everyone 2", nullptr, "everyone 2 3"},
      {"Mare\xCC\x8C Novak", nullptr, "Mar\xC4\x9B Novak"},
      {forty, nullptr, pack::CheckPersonName(forty).normal},
      {forty, nullptr, pack::FirstLetters(pack::CheckPersonName(forty).normal, 38) + " 2"},
      {"Zero\xE2\x80\x8Bwidth", "invisible", ""},
      {forty + "s", "41 letters long", ""},
  };
  for (const Typed& a : added) {
    std::string made = (root_ / "made.jpg").string();
    fs::copy_file(picture, made, fs::copy_options::overwrite_existing);
    std::string face = a.text;
    std::vector<std::string> before = names();
    PackShelf::Made brought;
    brought.picture = made;
    brought.photo = "IMG_0001.jpg";
    std::string why = shelf.AddFace(name, face, brought);
    EXPECT_FALSE(fs::exists(made)) << "'" << a.text << "': the picture made is taken or removed";
    if (a.problem) {
      EXPECT_NE(why.find(a.problem), std::string::npos) << "'" << a.text << "': " << why;
      EXPECT_EQ(names(), before) << "'" << a.text << "'";
    } else {
      ASSERT_EQ(why, "") << "'" << a.text << "'";
      EXPECT_EQ(face, a.kept);
      EXPECT_EQ(names().back(), a.kept);
      EXPECT_EQ(pack::Letters(face), pack::Letters(a.kept));
      EXPECT_TRUE(pack::CheckPersonName(face).ok()) << face;
    }
  }
  // The pack as kept is one the game loads: no two names read the same.
  std::set<std::string> keys;
  for (const std::string& n : names()) EXPECT_TRUE(keys.insert(pack::SameKey(n)).second) << n;
}

// Only a plain file under sources/ is a face's kept photo: a manifest can
// name no other file that way.
TEST(Manifest, OnlyAPlainJpegUnderSourcesIsAKeptPhoto) {
  const std::pair<nlohmann::json, std::string> cases[] = {
      {{{"source", "sources/ada.jpg"}}, "sources/ada.jpg"},
      {{{"source", "sources/ada-f2.jpg"}}, "sources/ada-f2.jpg"},
      {{{"source", "sources/Zo\xC3\xAB M\xC3\xA1rquez.jpg"}}, "sources/Zo\xC3\xAB M\xC3\xA1rquez.jpg"},
      {{{"name", "Ada"}}, ""},
      {{{"source", 7}}, ""},
      {{{"source", "everyone/ada.jpg"}}, ""},
      {{{"source", "sources/../manifest.json"}}, ""},
      {{{"source", "sources/a/b.jpg"}}, ""},
      {{{"source", "sources/..jpg"}}, ""},
      {{{"source", "sources/.jpg"}}, ""},
      {{{"source", "sources/ada.png"}}, ""},
      {{{"source", "/sources/ada.jpg"}}, ""},
      {{{"source", "sources/a\\b.jpg"}}, ""},
      {{{"source", "sources/a\nb.jpg"}}, ""},
      {{{"source", "sources/c:.jpg"}}, ""},
      {nlohmann::json::array({"sources/ada.jpg"}), ""},
  };
  for (const auto& [entry, want] : cases) EXPECT_EQ(manifest::SourceOf(entry), want) << entry.dump();
  std::set<std::string> taken = {"sources/ada.jpg", "sources/ada-2.jpg"};
  auto has = [&](const std::string& at) { return taken.count(at) > 0; };
  EXPECT_EQ(manifest::FreeSource("everyone/ada.jpg", has), "sources/ada-3.jpg");
  EXPECT_EQ(manifest::FreeSource("male/bo-f2.png", has), "sources/bo-f2.jpg");
  EXPECT_EQ(manifest::FreeSource("everyone/.jpg", has), "sources/face.jpg");
}

// A face's kept photo changes with its photo and goes with the face; a new
// frame of the same photo keeps it. Each change keeps every other file.
TEST_F(Shelf, AFacesKeptPhotoChangesWithItsPhotoAndGoesWithTheFace) {
  PackShelf shelf(root_.string());
  std::string name = Adopted(shelf, "Staff");
  const fs::path folder = shelf.Path(name);
  auto face = [&](size_t k) { return shelf.Faces(name).at(k); };
  auto brought = [&](const std::string& file, int w, int h) {
    std::string at = (root_ / file).string();
    test::SaveJpeg(at, test::Solid(w, h, 100, 100, 100));
    return at;
  };
  std::ofstream(folder / "study.txt") << "fourfaces-study 1\n";
  EXPECT_EQ(PackShelf::SourceProblem(face(0)), "the pack keeps no photo of this face");

  // A new photo brings its source, which goes in under a name of its own.
  PackShelf::Made made;
  made.picture = brought("face.jpg", 336, 264);
  made.source = brought("source.jpg", 300, 400);
  made.photo = "IMG_0001.jpg";
  made.size[0] = 1200, made.size[1] = 1600;
  made.frame[0] = 0, made.frame[1] = 100, made.frame[2] = 1200, made.frame[3] = 943;
  ASSERT_EQ(shelf.ReplacePicture(name, face(0).name, made), "");
  EXPECT_FALSE(fs::exists(made.source));
  PackShelf::Face f = face(0);
  EXPECT_EQ(fs::path(f.source).parent_path().filename(), "sources");
  EXPECT_EQ(PackShelf::SourceProblem(f), "");
  EXPECT_EQ(f.photo, "IMG_0001.jpg");
  EXPECT_EQ(f.photoW, 1200);
  EXPECT_EQ(f.frame[1], 100);
  const std::string first = f.source;

  // A new frame of it keeps it; another photo replaces it, and the old goes.
  PackShelf::Made reframed;
  reframed.picture = brought("face.jpg", 336, 264);
  reframed.size[0] = 1200, reframed.size[1] = 1600;
  reframed.frame[0] = 300, reframed.frame[1] = 0, reframed.frame[2] = 600, reframed.frame[3] = 471;
  ASSERT_EQ(shelf.ReplacePicture(name, f.name, reframed), "");
  EXPECT_EQ(face(0).source, first);
  EXPECT_EQ(face(0).frame[2], 600);
  made.picture = brought("face.jpg", 336, 264);
  made.source = brought("source.jpg", 400, 300);
  made.size[0] = 4000, made.size[1] = 3000;
  ASSERT_EQ(shelf.ReplacePicture(name, f.name, made), "");
  EXPECT_NE(face(0).source, first);
  EXPECT_FALSE(fs::exists(first)) << "the photo replaced is gone";
  EXPECT_EQ(PackShelf::SourceProblem(face(0)), "");

  // A kept photo not of the photo's shape, lost, or damaged cannot frame it.
  PackShelf::Face odd = face(0);
  odd.photoW = 3000, odd.photoH = 4000;
  EXPECT_NE(PackShelf::SourceProblem(odd).find("not the shape"), std::string::npos) << PackShelf::SourceProblem(odd);
  std::string bytes;
  {
    std::ifstream in(face(0).source, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(face(0).source, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  EXPECT_NE(PackShelf::SourceProblem(face(0)), "");
  fs::remove(face(0).source);
  EXPECT_NE(PackShelf::SourceProblem(face(0)).find("missing"), std::string::npos);

  // An added face brings its own; a removed one takes its own away.
  made.picture = brought("face.jpg", 336, 264);
  made.source = brought("source.jpg", 300, 400);
  made.size[0] = 1200, made.size[1] = 1600;
  std::string added = "Nia Ortiz";
  ASSERT_EQ(shelf.AddFace(name, added, made), "");
  PackShelf::Face nia = shelf.Faces(name).back();
  EXPECT_EQ(nia.name, "Nia Ortiz");
  EXPECT_EQ(PackShelf::SourceProblem(nia), "");
  ASSERT_EQ(shelf.RemoveFace(name, "Nia Ortiz"), "");
  EXPECT_FALSE(fs::exists(nia.source));
  EXPECT_FALSE(fs::exists(nia.picture));
  EXPECT_TRUE(fs::exists(folder / "study.txt"));
  EXPECT_EQ(shelf.Faces(name).size(), 8u);
}

TEST_F(Shelf, DeleteTakesEveryFileButNotThePackInPlay) {
  PackShelf shelf(root_.string());
  std::string keep = Adopted(shelf, "Kept");
  std::string gone = Adopted(shelf, "Gone");
  std::ofstream(root_ / gone / "study") << "state";
  // The pack in play refuses deletion until SetInUse is given an empty name. The same Delete then
  // succeeds, which shows that the mark was the only obstacle.
  shelf.SetInUse(keep);
  EXPECT_NE(shelf.Delete(keep).find("being played"), std::string::npos);
  EXPECT_TRUE(shelf.Has(keep));
  EXPECT_EQ(shelf.Delete(gone), "");
  EXPECT_FALSE(fs::exists(root_ / gone));
  shelf.SetInUse("");
  EXPECT_EQ(shelf.Delete(keep), "");
  EXPECT_TRUE(shelf.List().empty());
  // The root itself stays, but no leftover of either deletion may remain in it, hidden folders
  // included.
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(Shelf, EveryChangeAndOnlyAChangeCallsThePersistenceHook) {
  PackShelf shelf(root_.string());
  int kept = 0;
  // The hook reports back into the shelf while the shelf is still inside the change that called
  // it, so SetStorageProblem has to work from there. Adopt makes the count 1, Rename 2 and Delete
  // 3, and only the third reports a problem.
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
  // Delete still returns no error here. The folder is gone, and the failure to keep that change is
  // told apart through StorageProblem.
  EXPECT_EQ(shelf.Delete(name), "");
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(shelf.StorageProblem(), "storage is full");
}

}  // namespace
}  // namespace ff
