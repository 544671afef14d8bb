// The native pack builder: it reports progress up to the last photo, gives
// the pack tool's own report, and a failed build leaves nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "packs/Pack.h"
#include "packs/PackMakerThread.h"
#include "platform/engine/Content.h"
#include "tests/pack_photos.h"
#include "tests/pack_tool.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own under the system's temporary one, emptied before and
// removed after. The process id keeps two runs at once apart, and the test's name keeps the tests
// of one run apart.
class Maker : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ffmaker-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The tests claim that certain folders do not exist, so leftovers of an earlier run with the
    // same process id would fail them.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The red of photo i is i * 9, so pictures differ from one another: 14 photos run from 0 to 117.
  // It fits a byte up to i = 28 (252) and wraps after that. The three-digit number keeps the names
  // in the same order by text as by count.
  void Photos(const fs::path& folder, int n) {
    for (int i = 0; i < n; ++i)
      test::SavePng(folder / ("Person " + std::to_string(100 + i) + ".png"),
                    test::Solid(400, 320, static_cast<uint8_t>(i * 9), 80, 160));
  }
  // Polls as the game does, once a frame, until the result comes.
  PackMaker::Result Finish(PackMaker& maker, std::vector<PackMaker::Progress>& seen) {
    PackMaker::Result r;
    // A steady clock, so that setting the system time during a run neither cuts the wait short nor
    // stretches it.
    auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!maker.Take(r)) {
      seen.push_back(maker.Poll());
      if (std::chrono::steady_clock::now() > until) {
        // ADD_FAILURE records the failure but does not leave the loop, hence the break; the caller
        // then gets a Result that was never filled in.
        ADD_FAILURE() << "the build never ended";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return r;
  }
  fs::path dir_;
};

TEST_F(Maker, ProgressReachesEveryPhotoAndThePackIsWritten) {
  Photos(dir_ / "Class 4B", 14);
  PackMakerThread maker;
  std::string why;
  ASSERT_TRUE(maker.Start((dir_ / "Class 4B").string(), (dir_ / "out").string(), why)) << why;
  std::string again;
  // The refused second Start must neither disturb the first build nor make its own folder, which
  // is checked once the first has ended.
  EXPECT_FALSE(maker.Start((dir_ / "Class 4B").string(), (dir_ / "other").string(), again));
  EXPECT_NE(again.find("already"), std::string::npos);
  std::vector<PackMaker::Progress> seen;
  PackMaker::Result r = Finish(maker, seen);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.folder, (dir_ / "out").string());
  EXPECT_TRUE(fs::exists(dir_ / "out" / "manifest.json"));
  EXPECT_FALSE(fs::exists(dir_ / "other"));
  // Taking the result does not clear the counts: Poll still gives the final ones.
  PackMaker::Progress last = maker.Poll();
  EXPECT_FALSE(last.running);
  EXPECT_EQ(last.done, 14);
  EXPECT_EQ(last.total, 14);
  // Starts at 1 to compare neighbours. If the build ended before the first poll, `seen` is empty
  // and there is nothing to compare.
  for (size_t k = 1; k < seen.size(); ++k) EXPECT_GE(seen[k].done, seen[k - 1].done);
  PackMaker::Result none;
  // A result is handed over once; a second Take finds none.
  EXPECT_FALSE(maker.Take(none));
}

TEST_F(Maker, AFailedBuildKeepsNothingAndSaysWhatThePackToolSays) {
  fs::path src = dir_ / "Too few";
  Photos(src, 4);
  // The name passes for a photo but the content is text, so the refusal has to come from decoding.
  // The stream makes no folders, so this follows Photos.
  std::ofstream(src / "Not A Picture.jpg") << "text";
  test::SavePng(src / "Far Too Long A Name For A Button Even In Two Lines.png", test::Solid(400, 320, 1, 2, 3));
  PackMakerThread maker;
  std::string why;
  ASSERT_TRUE(maker.Start(src.string(), (dir_ / "out").string(), why)) << why;
  std::vector<PackMaker::Progress> seen;
  PackMaker::Result r = Finish(maker, seen);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  // Only the photo folder may remain in dir_, so a half-built folder under any other name is
  // caught too. This runs before the pack tool, whose own traces would otherwise count against the
  // maker.
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path(), src) << "left behind: " << e.path();
  std::vector<std::string> cli = test::PackToolLines(src, dir_ / "out");
  // Same lines, same wording, same order.
  EXPECT_EQ(r.lines, cli);
  auto has = [&](const std::string& part) {
    return std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  };
  EXPECT_TRUE(has("error: Not A Picture.jpg: "));
  EXPECT_TRUE(has("error: Far Too Long A Name For A Button Even In Two Lines.png: "));
  ASSERT_FALSE(r.lines.empty());
  // The four good photos add nothing to the count; the two bad files are both named in one run.
  EXPECT_EQ(r.lines.back(), "2 problems; nothing was written");
}

// Two colours split across or down a photo at `at` pixels.
pack::Pixels Halves(int w, int h, int at, bool across, const uint8_t a[3], const uint8_t b[3]) {
  // All of it is `a` first, then `b` goes over the rest. Position `at` already belongs to `b`:
  // split across at 400, rows 0 to 399 are `a`.
  pack::Pixels px = test::Solid(w, h, a[0], a[1], a[2]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((across ? y : x) >= at) std::copy(b, b + 3, px.At(x, y));
  return px;
}
constexpr uint8_t kRed[3] = {220, 30, 30}, kBlue[3] = {30, 30, 220}, kGreen[3] = {30, 200, 30}, kYellow[3] = {230, 220, 20};

// Allows 40 per channel for JPEG loss and resampling. Any two of the four colours above differ by
// at least 190 in some channel, so no pixel is near two of them.
bool Near(const uint8_t* px, const uint8_t want[3]) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(px[c] - want[c]) > 40) return false;
  return true;
}

// A build on the device keeps each photo upright beside its face, at most
// 1600 pixels on its long side, as a JPEG; a face is framed again from it
// in the photo's own pixels. The pack tool keeps none.
TEST_F(Maker, AFaceMadeHereKeepsItsUprightPhotoAndIsFramedAgainFromIt) {
  const fs::path src = dir_ / "Staff";
  test::SaveJpeg(src / "Ann Ash.jpg", Halves(1200, 1600, 400, true, kRed, kBlue));
  test::SaveJpeg(src / "Bo Birch.jpg", Halves(3400, 2000, 1700, false, kGreen, kYellow));
  // Stored on its side; the camera's tag turns it upright, red at the top.
  test::SaveJpeg(src / "Cy Cole.jpg", Halves(400, 300, 100, false, kRed, kBlue), 6);
  test::SavePng(src / "Di Dunn.png", test::Solid(300, 400, 10, 20, 30));
  // With the four named photos this makes the six entries expected below.
  Photos(src, 2);
  PackMakerThread maker;
  std::string why;
  ASSERT_TRUE(maker.Start(src.string(), (dir_ / "out").string(), why)) << why;
  std::vector<PackMaker::Progress> seen;
  ASSERT_TRUE(Finish(maker, seen).ok);
  EXPECT_EQ(Content::PackProblem((dir_ / "out").string()), "");

  struct Want {
    std::string name, source;
    int w, h;
  };
  // Ann's long side is exactly 1600 and stays. Bo's 3400 x 2000 shrinks to 1600 wide, and 2000 *
  // 1600 / 3400 gives 941. Cy's 400 x 300 swaps its sides when turned, and Di's PNG is kept as a
  // JPEG.
  const Want wants[] = {
      {"Ann Ash", "sources/ann-ash.jpg", 1200, 1600},
      {"Bo Birch", "sources/bo-birch.jpg", 1600, 941},
      {"Cy Cole", "sources/cy-cole.jpg", 300, 400},
      {"Di Dunn", "sources/di-dunn.jpg", 300, 400},
  };
  const nlohmann::json m = nlohmann::json::parse(std::ifstream(dir_ / "out" / "manifest.json"));
  std::map<std::string, nlohmann::json> entries;
  // Keyed by name, so two entries of one name would leave fewer than six.
  for (const nlohmann::json& e : m["everyone"]) entries[e["name"].get<std::string>()] = e;
  ASSERT_EQ(entries.size(), 6u);
  for (const Want& w : wants) {
    ASSERT_TRUE(entries.count(w.name)) << w.name;
    EXPECT_EQ(entries[w.name].value("source", ""), w.source) << w.name;
    int sw = 0, sh = 0;
    EXPECT_EQ(Content::SourceProblem((dir_ / "out" / w.source).string(), &sw, &sh), "") << w.name;
    EXPECT_EQ(sw, w.w) << w.name;
    EXPECT_EQ(sh, w.h) << w.name;
  }
  // The stored left 100 columns are red; turned clockwise they become rows 0 to 99. A turn the
  // other way would give the same size but put blue at row 20.
  pack::Decoded cy = pack::DecodePhoto((dir_ / "out" / "sources" / "cy-cole.jpg").string(), 300, 400);
  ASSERT_EQ(cy.error, "");
  EXPECT_TRUE(Near(cy.pixels.At(150, 20), kRed)) << "upright: the top is red";
  EXPECT_TRUE(Near(cy.pixels.At(150, 380), kBlue));

  // The pack tool's pack of the same photos keeps none.
  pack::Options o;
  o.src = src;
  o.out = dir_ / "tool";
  std::ostringstream report;
  ASSERT_EQ(pack::BuildPack(o, report), pack::kOk) << report.str();
  EXPECT_FALSE(fs::exists(dir_ / "tool" / "sources"));
  std::stringstream text;
  text << std::ifstream(dir_ / "tool" / "manifest.json").rdbuf();
  EXPECT_EQ(text.str().find("\"source\""), std::string::npos);

  // Framed again from a kept source: the frame is in the photo's pixels,
  // which for Bo's are twice and more those of the source.
  struct Reframed {
    const char* face;
    int full[2];
    int frame[4];
    const uint8_t* colour;
  };
  // Frames are x, y, width, height, each within one colour. Bo's source is 1600 wide for 3400, so
  // x = 1800 lies near 847 in it, past the split at 800. Read as source pixels, 1800 would fall
  // outside the picture, and the green frame, 1600 wide, would run into the yellow.
  const Reframed again[] = {
      {"ann-ash", {1200, 1600}, {0, 657, 1200, 943}, kBlue},
      {"ann-ash", {1200, 1600}, {300, 0, 600, 300}, kRed},
      {"bo-birch", {3400, 2000}, {1800, 0, 1500, 1179}, kYellow},
      {"bo-birch", {3400, 2000}, {0, 500, 1600, 1257}, kGreen},
  };
  for (const Reframed& r : again) {
    PackMaker::Framing job;
    job.photo = (dir_ / "out" / "sources" / (std::string(r.face) + ".jpg")).string();
    std::copy(std::begin(r.frame), std::end(r.frame), job.frame);
    job.fullW = r.full[0];
    job.fullH = r.full[1];
    job.out = (dir_ / "again.jpg").string();
    // No polling here: the framing must be ready to take as soon as Reframe returns.
    ASSERT_TRUE(maker.Reframe(job, why)) << why;
    PackMaker::Framed done;
    ASSERT_TRUE(maker.TakeReframed(done));
    ASSERT_EQ(done.problem, "") << r.face;
    EXPECT_EQ(done.size[0], r.full[0]);
    EXPECT_EQ(done.size[1], r.full[1]);
    EXPECT_EQ(std::vector<int>(done.frame, done.frame + 4), std::vector<int>(r.frame, r.frame + 4));
    pack::Decoded made = pack::DecodePhoto(job.out, 336, 264);
    ASSERT_EQ(made.error, "");
    EXPECT_EQ(made.pixels.w, 336);
    // The centre and two points ten or so pixels from opposite corners, so a frame that slid or
    // grew over the split shows the wrong colour.
    for (auto [x, y] : {std::pair{10, 10}, {168, 132}, {325, 253}})
      EXPECT_TRUE(Near(made.pixels.At(x, y), r.colour)) << r.face << " at " << x << "," << y;
    EXPECT_FALSE(fs::exists(dir_ / "source.jpg"));
  }
}

TEST_F(Maker, AMissingFolderIsOneProblem) {
  PackMakerThread maker;
  std::string why;
  // Start still accepts a folder that is not there; the problem comes with the result, like that
  // of any failed build.
  ASSERT_TRUE(maker.Start((dir_ / "nowhere").string(), (dir_ / "out").string(), why));
  std::vector<PackMaker::Progress> seen;
  PackMaker::Result r = Finish(maker, seen);
  EXPECT_FALSE(r.ok);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines[0].find("the photo folder does not exist"), std::string::npos) << r.lines[0];
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
}  // namespace ff
