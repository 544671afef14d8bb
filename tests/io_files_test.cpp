// The file operations every layer shares (platform/io/Files): what a
// bounded read refuses, and that a replace leaves the old bytes or the new.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Files.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

class IoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "ffio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    dir_ = t;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path At(const std::string& name) const { return dir_ / name; }
  void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Text(const fs::path& file) {
    std::string s;
    EXPECT_TRUE(io::ReadStart(file, 1 << 20, s)) << file;
    return s;
  }
  // Every name in the folder, so a test sees what is left over.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(IoFiles, CheckRegularTakesOnlyARegularFileWithinTheLimit) {
  Put(At("ten"), "0123456789");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  fs::create_symlink(At("ten"), At("link"));
  struct Case {
    const char* name;
    uintmax_t limit;
    io::Regular::Kind kind;
  };
  for (const Case& c : {Case{"ten", 10, io::Regular::kOk}, Case{"link", 10, io::Regular::kOk},
                        Case{"ten", 9, io::Regular::kTooLarge}, Case{"missing", 10, io::Regular::kMissing},
                        Case{"fifo", 10, io::Regular::kNotRegular}, Case{"folder", 10, io::Regular::kNotRegular}}) {
    io::Regular r = io::CheckRegular(At(c.name), c.limit);
    EXPECT_EQ(r.kind, c.kind) << c.name << " at " << c.limit;
    if (c.kind == io::Regular::kOk || c.kind == io::Regular::kTooLarge) EXPECT_EQ(r.size, 10u) << c.name;
  }
}

TEST_F(IoFiles, ReadStartReadsAtMostWhatIsAsked) {
  Put(At("ten"), "0123456789");
  std::vector<uint8_t> head;
  ASSERT_TRUE(io::ReadStart(At("ten"), 4, head));
  EXPECT_EQ(std::string(head.begin(), head.end()), "0123");
  std::string all;
  ASSERT_TRUE(io::ReadStart(At("ten"), 100, all));
  EXPECT_EQ(all, "0123456789");
  EXPECT_FALSE(io::ReadStart(At("missing"), 4, all));
}

TEST_F(IoFiles, ReplaceFileLeavesTheNewBytesAndNoTemporary) {
  Put(At("manifest.json"), "old");
  EXPECT_EQ(io::ReplaceFile(At("manifest.json"), "new"), "");
  EXPECT_EQ(Text(At("manifest.json")), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"manifest.json"});
  // Into a folder that is not there: the system's words, and nothing made.
  EXPECT_NE(io::ReplaceFile(At("gone/manifest.json"), "new"), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"manifest.json"});
}

TEST_F(IoFiles, ReplaceFileThatCannotRenameKeepsTheOldFile) {
  // A folder where the file should be: the rename fails after the write.
  fs::create_directories(At("busy/inside"));
  EXPECT_NE(io::ReplaceFile(At("busy"), "new"), "");
  EXPECT_TRUE(fs::is_directory(At("busy/inside")));
  EXPECT_EQ(Names(), std::vector<std::string>{"busy"}) << "the temporary is gone";
}

}  // namespace
}  // namespace ff
