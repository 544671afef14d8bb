// The pack build taken one photo at a time, as the browser runs it: the
// caller decodes, the build fits, encodes and writes, and nothing is kept
// until the last step says all is well.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/pack_photos.h"
#include "platform/formats/BaselineJpeg.h"
#include "packs/Image.h"
#include "packs/PackBuild.h"

namespace ff::pack {
namespace {

namespace fs = std::filesystem;

// Every PackBuild in these tests takes this as its encoder, along with the extension ".jpg", so
// the build itself decodes nothing and is handed its way to encode.
std::vector<uint8_t> Baseline(const Pixels& px, std::string* error) { return EncodeBaselineJpeg(px, 82, error); }

class PackSteps : public ::testing::Test {
 protected:
  // The process id keeps two runs at once apart. The name is the same for every test in one
  // process, so a leftover of an earlier test or a killed run is removed first. Widths run from
  // 640 to 696 and reds from 0 to 210, so no two photos are alike.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ffpack-steps-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Class 4B");
    for (int i = 0; i < 8; ++i)
      test::SaveJpeg(root_ / "Class 4B" / ("Pupil " + std::to_string(i) + ".jpg"),
                     test::Solid(640 + i * 8, 480, static_cast<uint8_t>(i * 30), 90, 160));
  }
  void TearDown() override { fs::remove_all(root_); }

  // Everything beside the photo folder: the pack, and any leftover.
  std::vector<std::string> Beside() const {
    // The listing does not go into subfolders, and its order is unspecified; the tests compare it
    // only with no name or with one.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_))
      if (e.path().filename() != "Class 4B") names.push_back(e.path().filename().string());
    return names;
  }

  fs::path Src() const { return root_ / "Class 4B"; }
  fs::path Out() const { return root_ / "pack"; }

  fs::path root_;
};

TEST_F(PackSteps, OnePhotoAtATimeMakesThePackOnlyAtTheEnd) {
  PackBuild build(Src(), Out(), ".jpg", Baseline);
  ASSERT_EQ(build.Count(), 8u);
  ASSERT_TRUE(build.Writing());
  for (size_t i = 0; i < build.Count(); ++i) {
    build.Make(i, DecodePhoto(build.PhotoPath(i).string(), kQuarterW, kQuarterH));
    // Checked after each photo, so a pack folder made early fails at the photo that made it.
    EXPECT_FALSE(fs::exists(Out())) << "the pack shows before its last step";
  }
  std::ostringstream report;
  ASSERT_EQ(build.Finish(report), kOk) << report.str();
  EXPECT_NE(report.str().find("pack written: "), std::string::npos);
  EXPECT_EQ(Beside(), std::vector<std::string>{"pack"}) << "a temporary folder was left";

  nlohmann::json m = nlohmann::json::parse(std::ifstream(Out() / "manifest.json"));
  EXPECT_EQ(m["name"], "Class 4B");
  ASSERT_EQ(m["everyone"].size(), 8u);
  EXPECT_EQ(m["everyone"][0]["name"], "Pupil 0");
  for (const auto& e : m["everyone"]) {
    // Image paths in the manifest are relative to the pack folder.
    Decoded d = DecodePhoto((Out() / e["image"].get<std::string>()).string(), kQuarterW, kQuarterH);
    ASSERT_TRUE(d.error.empty()) << e["image"] << ": " << d.error;
    EXPECT_EQ(d.pixels.w, kQuarterW);
    EXPECT_EQ(d.pixels.h, kQuarterH);
  }
}

TEST_F(PackSteps, APhotoTheDecoderRefusesListsEveryProblemAndKeepsNothing) {
  // A second problem the scan finds on its own: a name too long for a button.
  test::SaveJpeg(Src() / "Maximilian Oppenheimer-Smith von Hohenlohe.jpg", test::Solid(400, 300, 1, 2, 3));
  PackBuild build(Src(), Out(), ".jpg", Baseline);
  // The long name is known before any photo is decoded. The loop still visits all nine photos,
  // because Finish must list the decoding problem as well.
  EXPECT_FALSE(build.Writing()) << "a build that cannot succeed writes pictures";
  for (size_t i = 0; i < build.Count(); ++i) {
    // Matched by file name, since the photo added above shifts the indexes.
    if (build.PhotoPath(i).filename() == "Pupil 3.jpg") build.Fail(i, "the picture cannot be decoded");
    else build.Make(i, DecodePhoto(build.PhotoPath(i).string(), kQuarterW, kQuarterH));
  }
  std::ostringstream report;
  EXPECT_EQ(build.Finish(report), kProblems);
  EXPECT_NE(report.str().find("error: Pupil 3.jpg: the picture cannot be decoded"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("error: Maximilian Oppenheimer-Smith von Hohenlohe.jpg: the name"), std::string::npos)
      << report.str();
  EXPECT_NE(report.str().find("2 problems; nothing was written"), std::string::npos) << report.str();
  EXPECT_TRUE(Beside().empty());
}

TEST_F(PackSteps, ABuildLeftHalfWayLeavesNothing) {
  {
    // The inner scope ends the build without Finish, so its destructor has to clear the disk
    // before the last check.
    PackBuild build(Src(), Out(), ".jpg", Baseline);
    ASSERT_TRUE(build.Writing());
    build.Make(0, DecodePhoto(build.PhotoPath(0).string(), kQuarterW, kQuarterH));
    // Without this check the test would also pass if Make had written nothing.
    EXPECT_FALSE(Beside().empty()) << "the picture made is not on disk";
  }
  EXPECT_TRUE(Beside().empty());
}

}  // namespace
}  // namespace ff::pack
