// The native pack builder: it reports progress up to the last photo, gives
// the pack tool's own report, and a failed build leaves nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "packs/PackMakerThread.h"
#include "tests/pack_photos.h"
#include "tests/pack_tool.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

class Maker : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ffmaker-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Photos(const fs::path& folder, int n) {
    for (int i = 0; i < n; ++i)
      test::SavePng(folder / ("Person " + std::to_string(100 + i) + ".png"),
                    test::Solid(400, 320, static_cast<uint8_t>(i * 9), 80, 160));
  }
  // Polls as the game does, once a frame, until the result comes.
  PackMaker::Result Finish(PackMaker& maker, std::vector<PackMaker::Progress>& seen) {
    PackMaker::Result r;
    auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!maker.Take(r)) {
      seen.push_back(maker.Poll());
      if (std::chrono::steady_clock::now() > until) {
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
  EXPECT_FALSE(maker.Start((dir_ / "Class 4B").string(), (dir_ / "other").string(), again));
  EXPECT_NE(again.find("already"), std::string::npos);
  std::vector<PackMaker::Progress> seen;
  PackMaker::Result r = Finish(maker, seen);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.folder, (dir_ / "out").string());
  EXPECT_TRUE(fs::exists(dir_ / "out" / "manifest.json"));
  EXPECT_FALSE(fs::exists(dir_ / "other"));
  PackMaker::Progress last = maker.Poll();
  EXPECT_FALSE(last.running);
  EXPECT_EQ(last.done, 14);
  EXPECT_EQ(last.total, 14);
  for (size_t k = 1; k < seen.size(); ++k) EXPECT_GE(seen[k].done, seen[k - 1].done);
  PackMaker::Result none;
  EXPECT_FALSE(maker.Take(none));
}

TEST_F(Maker, AFailedBuildKeepsNothingAndSaysWhatThePackToolSays) {
  fs::path src = dir_ / "Too few";
  Photos(src, 4);
  std::ofstream(src / "Not A Picture.jpg") << "text";
  test::SavePng(src / "Far Too Long A Name For A Button Even In Two Lines.png", test::Solid(400, 320, 1, 2, 3));
  PackMakerThread maker;
  std::string why;
  ASSERT_TRUE(maker.Start(src.string(), (dir_ / "out").string(), why)) << why;
  std::vector<PackMaker::Progress> seen;
  PackMaker::Result r = Finish(maker, seen);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path(), src) << "left behind: " << e.path();
  std::vector<std::string> cli = test::PackToolLines(src, dir_ / "out");
  EXPECT_EQ(r.lines, cli);
  auto has = [&](const std::string& part) {
    return std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  };
  EXPECT_TRUE(has("error: Not A Picture.jpg: "));
  EXPECT_TRUE(has("error: Far Too Long A Name For A Button Even In Two Lines.png: "));
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), "2 problems; nothing was written");
}

TEST_F(Maker, AMissingFolderIsOneProblem) {
  PackMakerThread maker;
  std::string why;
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
