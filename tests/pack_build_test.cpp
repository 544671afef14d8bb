// fourfaces-pack as a teacher would use it: a folder of photos in, a pack out
// that the game deals from; and a folder with every kind of mistake, which
// gets one line per problem and no pack at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/pack_photos.h"
#include "packs/Image.h"
#include "packs/Pack.h"

namespace ff::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// rc is the exit code, or -1 when the command did not exit normally, for instance when a signal
// ended it.
struct Ran {
  int rc;
  std::string out, err;
};

// A missing file reads as empty, so comparisons of content go together with checks that the file
// exists.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Single quotes keep spaces and most other characters from the shell. A path with a single quote
// in it would end the quoting early, so test folders must not have one.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Sends both streams to files in `scratch` and reads them back after the command ends. Each call
// overwrites run.out and run.err, so the returned strings are the only lasting copy.
Ran Run(const std::string& cmd, const fs::path& scratch) {
  fs::path o = scratch / "run.out", e = scratch / "run.err";
  int status = std::system((cmd + " >" + Quote(o) + " 2>" + Quote(e)).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(o), Slurp(e)};
}

// Under a time limit: a tool that hangs fails the test instead of stalling it.
Ran Pack(const fs::path& src, const fs::path& out, const fs::path& scratch, const std::string& extra = "") {
  return Run("timeout 120 " + std::string(FF_PACK_BIN) + " " + extra + " " + Quote(src) + " " + Quote(out), scratch);
}

// The colour that person i of a gender is photographed in; distinct for all.
std::array<uint8_t, 3> ColourOf(int gender, int i) {
  // Red separates the genders, 40 to 100 against 160 to 220. Green separates the people: 37 and
  // 200 share no factor, so (i * 37) % 200 does not repeat below i = 200. Person 1 of gender 1
  // gets 180, 67, 101. No channel passes 229, so the casts lose nothing.
  return {static_cast<uint8_t>(40 + gender * 120 + (i % 4) * 20), static_cast<uint8_t>(30 + (i * 37) % 200),
          static_cast<uint8_t>(30 + (i * 71) % 200)};
}

// Shapes a real folder has: landscape and portrait JPEGs, square PNGs.
void Photo(const fs::path& stem, int gender, int i) {
  auto c = ColourOf(gender, i);
  // The extension follows from the number: 3 gives .jpg, 4 .png, 5 .JPEG. The names.csv rows and
  // expected messages spell out such file names, so changing the pattern means changing them too.
  switch (i % 3) {
    case 0: SaveJpeg(stem.string() + ".jpg", Solid(800, 600, c[0], c[1], c[2])); break;
    case 1: SavePng(stem.string() + ".png", Solid(400, 400, c[0], c[1], c[2])); break;
    default: SaveJpeg(stem.string() + ".JPEG", Solid(900, 1200, c[0], c[1], c[2]), 6); break;
  }
}

std::string PersonName(int gender, int i) {
  char buf[32];
  // Three digits keep the order of names the same as the order of numbers.
  std::snprintf(buf, sizeof buf, gender == 0 ? "Mister %03d" : "Miss %03d", i);
  return buf;
}

// The 240 photos every test here packs, made once for the whole build tree
// (each test runs in a process of its own): in test-fixtures/ beside the
// built tools, made again whenever the test program is newer than them. One
// process makes them under a lock while the others wait, and they appear by
// one rename, whole.
fs::path SharedPhotos() {
  fs::path fixtures = fs::path(FF_PACK_BIN).parent_path().parent_path() / "test-fixtures";
  fs::path photos = fixtures / "pack-photos";
  fs::create_directories(fixtures);
  int lock = ::open((fixtures / "pack-photos.lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + fixtures.string());
  std::error_code ec;
  fs::path complete = fixtures / "pack-photos.complete";
  auto made = fs::last_write_time(complete, ec);
  bool fresh = !ec && made >= fs::last_write_time("/proc/self/exe");
  if (!fresh) {
    fs::path part = fixtures / ("pack-photos.part-" + std::to_string(getpid()));
    fs::remove_all(part);
    for (int i = 0; i < 121; ++i) Photo(part / "male" / PersonName(0, i), 0, i);
    for (int i = 0; i < 119; ++i) Photo(part / "female" / PersonName(1, i), 1, i);
    // Three renamed by the list: to a name with a comma in it, to one with an
    // accent, and to one whose file stem another name already has.
    std::ofstream(part / "names.csv", std::ios::binary)
        << "\xEF\xBB\xBF" "file,name\r\nmale/Mister 000.jpg,\"Lee, Sam\"\r\nMiss 001.png,Zo\xC3\xAB Quill\r\n"
           "female/Miss 003.jpg,Miss.004\r\n";
    fs::remove(complete);
    fs::remove_all(photos);
    fs::rename(part, photos);
    std::ofstream(complete).put('\n');
  }
  ::flock(lock, LOCK_UN);
  ::close(lock);
  return photos;
}

class PackBuild : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    photos_ = new fs::path(SharedPhotos());
    root_ = new fs::path(fs::temp_directory_path() / ("ffpack-test-" + std::to_string(getpid())));
    fs::remove_all(*root_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    delete photos_;
  }
  void SetUp() override {
    dir_ = *root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }
  // Shared by every test: read, never written.
  static fs::path Src() { return *photos_; }

  static fs::path* root_;
  static fs::path* photos_;
  fs::path dir_;
};

fs::path* PackBuild::root_ = nullptr;
fs::path* PackBuild::photos_ = nullptr;

// Repeats the three renames of names.csv in SetUpTestSuite. The two must change together, or the
// colour check looks for people under names the pack does not have.
std::string NameForColour(int gender, int i) {
  if (gender == 0 && i == 0) return "Lee, Sam";
  if (gender == 1 && i == 1) return "Zo\xC3\xAB Quill";
  if (gender == 1 && i == 3) return "Miss.004";
  return PersonName(gender, i);
}

TEST_F(PackBuild, WritesAManifestAndQuarterSizedPhotosUnderTheRightNames) {
  Ran r = Pack(Src(), dir_ / "pack", dir_);
  ASSERT_EQ(r.rc, 0) << r.err;
  json m = json::parse(Slurp(dir_ / "pack" / "manifest.json"));
  EXPECT_EQ(m["format"], "fourfaces-pack");
  EXPECT_EQ(m["version"], 1);
  EXPECT_EQ(m["quarter"], json({{"w", 336}, {"h", 264}}));
  const char* genders[] = {"male", "female"};
  for (int g = 0; g < 2; ++g) {
    const json& list = m[genders[g]];
    ASSERT_EQ(list.size(), g == 0 ? 121u : 119u);
    std::vector<std::string> names;
    for (const json& e : list) names.push_back(e["name"]);
    // The order is by the final name, after the renames. That puts "Lee, Sam" before every
    // "Mister", which the check on m["male"][0] further down relies on.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << genders[g];
    std::map<std::string, int> index;
    // Maps each expected name back to the person's number, from which ColourOf gives the colour
    // the photo must show.
    for (int i = 0; i < (g == 0 ? 121 : 119); ++i) index[NameForColour(g, i)] = i;
    for (const json& e : list) {
      std::string name = e["name"], image = e["image"];
      // Has to come before index[name] is used: on an unknown name, operator[] would add an entry
      // with 0 and compare with the wrong person's colour.
      ASSERT_TRUE(index.count(name)) << name;
      EXPECT_EQ(image.rfind(std::string(genders[g]) + "/", 0), 0u) << image;
      pack::Decoded d = pack::DecodePhoto((dir_ / "pack" / image).string(), 336, 264);
      ASSERT_EQ(d.error, "") << image;
      EXPECT_EQ(d.pixels.w, 336);
      EXPECT_EQ(d.pixels.h, 264);
      // The photo under the name is that person's: compare the colour.
      auto want = ColourOf(g, index[name]);
      // The centre of a 336 by 264 picture. The photos are of one flat colour, so one pixel tells
      // whose it is, and the tolerance of 4 allows for what JPEG coding shifts.
      const uint8_t* got = d.pixels.At(168, 132);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 4) << name << " channel " << c;
    }
  }
  EXPECT_EQ(m["male"][0]["image"], "male/lee-sam.jpg");
  auto imageOf = [&](const std::string& name) {
    for (const json& e : m["female"])
      if (e["name"] == name) return e["image"].get<std::string>();
    return std::string();
  };
  // The file name is the lower-case name with the accent dropped and the space made a hyphen.
  EXPECT_EQ(imageOf("Zo\xC3\xAB Quill"), "female/zoe-quill.jpg");
  EXPECT_EQ(imageOf("Miss 004"), "female/miss-004.jpg");
  // "Miss 004" and "Miss.004" both come down to miss-004. The space sorts before the dot, and the
  // later of the two names carries the -2.
  EXPECT_EQ(imageOf("Miss.004"), "female/miss-004-2.jpg");
}

TEST_F(PackBuild, SameInputGivesTheSameBytes) {
  ASSERT_EQ(Pack(Src(), dir_ / "a", dir_).rc, 0);
  // One run uses the default number of jobs and one a single job, so the result must not depend on
  // the order in which photos finish.
  ASSERT_EQ(Pack(Src(), dir_ / "b", dir_, "--jobs 1").rc, 0);
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "a"))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir_ / "a").string());
  // 121 men, 119 women and the manifest.
  EXPECT_EQ(files.size(), 241u);
  size_t inB = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "b")) inB += e.is_regular_file() ? 1 : 0;
  // Equal counts matter because the loop below walks only the files of a; an extra file in b would
  // go unnoticed.
  EXPECT_EQ(inB, files.size());
  for (const std::string& f : files) EXPECT_EQ(Slurp(dir_ / "a" / f), Slurp(dir_ / "b" / f)) << f;
}

TEST_F(PackBuild, ReplacesAnEarlierPackOfOneGroup) {
  // A folder of photos with no male/ and female/: one group, "everyone".
  fs::create_directories(dir_ / "class");
  for (int i = 0; i < 8; ++i) Photo(dir_ / "class" / PersonName(i % 2, i), i % 2, i);
  ASSERT_EQ(Pack(dir_ / "class", dir_ / "pack", dir_).rc, 0);
  std::string before = Slurp(dir_ / "pack" / "manifest.json");
  ASSERT_EQ(json::parse(before)["everyone"].size(), 8u);
  Ran again = Pack(dir_ / "class", dir_ / "pack", dir_);
  ASSERT_EQ(again.rc, 0) << "the earlier pack is only a pack: " << again.err;
  EXPECT_EQ(Slurp(dir_ / "pack" / "manifest.json"), before);
}

TEST_F(PackBuild, ReplacesAnEarlierPackButNothingElse) {
  ASSERT_EQ(Pack(Src(), dir_ / "pack", dir_).rc, 0);
  std::string before = Slurp(dir_ / "pack" / "manifest.json");
  std::ofstream(dir_ / "pack" / "manifest.json", std::ios::app) << " ";  // the new one must replace it
  Ran again = Pack(Src(), dir_ / "pack", dir_);
  ASSERT_EQ(again.rc, 0) << again.err;
  EXPECT_EQ(Slurp(dir_ / "pack" / "manifest.json"), before);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find("pack."), std::string::npos) << "left behind: " << e.path();

  // Where the pack may not go. Each refusal names the folder and touches nothing.
  fs::create_directories(dir_ / "mine");
  std::ofstream(dir_ / "mine" / "thesis.txt") << "keep me";
  std::ofstream(dir_ / "afile") << "keep me";
  struct Case {
    const char* label;
    fs::path src, out;
    int rc;
    const char* message;
  };
  const Case cases[] = {
      {"inside the photos", Src(), Src() / "male" / "pack", 1, "cannot go inside the photo folder"},
      {"around the photos", Src(), Src().parent_path(), 1, "the photo folder is inside it"},
      {"a folder of other things", Src(), dir_ / "mine", 1, "is not a pack"},
      {"a file", Src(), dir_ / "afile", 1, "not a folder"},
      {"no photo folder", dir_ / "nothing", dir_ / "out", 1, "the photo folder does not exist"},
      {"under a file", Src(), dir_ / "afile" / "pack", 3, "cannot create"},
  };
  for (const auto& c : cases) {
    Ran r = Pack(c.src, c.out, dir_);
    EXPECT_EQ(r.rc, c.rc) << c.label << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.label << ": " << r.err;
  }
  EXPECT_EQ(Slurp(dir_ / "mine" / "thesis.txt"), "keep me");
  EXPECT_EQ(Slurp(dir_ / "afile"), "keep me");
  EXPECT_FALSE(fs::exists(Src() / "male" / "pack"));
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

// A copy of the shared photo folder made of links, for a test to change.
fs::path LinkedSource(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    fs::path rel = e.path().lexically_relative(from);
    if (e.is_directory()) fs::create_directories(to / rel);
    else fs::create_symlink(e.path(), to / rel);
  }
  return to;
}

// Replacing OUT deletes it: only a folder that is nothing but an earlier
// pack may go, and with anything else in it every file stays as it was.
TEST_F(PackBuild, AnEarlierPackWithOtherFilesInItIsLeftAlone) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> add;
    const char* held;  // what the refusal names
  };
  const Case cases[] = {
      {"a document beside the manifest", [](const fs::path& o) { std::ofstream(o / "notes.txt") << "mine"; }, "notes.txt"},
      {"a photo folder inside",
       [](const fs::path& o) {
         fs::create_directories(o / "holiday");
         std::ofstream(o / "holiday" / "beach.jpg") << "mine";
       },
       "holiday"},
      {"a picture the manifest does not list", [](const fs::path& o) { std::ofstream(o / "male" / "stale.png") << "mine"; },
       "male/stale.png"},
      {"a link among the pictures",
       [](const fs::path& o) {
         fs::path first = *fs::directory_iterator(o / "female");
         fs::remove(first);
         fs::create_symlink(o.parent_path() / "elsewhere.png", first);
       },
       "female/"},
  };
  ASSERT_EQ(Pack(Src(), dir_ / "model", dir_).rc, 0);
  int n = 0;
  for (const Case& c : cases) {
    fs::path out = dir_ / ("pack" + std::to_string(n++));
    fs::copy(dir_ / "model", out, fs::copy_options::recursive);
    c.add(out);
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& e : fs::recursive_directory_iterator(out))
      before.emplace_back(e.path(), e.is_symlink() ? fs::read_symlink(e.path()).string() : e.is_regular_file() ? Slurp(e.path()) : "");
    Ran r = Pack(Src(), out, dir_);
    EXPECT_EQ(r.rc, 1) << c.label << ": " << r.err;
    EXPECT_NE(r.err.find("is not only a pack (it holds \"" + std::string(c.held)), std::string::npos) << c.label << ": " << r.err;
    std::vector<std::pair<fs::path, std::string>> after;
    for (const auto& e : fs::recursive_directory_iterator(out))
      after.emplace_back(e.path(), e.is_symlink() ? fs::read_symlink(e.path()).string() : e.is_regular_file() ? Slurp(e.path()) : "");
    EXPECT_EQ(before, after) << c.label << ": OUT was changed";
  }
}

// Photos and names.csv that are no regular file are refused unread, so the
// tool neither hangs nor reads until memory runs out.
TEST_F(PackBuild, ADeviceOrFifoAmongThePhotosIsRefusedUnread) {
  fs::path src = LinkedSource(Src(), dir_ / "photos");
  fs::remove(src / "names.csv");
  ASSERT_EQ(mkfifo((src / "names.csv").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", src / "female" / "Zero Day.jpg");
  fs::create_symlink("/dev/urandom", src / "male" / "Noise Maker.png");
  ASSERT_EQ(mkfifo((src / "female" / "Pipe Dream.jpg").c_str(), 0600), 0);
  Ran r = Pack(src, dir_ / "pack", dir_, "--jobs 2");
  // The command runs under a time limit: a hang fails here, not forever.
  EXPECT_EQ(r.rc, 1) << r.err;
  for (const char* line : {"error: names.csv: the file cannot be read (not a regular file)",
                           "error: female/Zero Day.jpg: the file cannot be read (not a regular file)",
                           "error: male/Noise Maker.png: the file cannot be read (not a regular file)",
                           "error: female/Pipe Dream.jpg: the file cannot be read (not a regular file)"})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n--- got:\n" << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "pack"));
}

// One person typed precomposed and decomposed is one name; full-width
// letters are a look-alike; the pack stores names composed.
TEST_F(PackBuild, NamesAreComparedAndStoredComposed) {
  fs::path src = LinkedSource(Src(), dir_ / "photos");
  SavePng(src / "female" / "Zo\xC3\xAB Ray.png", Solid(400, 400, 1, 2, 3));            // ë as one character
  SavePng(src / "female" / "Zoe\xCC\x88 Ray.png", Solid(400, 400, 3, 2, 1));           // e + combining diaeresis
  SavePng(src / "male" / "\xEF\xBC\xA1\xEF\xBD\x8E\xEF\xBD\x8E Lee.png", Solid(400, 400, 1, 1, 1));  // full-width "Ann"
  SavePng(src / "male" / "Ann Lee.png", Solid(400, 400, 2, 2, 2));
  Ran r = Pack(src, dir_ / "pack", dir_);
  EXPECT_EQ(r.rc, 1) << r.err;
  EXPECT_NE(r.err.find("two photos are named \"Zo\xC3\xAB Ray\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("warning: male/\xEF\xBC\xA1\xEF\xBD\x8E\xEF\xBD\x8E Lee.png: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("only in case, spacing or letter forms"), std::string::npos) << r.err;

  fs::remove(src / "female" / "Zo\xC3\xAB Ray.png");
  Ran ok = Pack(src, dir_ / "pack", dir_);
  ASSERT_EQ(ok.rc, 0) << ok.err;
  std::string manifest = Slurp(dir_ / "pack" / "manifest.json");
  EXPECT_NE(manifest.find("\"Zo\xC3\xAB Ray\""), std::string::npos) << "the decomposed name is stored composed";
  // Every name is composed; the photo's own file name is kept as the folder has it.
  json m = json::parse(manifest);
  for (const char* list : {"male", "female"})
    for (const json& e : m[list]) EXPECT_EQ(e["name"].get<std::string>().find("Zoe\xCC\x88"), std::string::npos);
  EXPECT_NE(manifest.find("\"female/Zoe\xCC\x88 Ray.png\""), std::string::npos) << manifest;
}

// A file name can carry terminal controls; the report shows them escaped.
TEST_F(PackBuild, ControlCharactersInNamesNeverReachTheTerminal) {
  fs::path src = LinkedSource(Src(), dir_ / "photos");
  SavePng(src / "female" / "Eve\x1b]0;owned\x07\x1b[2J.png", Solid(400, 400, 1, 2, 3));
  SavePng(src / "female" / "Two\rLines\nHere.png", Solid(400, 400, 1, 2, 3));
  Ran r = Pack(src, dir_ / "pack", dir_);
  EXPECT_EQ(r.rc, 1) << r.err;
  EXPECT_EQ(r.err.find_first_of("\x1b\x07\r"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("error: female/Eve\\x1B]0;owned\\x07\\x1B[2J.png: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("error: female/Two\\x0DLines\\x0AHere.png: "), std::string::npos) << r.err;
  std::istringstream lines(r.err);
  for (std::string l; std::getline(lines, l);)
    EXPECT_TRUE(l.rfind("error: ", 0) == 0 || l.rfind("warning: ", 0) == 0 || l.find("nothing was written") != std::string::npos) << l;
}

// Leftovers of other runs with names that are no process number are ignored.
TEST_F(PackBuild, ATemporaryFolderWithAnOutOfRangeNumberIsIgnored) {
  for (const char* odd : {"pack.tmp-99999999999999999999", "pack.tmp-0", "pack.tmp--5", "pack.tmp-12x"}) {
    fs::create_directories(dir_ / odd);
    std::ofstream(dir_ / odd / "keep") << "not ours";
  }
  Ran r = Pack(Src(), dir_ / "pack", dir_);
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "pack" / "manifest.json"));
  for (const char* odd : {"pack.tmp-99999999999999999999", "pack.tmp-0", "pack.tmp--5", "pack.tmp-12x"})
    EXPECT_EQ(Slurp(dir_ / odd / "keep"), "not ours") << odd;
}

// A small folder of photos: split into men and women, or one group.
fs::path SmallSource(const fs::path& at, bool split) {
  for (int i = 0; i < 12; ++i) {
    fs::path folder = split ? at / (i % 2 ? "female" : "male") : at;
    Photo(folder / PersonName(i % 2, i), i % 2, i);
  }
  return at;
}

// The game's own packs rebuild: one of a single group, and one the game has
// studied, whose study goes on in the new pack.
TEST_F(PackBuild, OneGroupAndStudiedPacksRebuild) {
  const std::string study = "fourfaces-study 1\nboard 3\ncheck 0badf00d\n";
  struct Row {
    const char* label;
    bool split;
    std::vector<const char*> gameFiles;  // written into the pack before it is rebuilt
  } rows[] = {
      {"one group", false, {}},
      {"studied", true, {"study.txt"}},
      {"studied, one group, with a damaged study set aside", false, {"study.txt", "study.txt.bad-1767000000"}},
  };
  int n = 0;
  for (const Row& r : rows) {
    fs::path src = SmallSource(dir_ / ("photos" + std::to_string(n)), r.split), out = dir_ / ("pack" + std::to_string(n));
    ++n;
    ASSERT_EQ(Pack(src, out, dir_).rc, 0) << r.label;
    for (const char* f : r.gameFiles) std::ofstream(out / f) << study << f;
    Ran again = Pack(src, out, dir_);
    EXPECT_EQ(again.rc, 0) << r.label << ": " << again.err;
    EXPECT_TRUE(fs::exists(out / "manifest.json")) << r.label;
    for (const char* f : r.gameFiles) EXPECT_EQ(Slurp(out / f), study + f) << r.label << ": " << f << " was not kept";
    for (const auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(out.filename().string() + "."), std::string::npos)
          << r.label << ": left behind " << e.path();
  }
}

// Beside OUT, only the tool's own leftovers go: folders that merely share
// their names stay, and so does a file written into OUT during the build.
TEST_F(PackBuild, NothingOfTheUsersBesideOrInOutIsDeleted) {
  fs::path src = SmallSource(dir_ / "photos", true), out = dir_ / "pack";
  ASSERT_EQ(Pack(src, out, dir_).rc, 0);
  struct Row {
    const char* entry;
    bool stale;  // a leftover of a killed run: marked, its owner gone
  } rows[] = {{"pack.tmp-4000000", false}, {"pack.old-77", false}, {"pack.tmp-1", false},
              {"pack.tmp-5000000", true},  {"pack.old-5000001", true}};
  for (const Row& r : rows) {
    fs::create_directories(dir_ / r.entry);
    std::ofstream(dir_ / r.entry / "notes.txt") << "mine";
    if (r.stale) std::ofstream(dir_ / (std::string(r.entry) + ".owner")) << "fourfaces-temp 5000000\n";
  }
  Ran again = Pack(src, out, dir_);
  ASSERT_EQ(again.rc, 0) << again.err;
  for (const Row& r : rows) {
    EXPECT_EQ(fs::exists(dir_ / r.entry), !r.stale) << r.entry;
    if (!r.stale) EXPECT_EQ(Slurp(dir_ / r.entry / "notes.txt"), "mine") << r.entry;
    EXPECT_FALSE(fs::exists(dir_ / (std::string(r.entry) + ".owner"))) << r.entry;
  }

  // Written into OUT while the pictures are made: the tool sees it at the
  // last moment and leaves OUT as it is.
  const std::string earlier = Slurp(out / "manifest.json");
  struct Late {
    const char* label;
    fs::path file;
  } late[] = {{"a document", "notes.txt"}, {"a photo in a folder of its own", "holiday/beach.jpg"}};
  for (const Late& l : late) {
    pack::Options o;
    o.src = src;
    o.out = out;
    o.threads = 1;
    bool once = false;
    o.onProgress = [&](size_t, size_t) {
      if (std::exchange(once, true)) return;
      fs::create_directories((out / l.file).parent_path());
      std::ofstream(out / l.file) << "mine";
    };
    std::ostringstream report;
    EXPECT_EQ(pack::BuildPack(o, report), pack::kWriteFailed) << l.label << ": " << report.str();
    EXPECT_NE(report.str().find("changed while the pack was made (it now holds \"" + l.file.begin()->string() + "\""), std::string::npos)
        << l.label << ": " << report.str();
    EXPECT_EQ(Slurp(out / l.file), "mine") << l.label;
    EXPECT_EQ(Slurp(out / "manifest.json"), earlier) << l.label << ": the earlier pack is as it was";
    fs::remove_all(out / *l.file.begin());
  }
  for (const auto& e : fs::directory_iterator(dir_)) {
    std::string n = e.path().filename().string();
    EXPECT_TRUE(n.find("pack.") != 0 || n == "pack.tmp-4000000" || n == "pack.old-77" || n == "pack.tmp-1") << "left behind: " << n;
  }
}

// Runs the game on a pack; the lines of standard output and the exit code.
Ran Play(const fs::path& pack, const std::string& script, const fs::path& scratch) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game reads it.
  std::ofstream(scratch / "play.sim") << script;
  return Run(std::string(FF_SIM_BIN) + " --pack " + Quote(pack) + " " + Quote(scratch / "play.sim"), scratch);
}

TEST_F(PackBuild, TheGameDealsThePacksNamesAndPhotos) {
  ASSERT_EQ(Pack(Src(), dir_ / "pack", dir_).rc, 0);
  json m = json::parse(Slurp(dir_ / "pack" / "manifest.json"));
  std::set<std::string> male;
  for (const json& e : m["male"]) male.insert(e["name"].get<std::string>());

  Ran loaded = Play(dir_ / "pack", "frames 1\n", dir_);
  ASSERT_EQ(loaded.rc, 0) << loaded.err;
  // The game really reads this folder: without one of its photos it refuses.
  fs::copy(dir_ / "pack", dir_ / "broken", fs::copy_options::recursive);
  // The manifest in the copy still lists this person, so loading has to fail and name them.
  fs::remove(dir_ / "broken" / m["male"][5]["image"].get<std::string>());
  Ran broken = Play(dir_ / "broken", "frames 1\n", dir_);
  EXPECT_EQ(broken.rc, 3);
  EXPECT_NE(broken.err.find(m["male"][5]["name"].get<std::string>()), std::string::npos) << broken.err;

  Ran r = Play(dir_ / "pack",
               "call GameMenu.Sizedeclare(121)\ncall Randomgenerate.Setno(1)\nframes 2\ndump\n", dir_);
  // Only a scene that lacks one of these two controllers is a reason to skip. Any other failure
  // falls through to the ASSERT and counts.
  if (r.rc != 0 && (r.err.find("has no GameMenu") != std::string::npos ||
                    r.err.find("has no Randomgenerate") != std::string::npos))
    GTEST_SKIP() << "the scene cannot deal yet: " << r.err;
  ASSERT_EQ(r.rc, 0) << r.err;
  // The dump is the first line of standard output; the rest is cut off because it would break the
  // parse.
  json dump = json::parse(r.out.substr(0, r.out.find('\n')));
  std::set<std::string> photos, labels;
  for (int q = 1; q <= 4; ++q) {
    const json& photo = dump["objects"]["photo " + std::to_string(q)];
    ASSERT_TRUE(photo.contains("sprite")) << photo.dump();
    photos.insert(photo["sprite"].get<std::string>());
    labels.insert(dump["objects"]["label " + std::to_string(q)]["text"].get<std::string>());
  }
  // A set drops repeats, so a size of 4 means four different people were dealt.
  EXPECT_EQ(photos.size(), 4u);
  for (const std::string& s : photos) EXPECT_TRUE(male.count(s)) << "photo " << s << " is not in the pack";
  // Compared as sets: the labels may stand in any order, but they must be the names of the four
  // people shown.
  EXPECT_EQ(labels, photos) << "the four options are not the four right names";
}

// A class in one folder, some in a subfolder, with a title: one category,
// "everyone", that the game deals at six options.
TEST_F(PackBuild, AFolderOfPhotosIsOnePackOfEveryone) {
  fs::path src = dir_ / "class";
  // Numbers 0 to 19 lie directly in the folder, since appending an empty path adds no level, and
  // 20 to 24 go into team/. Even and odd numbers alternate between the two name forms.
  for (int i = 0; i < 25; ++i) Photo(src / (i < 20 ? "" : "team") / PersonName(i % 2, i), i % 2, i);
  // Starts with a byte order mark and ends in CR LF, neither of which may turn up in the title.
  std::ofstream(src / "title.txt") << "\xEF\xBB\xBF" "Class 4B\r\n";
  Ran r = Pack(src, dir_ / "class-4b", dir_);
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.err.find("(25 photos, one group)"), std::string::npos) << r.err;
  json m = json::parse(Slurp(dir_ / "class-4b" / "manifest.json"));
  // The output folder is called class-4b, so this shows that the name comes from the source.
  EXPECT_EQ(m["name"], "class") << "named after the photo folder";
  EXPECT_EQ(m["title"], "Class 4B");
  EXPECT_FALSE(m.contains("male"));
  ASSERT_EQ(m["everyone"].size(), 25u);
  std::set<std::string> names;
  for (const json& e : m["everyone"]) {
    names.insert(e["name"].get<std::string>());
    std::string image = e["image"];
    EXPECT_EQ(image.rfind("everyone/", 0), 0u) << image;
    // FF D8 FF opens a JPEG file. A third of the inputs are PNGs, so this also shows that they
    // were converted.
    EXPECT_EQ(Slurp(dir_ / "class-4b" / image).substr(0, 3), "\xFF\xD8\xFF") << image << " is not a JPEG";
  }
  // Number 24 is even and above 19, so it is a "Mister" from team/.
  EXPECT_TRUE(names.count(PersonName(0, 24))) << "photos in a subfolder belong to the pack";

  // Tier 3 asks for six options, and the set below must hold six different names, all from the
  // pack.
  Ran game = Play(dir_ / "class-4b", "call GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(3)\nframes 2\ndump\n", dir_);
  ASSERT_EQ(game.rc, 0) << game.err;
  json dump = json::parse(game.out.substr(0, game.out.find('\n')));
  std::set<std::string> labels;
  for (int k = 1; k <= 6; ++k) labels.insert(dump["objects"]["label " + std::to_string(k)]["text"].get<std::string>());
  EXPECT_EQ(labels.size(), 6u);
  for (const std::string& l : labels) EXPECT_TRUE(names.count(l)) << l;
}

// What too few photos say, in the terms of the folder that has them.
TEST_F(PackBuild, TooFewPhotosSayWhatIsMissing) {
  // `rc` 0 goes with warnings and a written pack, 1 with an error and none. Each entry of `lines`
  // must appear somewhere in standard error.
  struct Case {
    const char* label;
    int male, female, loose;  // photos in male/, female/ and SRC itself (-1: no such folder)
    int rc;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"five loose", -1, -1, 5, 1, {"error: few/: has 5 photos; a pack needs at least 6 faces (1 missing)"}},
      {"five split", 3, 2, 0, 1, {"error: male/ and female/: has 5 photos; a pack needs at least 6 faces (1 missing)"}},
      {"three men",
       3,
       5,
       0,
       0,
       {"warning: male/: has 3 photos; the men's category needs 4 for a board, so it is not offered",
        "warning: female/: has 5 photos; 6 names or more need as many women, so only the tiers up to 5 names"}},
      {"no women", 7, -1, 0, 0, {"warning: female/: no such folder, so the pack has no women's category"}},
  };
  for (const Case& c : cases) {
    fs::path src = dir_ / c.label / "few";
    // Runs on through all three loops, so no two photos of a case share a number and none is
    // reported as a duplicate name. A count of 0 or -1 makes no photo and so no folder.
    int k = 0;
    for (int i = 0; i < c.male; ++i) Photo(src / "male" / PersonName(0, k), 0, k), ++k;
    for (int i = 0; i < c.female; ++i) Photo(src / "female" / PersonName(1, k), 1, k), ++k;
    for (int i = 0; i < c.loose; ++i) Photo(src / PersonName(0, k), 0, k), ++k;
    Ran r = Pack(src, dir_ / c.label / "pack", dir_);
    EXPECT_EQ(r.rc, c.rc) << c.label << ": " << r.err;
    for (const std::string& l : c.lines) EXPECT_NE(r.err.find(l), std::string::npos) << c.label << ": " << r.err;
    // The pack folder must exist exactly when the exit code is meant to be 0.
    EXPECT_EQ(fs::exists(dir_ / c.label / "pack"), c.rc == 0) << c.label;
  }
}

// Every kind of mistake at once.
TEST_F(PackBuild, ListsEveryProblemAndWritesNothing) {
  fs::path src = dir_ / "photos";
  for (int i = 0; i < 118; ++i) Photo(src / "male" / PersonName(0, i), 0, i);
  for (int i = 0; i < 119; ++i) Photo(src / "female" / PersonName(1, i), 1, i);
  fs::path f = src / "female";
  SaveBytes(f / "Cut Short.jpg", [] {
    auto b = JpegBytes(Solid(300, 300, 9, 9, 9));
    b.resize(b.size() / 2);
    return b;
  }());
  std::ofstream(f / "Not A Picture.png") << "this is a text file";
  std::ofstream(f / "Empty File.jpg");
  fs::create_symlink(dir_ / "gone.jpg", f / "Dangling.jpg");
  SavePng(f / "Bertha Pennywhistle-Oakes.png", Solid(400, 400, 1, 2, 3));
  SavePng(f / std::string("Ren\xE9 Latin1.png"), Solid(400, 400, 1, 2, 3));
  SavePng(f / "ann lee.png", Solid(400, 400, 1, 2, 3));
  SavePng(f / "Ann  Lee.png", Solid(400, 400, 1, 2, 3));
  SavePng(f / "Tiny.png", Solid(40, 30, 1, 2, 3));
  std::ofstream(f / "notes.txt") << "not a photo";
  std::ofstream(src / "names.csv") << "file,name\n"
                                      "female/Miss 003.jpg,Miss 004\n"   // the same name twice
                                      "Miss 005.JPEG,\"Tab\tName\"\n"    // a control character
                                      "Miss 006.jpg,\"  \"\n"            // nothing left of the name
                                      "male/Nobody.jpg,Nobody\n"         // no such photo
                                      "Miss 007.png,Lee, Ann\n";         // an unquoted comma
  const fs::path out = dir_ / "pack";
  Ran r = Pack(src, out, dir_);
  EXPECT_EQ(r.rc, 1);
  struct Want {
    const char* line;  // the start of a line of the report, then a part of it
    const char* part;
  };
  const Want errors[] = {
      {"error: names.csv line 5: ", "no photo \"male/Nobody.jpg\""},
      {"error: names.csv line 6: ", "expected 2 fields"},
      {"error: female/Bertha Pennywhistle-Oakes.png: ", "25 characters; an option button shows at most 18"},
      {"error: female/Cut Short.jpg: ", "cut short"},
      {"error: female/Dangling.jpg: ", "cannot be read"},
      {"error: female/Empty File.jpg: ", "empty"},
      {"error: female/Miss 004.png: ", "two photos are named \"Miss 004\""},
      {"error: female/Miss 005.JPEG: ", "control character (U+0009) (names.csv line 3)"},
      {"error: female/Miss 006.jpg: ", "the name is empty (names.csv line 4)"},
      {"error: female/Not A Picture.png: ", "not a JPEG or PNG"},
      {"error: female/Ren\\xE9 Latin1.png: ", "not valid UTF-8"},  // the raw byte is never printed
  };
  const Want warnings[] = {
      {"warning: female/ann lee.png: ", "only in case, spacing or letter forms"},
      {"warning: female/Tiny.png: ", "only 40x30"},
      {"warning: female/notes.txt: ", "skipped"},
  };
  std::vector<std::string> lines;
  std::istringstream in(r.err);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  auto has = [&](const Want& w) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(w.line, 0) == 0 && l.find(w.part) != std::string::npos;
    });
  };
  for (const Want& w : errors) EXPECT_TRUE(has(w)) << w.line << w.part << "\n--- got:\n" << r.err;
  for (const Want& w : warnings) EXPECT_TRUE(has(w)) << w.line << w.part << "\n--- got:\n" << r.err;
  size_t errorLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("error: ", 0) == 0; });
  EXPECT_EQ(errorLines, std::size(errors)) << r.err;
  EXPECT_NE(r.err.find(std::to_string(std::size(errors)) + " problems; nothing was written"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find("pack."), std::string::npos) << "left behind: " << e.path();
}

}  // namespace
}  // namespace ff::test
