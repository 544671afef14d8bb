// The file operations every layer shares (platform/io): what a bounded read
// refuses, that a replace leaves the old bytes or the new, and that a folder
// swap leaves the new folder in or the old one whole, removing only the
// claimed folder it set aside and never a user's entry beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/FolderSwap.h"
#include "platform/io/TempClaim.h"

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
  // Every file below `folder` with its text, so a test sees all of it.
  static std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::exists(folder, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) out.push_back(e.path().lexically_relative(folder).string() + "=" + Text(e.path()));
    std::sort(out.begin(), out.end());
    return out;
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

const std::vector<std::string> kOld = {"faces/ada.jpg=old ada", "manifest.json=old"};
const std::vector<std::string> kNew = {"faces/bea.jpg=new bea", "manifest.json=new"};

TEST_F(IoFiles, FolderSwapEachOutcomeLeavesTheNewFolderInOrTheOldOneWhole) {
  const fs::path target = dir_ / "pack", fresh = dir_ / "pack.tmp", user = dir_ / "notes.txt";
  struct Row {
    const char* name;
    // Set up beyond the old pack, the new one and the user's notes.
    std::function<void()> before;
    // The swap's steps; each row sees the old folder aside through them.
    std::function<io::SwapSteps()> steps;
    io::Swap::Step step;
    std::vector<std::string> inPlace;  // what the target holds afterwards
    std::vector<std::string> left;     // every name in the folder afterwards
    bool kept;                         // the old folder is kept aside, unclaimed
    std::string aside = "pack.old";    // where the old folder is set aside
  } rows[] = {
      {"the new folder goes in and the old one away", [] {}, [] { return io::SwapSteps{}; }, io::Swap::kDone, kNew,
       {"notes.txt", "pack"}, false},
      {"a user's folder with the aside name stays, and the old one is set aside beside it",
       [&] { Put(dir_ / "pack.old" / "mine.txt", "mine"); }, [] { return io::SwapSteps{}; }, io::Swap::kDone, kNew,
       {"notes.txt", "pack", "pack.old"}, false},
      {"the aside step stops the swap: the old folder is back whole", [] {},
       [] {
         io::SwapSteps s;
         s.aside = [](const fs::path&) { return std::string("not a pack"); };
         return s;
       },
       io::Swap::kStopped, kOld, {"notes.txt", "pack", "pack.tmp"}, false},
      {"the new folder cannot go in: the aside step's work is undone and the old folder is back",
       [&] { fs::remove_all(fresh); },
       [&] {
         io::SwapSteps s;
         s.aside = [&](const fs::path& old) {
           fs::rename(old / "manifest.json", dir_ / "moved.json");
           return std::string();
         };
         s.undo = [&](const fs::path& old) { fs::rename(dir_ / "moved.json", old / "manifest.json"); };
         return s;
       },
       io::Swap::kNotIn, kOld, {"notes.txt", "pack"}, false},
      {"nothing to set aside: nothing moves", [&] { fs::remove_all(target); }, [] { return io::SwapSteps{}; },
       io::Swap::kNotAside, {}, {"notes.txt", "pack.tmp"}, false},
      {"no name beside it can be claimed: nothing moves", [] {}, [] { return io::SwapSteps{}; },
       io::Swap::kNotClaimed, kOld, {"notes.txt", "pack", "pack.tmp"}, false, "gone/pack.old"},
      {"what the remove step leaves stays, unclaimed", [] {},
       [] {
         io::SwapSteps s;
         s.remove = [](const fs::path& old) {
           fs::remove(old / "manifest.json");
           return std::string("faces/ada.jpg");
         };
         return s;
       },
       io::Swap::kDone, kNew, {"notes.txt", "pack", "pack.old"}, true},
      {"the place is taken meanwhile: the old folder cannot go back and is kept aside, unclaimed", [] {},
       [&] {
         io::SwapSteps s;
         s.aside = [&](const fs::path&) {
           Put(target / "written.txt", "meanwhile");
           return std::string();
         };
         return s;
       },
       io::Swap::kNotIn, {"written.txt=meanwhile"}, {"notes.txt", "pack", "pack.old", "pack.tmp"}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put(target / "manifest.json", "old");
    Put(target / "faces" / "ada.jpg", "old ada");
    Put(fresh / "manifest.json", "new");
    Put(fresh / "faces" / "bea.jpg", "new bea");
    Put(user, "the user's");
    r.before();
    io::SwapSteps steps = r.steps();
    // While the old folder lies aside it is claimed: a kill would leave it
    // to the next sweep, and a sweep now, with its owner alive, keeps it.
    bool claimedAside = false;
    auto aside = steps.aside;
    steps.aside = [&](const fs::path& old) {
      claimedAside = fs::exists(old.string() + TempClaim::kMarkerSuffix) && Tree(old) == kOld &&
                     TempClaim::RemoveStale(dir_.string(), "pack.old") == 0 && fs::exists(old);
      return aside ? aside(old) : std::string();
    };
    const io::Swap swap = io::SwapFolder(fresh, target, (dir_ / r.aside).string(), steps);
    EXPECT_EQ(swap.step, r.step) << swap.why;
    EXPECT_EQ(swap.why.empty(), r.step == io::Swap::kDone && !r.kept) << swap.why;
    EXPECT_EQ(claimedAside, r.step != io::Swap::kNotAside && r.step != io::Swap::kNotClaimed);
    EXPECT_EQ(Tree(target), r.inPlace);
    EXPECT_EQ(Names(), r.left);
    EXPECT_EQ(Text(user), "the user's");
    if (r.step != io::Swap::kDone && r.step != io::Swap::kNotIn) EXPECT_EQ(Tree(fresh), kNew);
    EXPECT_EQ(!swap.kept.empty(), r.kept) << swap.kept;
    if (r.kept) {
      // Kept, not claimed: no sweep ever removes it.
      EXPECT_FALSE(Tree(swap.kept).empty());
      EXPECT_EQ(TempClaim::RemoveStale(dir_.string(), "pack.old"), 0);
      EXPECT_TRUE(fs::exists(swap.kept));
    }
  }
}

TEST_F(IoFiles, SetAsideMovesTheFolderUnderAClaimOrNothingAtAll) {
  Put(dir_ / "pack" / "manifest.json", "old");
  TempClaim claim;
  std::string why;
  const std::string old = io::SetAside(dir_ / "pack", (dir_ / ".old-pack").string(), claim, why);
  ASSERT_EQ(old, (dir_ / ".old-pack").string()) << why;
  EXPECT_TRUE(claim.Held());
  EXPECT_EQ(Text(fs::path(old) / "manifest.json"), "old");
  EXPECT_FALSE(fs::exists(dir_ / "pack"));
  claim.Remove();
  EXPECT_EQ(Names(), std::vector<std::string>{});

  TempClaim none;
  EXPECT_EQ(io::SetAside(dir_ / "gone", (dir_ / ".old-gone").string(), none, why), "");
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(none.Held());
  EXPECT_EQ(Names(), std::vector<std::string>{}) << "a failed move leaves no marker";
}

}  // namespace
}  // namespace ff
