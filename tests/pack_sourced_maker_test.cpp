// The builder the page runs, with the browser as its decoder, driven here by
// a source that answers as the page does: later, one answer a frame, and
// sometimes with a stale token. It says what fourfaces-pack says of the same
// photos, reads a shared pack's zip a slice at a time through the source's
// inflater, and makes a face again from its photo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <zlib.h>

#include "packs/Image.h"
#include "packs/PackArchive.h"
#include "packs/PackMakerSteps.h"
#include "platform/engine/Content.h"
#include "tests/pack_photos.h"
#include "tests/pack_tool.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Read(const std::string& path, uint64_t offset = 0, uint64_t n = UINT64_MAX) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::vector<uint8_t> bytes;
  for (int c; bytes.size() < n && (c = in.get()) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}

// What the page does, with the native decoder and zlib in the browser's
// place. Every answer waits in a queue until the test hands it over.
class PageLike : public PictureSource {
 public:
  std::deque<std::function<void(PackMakerSteps&)>> answers;
  std::vector<std::string> refuse;  // photos the "browser" cannot decode
  int asked = 0;

  void ReadHead(int token, const std::string& path) override {
    ++asked;
    std::vector<uint8_t> bytes = Read(path);
    answers.push_back([token, bytes](PackMakerSteps& m) {
      m.Head(token, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 64)), static_cast<double>(bytes.size()));
    });
  }
  void Decode(int token, const std::string& path) override {
    ++asked;
    if (std::find(refuse.begin(), refuse.end(), fs::path(path).filename().string()) != refuse.end()) {
      answers.push_back([token](PackMakerSteps& m) { m.Refused(token, "the browser cannot decode this photo"); });
      return;
    }
    // Reduced as the page reduces it (PackMakerSteps::Reduction).
    pack::Decoded d = pack::DecodePhoto(path, pack::kQuarterW, pack::kQuarterH, manifest::kSourceSide);
    answers.push_back([token, d](PackMakerSteps& m) {
      if (!d.error.empty()) return m.Refused(token, d.error);
      std::vector<uint8_t> rgba;
      for (size_t i = 0; i < d.pixels.rgb.size(); i += 3)
        rgba.insert(rgba.end(), {d.pixels.rgb[i], d.pixels.rgb[i + 1], d.pixels.rgb[i + 2], 255});
      m.Pixels(token, rgba.data(), d.pixels.w, d.pixels.h, d.fullW, d.fullH);
    });
  }
  double ZipSize(const std::string& zip) override {
    std::error_code ec;
    uintmax_t n = fs::file_size(zip, ec);
    return ec ? -1 : static_cast<double>(n);
  }
  void FetchZip(int token, const std::string& zip, double offset, double n) override {
    ++fetches;
    std::vector<uint8_t> bytes = Read(zip, static_cast<uint64_t>(offset), static_cast<uint64_t>(n));
    answers.push_back([token, bytes](PackMakerSteps& m) {
      auto* data = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
      std::memcpy(data, bytes.data(), bytes.size());
      m.ZipFetched(token, data, static_cast<int>(bytes.size()));
    });
  }
  void Inflate(int token, const std::string& zip, double offset, double packed, double size,
               const std::string& out) override {
    ++inflations;
    std::vector<uint8_t> in = Read(zip, static_cast<uint64_t>(offset), static_cast<uint64_t>(packed));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = bytes.data();
    z.avail_out = static_cast<uInt>(bytes.size());
    const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    answers.push_back([token, whole](PackMakerSteps& m) { m.Inflated(token, whole ? "" : "the entry is damaged"); });
  }
  int fetches = 0, inflations = 0;
};

class SourcedMaker : public ::testing::Test {
 protected:
  SourcedMaker() {
    auto source = std::make_unique<PageLike>();
    page_ = source.get();
    maker_ = std::make_unique<PackMakerSteps>(std::move(source));
    dir_ = fs::temp_directory_path() /
           ("ffsourced-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~SourcedMaker() override { fs::remove_all(dir_); }

  fs::path Photos(const std::string& folder, int n) {
    for (int i = 0; i < n; ++i)
      test::SavePng(dir_ / folder / ("Person " + std::to_string(100 + i) + ".png"),
                    test::Solid(400, 320, static_cast<uint8_t>(i * 9), 80, 160));
    return dir_ / folder;
  }
  // A frame at a time: the maker polled, then one answer of the page's; a
  // stale answer (a token of before) comes first each time and is passed over.
  PackMaker::Result Run(std::vector<PackMaker::Progress>* seen = nullptr) {
    PackMaker::Result r;
    for (int idle = 0; !maker_->Take(r);) {
      PackMaker::Progress p = maker_->Poll();
      if (seen) seen->push_back(p);
      maker_->Refused(-1, "stale");
      maker_->Pixels(-1, nullptr, 0, 0, 0, 0);
      if (page_->answers.empty()) {
        // An import works through what it was given over a few frames.
        if (++idle > 1000) {
          ADD_FAILURE() << "the maker waits for an answer it never asked for";
          break;
        }
        continue;
      }
      idle = 0;
      auto answer = std::move(page_->answers.front());
      page_->answers.pop_front();
      answer(*maker_);
    }
    return r;
  }
  PageLike* page_ = nullptr;
  std::unique_ptr<PackMakerSteps> maker_;
  fs::path dir_;
};

TEST_F(SourcedMaker, ABuildAsksForEachPhotoInTurnAndWritesThePack) {
  const fs::path src = Photos("Class 4B", 9);
  std::string why;
  ASSERT_TRUE(maker_->Start(src.string(), (dir_ / "out").string(), why)) << why;
  EXPECT_FALSE(maker_->Start(src.string(), (dir_ / "other").string(), why));
  EXPECT_NE(why.find("already"), std::string::npos) << why;
  std::vector<PackMaker::Progress> seen;
  PackMaker::Result r = Run(&seen);
  ASSERT_TRUE(r.ok) << (r.lines.empty() ? "" : r.lines.back());
  EXPECT_EQ(r.folder, (dir_ / "out").string());
  EXPECT_TRUE(fs::exists(dir_ / "out" / "manifest.json"));
  EXPECT_FALSE(fs::exists(dir_ / "other"));
  EXPECT_EQ(page_->asked, 18) << "a head and a decode for each photo";
  // Each face keeps its photo, as the desktop's builder keeps it.
  EXPECT_EQ(Content::PackProblem((dir_ / "out").string()), "");
  size_t kept = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "out" / "sources"))
    kept += Content::SourceProblem(e.path().string()).empty() ? 1 : 0;
  EXPECT_EQ(kept, 9u);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().total, 9);
  for (size_t k = 1; k < seen.size(); ++k) EXPECT_GE(seen[k].done, seen[k - 1].done);
}

// What is wrong with the photos is said in fourfaces-pack's own words: one
// that is no picture by its first bytes is never decoded; one the browser
// cannot decode is named with the browser's reason; nothing is kept.
TEST_F(SourcedMaker, ProblemsAreThePackToolsAndNothingIsKept) {
  const fs::path src = Photos("Too few", 4);
  std::ofstream(src / "Not A Picture.jpg") << "text";
  test::SavePng(src / "Far Too Long A Name For A Button Even In Two Lines.png", test::Solid(400, 320, 1, 2, 3));
  const std::vector<std::string> cli = test::PackToolLines(src, dir_ / "cli");
  test::SavePng(src / "Person 200.png", test::Solid(400, 320, 4, 5, 6));
  page_->refuse = {"Person 200.png"};
  std::string why;
  ASSERT_TRUE(maker_->Start(src.string(), (dir_ / "out").string(), why)) << why;
  PackMaker::Result r = Run();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  auto has = [&](const std::string& part) {
    return std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  };
  for (const std::string& line : cli)
    if (line.rfind("error: ", 0) == 0) EXPECT_TRUE(has(line)) << "the pack tool says: " << line;
  EXPECT_TRUE(has("error: Person 200.png: the browser cannot decode this photo"));
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), "3 problems; nothing was written");
}

TEST_F(SourcedMaker, ASharedPackIsReadThroughTheSourcesSlicesAndInflater) {
  std::string why;
  ASSERT_TRUE(maker_->Start(Photos("Class 4B", 8).string(), (dir_ / "pack").string(), why)) << why;
  ASSERT_TRUE(Run().ok);
  // Deflated, as a zip program writes it: the game's own zips store pictures.
  if (!fs::exists("/usr/bin/zip")) GTEST_SKIP() << "no zip program";
  const fs::path zip = dir_ / "class.zip";
  const std::string cmd = "cd '" + (dir_ / "pack").string() + "' && zip -9 -qr '" + zip.string() + "' .";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(maker_->StartImport(zip.string(), (dir_ / "imported").string(), why)) << why;
  PackMaker::Result r = Run();
  ASSERT_TRUE(r.ok) << (r.lines.empty() ? "" : r.lines.front());
  EXPECT_GT(page_->fetches, 0);
  EXPECT_GT(page_->inflations, 0);
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "pack")) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = e.path().lexically_relative(dir_ / "pack");
    EXPECT_EQ(Read((dir_ / "imported" / rel).string()), Read(e.path().string())) << rel;
  }
}

TEST_F(SourcedMaker, AFaceIsMadeAgainFromItsPhotoWithTheFrameGiven) {
  const fs::path photo = dir_ / "Ann.jpg";
  test::SaveBytes(photo, test::JpegBytes(test::Solid(2400, 1800, 200, 40, 40)));
  std::string why;
  PackMaker::Framing job;
  job.photo = photo.string();
  job.frame[0] = 100, job.frame[1] = 100, job.frame[2] = 672, job.frame[3] = 528;
  job.out = (dir_ / "face.jpg").string();
  job.source = (dir_ / "source.jpg").string();  // a new photo, kept as a pack keeps it
  ASSERT_TRUE(maker_->Reframe(job, why)) << why;
  EXPECT_FALSE(maker_->Reframe(job, why));
  EXPECT_EQ(why, "a photo is being framed");
  PackMaker::Framed done;
  done.problem = "none yet";
  while (!maker_->TakeReframed(done) && !page_->answers.empty()) {
    auto answer = std::move(page_->answers.front());
    page_->answers.pop_front();
    answer(*maker_);
  }
  EXPECT_EQ(done.problem, "");
  EXPECT_EQ(std::vector<int>(done.size, done.size + 2), (std::vector<int>{2400, 1800}));
  EXPECT_EQ(std::vector<int>(done.frame, done.frame + 4), (std::vector<int>{100, 100, 672, 528}));
  pack::Decoded d = pack::DecodePhoto(job.out, pack::kQuarterW, pack::kQuarterH);
  ASSERT_TRUE(d.error.empty()) << d.error;
  EXPECT_EQ(d.pixels.w, pack::kQuarterW);
  EXPECT_EQ(d.pixels.h, pack::kQuarterH);
  int w = 0, h = 0;
  EXPECT_EQ(Content::SourceProblem(job.source, &w, &h), "");
  EXPECT_EQ(w, 1600) << "the photo kept at 1600 on its long side";
  EXPECT_EQ(h, 1200);
}

}  // namespace
}  // namespace ff
