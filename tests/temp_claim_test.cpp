// The claim on a temporary: a sweep removes it only once its owner is gone,
// a kill included, and never an entry that merely has a temporary's name.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/io/TempClaim.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

class Claims : public ::testing::Test {
 protected:
  void SetUp() override {
    char t[] = "/tmp/ffclaim-XXXXXX";
    dir_ = mkdtemp(t);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Claims, AnotherProcesssClaimStaysWhileItLivesAndGoesOnceItIsKilled) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string temp = (dir_ / "pack.tmp-1").string();
  pid_t owner = fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    TempClaim claim;
    std::string why;
    if (!claim.Take(temp, why)) _exit(2);
    fs::create_directories(fs::path(temp) / "male");
    std::ofstream(fs::path(temp) / "male" / "a.jpg") << "half made";
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();  // until killed
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(TempClaim::RemoveStale(dir_.string(), "pack.tmp-"), 0);
  EXPECT_TRUE(fs::exists(fs::path(temp) / "male" / "a.jpg")) << "a live claim was swept";
  TempClaim mine;
  std::string why;
  EXPECT_FALSE(mine.Take(temp, why)) << "two owners of one temporary";
  ASSERT_EQ(kill(owner, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(owner, &status, 0), owner);
  EXPECT_EQ(TempClaim::RemoveStale(dir_.string(), "pack.tmp-"), 1);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_FALSE(fs::exists(temp + TempClaim::kMarkerSuffix));
}

TEST_F(Claims, OnlyMarkedEntriesOfTheOwnersThatAreGoneAreSwept) {
  struct Row {
    const char* entry;
    const char* marker;  // the marker's text beside it; null for none
    bool swept;
  } rows[] = {
      {"pack.tmp-4000000", nullptr, false},               // a folder of the user's with a temporary's name
      {"pack.tmp-7", "my notes\n", false},                 // a file of the user's where a marker would be
      {"pack.tmp-8", "fourfaces-temp 8\n", true},          // a killed run's leftover
      {"other.tmp-9", "fourfaces-temp 9\n", false},        // beside another pack: not this sweep's
  };
  for (const Row& r : rows) {
    fs::create_directories(dir_ / r.entry);
    std::ofstream(dir_ / r.entry / "notes.txt") << "mine";
    if (r.marker) std::ofstream(dir_ / (std::string(r.entry) + TempClaim::kMarkerSuffix)) << r.marker;
  }
  TempClaim live;
  std::string why;
  ASSERT_EQ(live.TakeFree((dir_ / "pack.tmp-8").string(), why), (dir_ / "pack.tmp-8-2").string()) << why;
  fs::create_directories(live.Path());
  EXPECT_EQ(TempClaim::RemoveStale(dir_.string(), "pack.tmp-"), 1);
  for (const Row& r : rows) EXPECT_EQ(fs::exists(dir_ / r.entry), !r.swept) << r.entry;
  EXPECT_TRUE(fs::exists(live.Path())) << "this process's own live claim was swept";
  live.Remove();
  EXPECT_FALSE(fs::exists(dir_ / "pack.tmp-8-2"));
  EXPECT_FALSE(fs::exists(dir_ / ("pack.tmp-8-2" + std::string(TempClaim::kMarkerSuffix))));
}

}  // namespace
}  // namespace ff
