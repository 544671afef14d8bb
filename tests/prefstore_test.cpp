/*
 * Checks PrefStore, a store of named integers, through FileSink on real files in temporary
 * folders: what it gives back, what reaches the disk, and what it logs. Writes stay in memory
 * until Tick, Flush or the destructor saves them, so many tests close a store in an inner scope
 * and open the path again to see what was kept. The log is captured line by line, because a
 * lasting fault must be told once and not every frame. Tests that need lost privileges, a file
 * size limit, an alarm or a kill run in a forked child, which leaves the test process as it was.
 */
#include "platform/engine/PrefStore.h"

#include "platform/io/FileSink.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace ff {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// Each object owns one fresh folder and removes it with all its contents at the end, so a store
// opened inside must be closed before its TempDir goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X's in the buffer itself, so path_ is taken only
    // afterwards. A constructor cannot use the ASSERT macros, which return from the function,
    // hence ADD_FAILURE.
    if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = tmpl;
  }
  ~TempDir() {
    ::chmod(path_.c_str(), 0755);  // a test may have left it read-only
    // With an error code remove_all reports a failure instead of throwing, and a throw out of a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// No file gives nullopt and an empty file gives an empty string; tests that expect no file at all
// rely on the difference.
std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what was there. The unnamed stream closes at the end of the statement, so the bytes are
// in the file before the next line runs.
void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Follows links, and gives 0 when there is no file. The tick test starts from 0, so the first save
// already counts as a change.
ino_t Inode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Sorted, because a folder lists its entries in no fixed order. A folder that does not exist gives
// an empty list, which the test with a missing parent folder needs.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// compare shortens the range when s is the shorter string, so a short s is simply unequal.
bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool Contains(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

// Fn captures this, so the object must stay where it is and outlive every store that was given the
// function. Declare the log before the store: the store is then destroyed first, and its
// destructor still saves.
struct LogLines {
  std::vector<std::string> lines;
  PrefStore::LogFn Fn() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

// Runs `body` in a forked child, as an ordinary user if `unprivileged`: root
// writes into read-only folders, so those faults only show without it.
void RunInChild(bool unprivileged, const std::function<void()>& body) {
  // Text still in the buffer would be copied by fork and printed by both processes.
  std::fflush(stdout);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Groups go first and the user last, because after setuid the process no longer has the right
    // to change its groups. Status 77 is kept for this failure, and the parent turns it into a
    // skip.
    if (unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    }
    body();
    // _exit runs no exit handlers and flushes nothing, so the failure messages must be pushed out
    // here. Failures are recorded in the child's memory only, and the exit status is what carries
    // them to the parent.
    std::fflush(stdout);
    ::_exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by its alarm comes out here as a signal. The ASSERT and SKIP macros return from
  // this helper only, so a test that calls it goes on with its next line.
  ASSERT_TRUE(WIFEXITED(status)) << "child died by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root to make a folder read-only";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

std::unique_ptr<PrefStore> OpenStore(const std::string& path, LogLines& log) {
  return std::make_unique<PrefStore>(std::make_unique<FileSink>(path), log.Fn());
}

// Gives each test its own folder, store path and log. Tests may open several stores on path_, and
// all of them add to the same log unless they bring their own.
class PrefStoreFile : public testing::Test {
 protected:
  std::unique_ptr<PrefStore> Open() { return OpenStore(path_, log_); }
  // Full paths in name order. The prefix is fixed to prefs.txt in the test's folder, so files set
  // aside beside a link's target are not listed.
  std::vector<std::string> BadFiles() const {
    std::vector<std::string> bad;
    for (const auto& n : Names(dir_.path()))
      if (StartsWith(n, "prefs.txt.bad-")) bad.push_back(dir_.path() + "/" + n);
    return bad;
  }

  // Must stay above path_, whose initialiser reads it; members are initialised in the order they
  // are declared.
  TempDir dir_;
  std::string path_ = dir_.path() + "/prefs.txt";
  LogLines log_;
};

TEST_F(PrefStoreFile, RoundTripKeepsEveryValueAsSortedText) {
  // Listed in byte order: capitals come before small letters, and '~' after both. The loop below
  // writes the list backwards, so a sorted file cannot come from the order of the writes.
  const Entries want = {{"A", 0},        {"a", 1},           {"hint", -3}, {"koins", 120},
                        {"m1", INT_MAX}, {"m2", INT_MIN},    {"~!", 7}};
  {
    auto s = Open();
    for (auto it = want.rbegin(); it != want.rend(); ++it) s->WriteInt(it->first, it->second);
    EXPECT_TRUE(s->Flush());
  }
  EXPECT_EQ(ReadText(path_),
            "fourfaces-prefs 2\nA 0\na 1\nhint -3\nkoins 120\nm1 2147483647\nm2 -2147483648\n~! 7\n# keys: 7\n");
  auto again = Open();
  EXPECT_EQ(again->Entries(), want);
  // The default of 5 is not the stored value, so falling back to it would show.
  EXPECT_EQ(again->ReadInt("m2", 5), INT_MIN);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefStoreFile, LoadsAHandEditedUnsortedFile) {
  // Leading zeros and a minus before zero are accepted: 007 loads as 7 and -0 as 0. The keys come
  // back sorted although the file is not.
  WriteText(path_, "fourfaces-prefs 1\nkoins 9\nfacts 007\nbackbn -0\n");
  auto s = Open();
  EXPECT_EQ(s->Entries(), (Entries{{"backbn", 0}, {"facts", 7}, {"koins", 9}}));
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefStoreFile, DefaultsUntilWrittenAndNoFileForNothing) {
  {
    auto s = Open();
    // A store counts as persistent before its file exists; the file appears with the first save.
    EXPECT_TRUE(s->Persistent());
    EXPECT_EQ(s->Path(), path_);
    EXPECT_EQ(s->ReadInt("koins", 42), 42);
    s->WriteInt("Koins", 1);  // keys are case-sensitive
    EXPECT_EQ(s->ReadInt("koins", 42), 42);
    EXPECT_EQ(s->ReadInt("Koins", 42), 1);
  }
  // The store above was never flushed, so this one finds "Koins" only because the destructor saved
  // it. The failed lookups of "koins" must not have added a key.
  auto s = Open();
  EXPECT_EQ(s->Entries(), (Entries{{"Koins", 1}}));

  TempDir other;
  { OpenStore(other.path() + "/sub/prefs.txt", log_)->Tick(5); }
  EXPECT_TRUE(Names(other.path()).empty()) << "a store that was never written created files";
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefStoreFile, DestructorSavesTheLastWrite) {
  {
    auto s = Open();
    s->WriteInt("koins", 5);
    s->Tick(0);
    s->WriteInt("koins", 6);  // within the second: only the destructor can save it
  }
  // The unnamed store lives until the end of the statement. Reading 5 would mean that only the
  // save at Tick(0) reached the disk.
  EXPECT_EQ(Open()->ReadInt("koins", 0), 6);
}

TEST_F(PrefStoreFile, FolderAndParentsAreCreated) {
  // Changed before Open, and three levels of folders are missing. They are made by the save.
  path_ = dir_.path() + "/a/b/c/prefs.txt";
  auto s = Open();
  s->WriteInt("koins", 3);
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(ReadText(path_), "fourfaces-prefs 2\nkoins 3\n# keys: 1\n");
}

TEST_F(PrefStoreFile, TickSavesAtMostOncePerSecondAndCatchesUp) {
  auto s = Open();
  std::vector<double> saved_at;
  ino_t ino = 0;
  int last = 0;
  // Covers 0.0 to 5.0 seconds in 51 frames with a new value in each, so there is something to save
  // at every tick.
  for (int i = 0; i <= 50; ++i) {
    const double t = i * 0.1;
    s->WriteInt("koins", last = 100 + i);
    s->Tick(t);
    if (Inode(path_) != ino) {
      ino = Inode(path_);
      saved_at.push_back(t);
      // A save must hold the value written in the same frame: one made at frame 20 has to read
      // 120.
      EXPECT_EQ(ReadText(path_), "fourfaces-prefs 2\nkoins " + std::to_string(last) + "\n# keys: 1\n") << "at " << t;
    }
  }
  // Saves one second apart would come to about six. Asking for four leaves room for a tick that
  // falls just short of a full second, as does the 1e-9 below, because multiples of 0.1 are not
  // exact.
  ASSERT_GE(saved_at.size(), 4u) << "five dirty seconds should have been saved";
  for (size_t i = 1; i < saved_at.size(); ++i)
    EXPECT_GE(saved_at[i] - saved_at[i - 1], 1.0 - 1e-9) << "saved at " << saved_at[i - 1] << " and " << saved_at[i];

  s->WriteInt("koins", 999);
  // No further write happens here. The last save was at 5.0 at the latest, so the ticks up to 6.2
  // pass the full second and must save the waiting 999 on their own.
  for (int i = 51; i <= 62; ++i) s->Tick(i * 0.1);
  EXPECT_EQ(ReadText(path_), "fourfaces-prefs 2\nkoins 999\n# keys: 1\n");

  // Every save swaps in a new inode, so comparing after each call sees it.
  ino = Inode(path_);
  for (int i = 63; i <= 100; ++i) {
    s->WriteInt("koins", 999);  // same value every frame: nothing to save
    s->Tick(i * 0.1);
    ASSERT_EQ(Inode(path_), ino) << "rewritten at " << i * 0.1 << " although nothing changed";
  }
  // Flush with nothing to save still reports success.
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(Inode(path_), ino) << "rewritten by Flush although nothing changed";
}

TEST_F(PrefStoreFile, InvalidKeysAreIgnoredWithOneLineEach) {
  // Each key is paired with the way the log must show it. Bytes that do not print appear as \x and
  // two hex digits, one byte at a time, so the two bytes of an accented letter give \xc3\xa9.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "''"}, {"a b", "'a b'"}, {"tab\there", "'tab\\x09here'"}, {"\x01", "'\\x01'"},
      {"k\xc3\xa9", "'k\\xc3\\xa9'"}, {"del\x7f", "'del\\x7f'"}, {"nl\n", "'nl\\x0a'"}};
  auto s = Open();
  for (const auto& [key, shown] : cases) {
    SCOPED_TRACE(shown);
    log_.lines.clear();
    // The same bad key comes every frame, as a game loop would send it, and only the first write
    // may log. The log is emptied for each key, so a line for one key must not silence the next.
    for (int frame = 0; frame < 3; ++frame) s->WriteInt(key, frame);
    EXPECT_EQ(s->ReadInt(key, -1), -1);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_TRUE(Contains(log_.lines[0], shown)) << log_.lines[0];
  }
  EXPECT_TRUE(s->Entries().empty());
  // With nothing accepted there is nothing to save, so Flush succeeds and makes no file.
  EXPECT_TRUE(s->Flush());
  EXPECT_FALSE(ReadText(path_)) << "ignored writes made the store dirty";
}

// Every key the game keeps, with the values of a player some way in, as the
// store itself writes them.
const Entries kRealStore = {{"Back", 0},  {"a1", 1},     {"ads", 1},  {"backbn", 2}, {"f1", 14},  {"f2", 3},
                            {"facts", 17}, {"hint", 7},  {"koins", 12345}, {"m1", 40}, {"m2", 9}, {"m3", 2},
                            {"mf1", 6},   {"moosic", 0}, {"sownd", 1}, {"u1", 1},     {"u5", 1}};

TEST_F(PrefStoreFile, ACutAtAnyByteLoadsEveryKeyOrIsSetAsideWithOneLine) {
  {
    auto s = Open();
    for (const auto& [k, v] : kRealStore) s->WriteInt(k, v);
  }
  const std::string whole = *ReadText(path_);
  // The uncut file is checked here, since the loop below stops one byte short of it.
  ASSERT_EQ(Open()->Entries(), kRealStore);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    // Files set aside for earlier cuts are removed, so the count of one further down belongs to
    // this cut alone.
    for (const auto& b : BadFiles()) fs::remove(b);
    log_.lines.clear();
    const std::string part = whole.substr(0, cut);
    WriteText(path_, part);
    auto s = Open();
    // Two outcomes pass: all 17 keys with no log line, or no keys, one line and the cut bytes
    // kept. Loading only some is the failure. A cut of "# keys: 17" to "# keys: 1" is an example
    // where the count no longer matches the keys.
    if (s->Entries() == kRealStore) {
      EXPECT_TRUE(log_.lines.empty());
      continue;
    }
    EXPECT_TRUE(s->Entries().empty()) << "some keys were loaded from a cut-short file";
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_TRUE(Contains(log_.lines[0], "; kept as ")) << log_.lines[0];
    const auto bad = BadFiles();
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(ReadText(bad[0]), part);
  }
}

// Files from before the closing line still load as they always did, cut or not.
TEST_F(PrefStoreFile, AnOldFileWithoutAClosingLineStillLoads) {
  WriteText(path_, "fourfaces-prefs 1\nhint 3\nkoins 12345\n");
  EXPECT_EQ(Open()->Entries(), (Entries{{"hint", 3}, {"koins", 12345}}));
  // This is the text above without its last line. Version 1 carries no count, so the loss cannot
  // be noticed, and the keys that remain load without a warning.
  WriteText(path_, "fourfaces-prefs 1\nhint 3\n");
  EXPECT_EQ(Open()->Entries(), (Entries{{"hint", 3}}));
  EXPECT_TRUE(log_.lines.empty());
  EXPECT_TRUE(BadFiles().empty());
}

TEST_F(PrefStoreFile, LinesEndingInCarriageReturnAndLineFeedAreRead) {
  // The third text mixes both line endings in one file. In the second the carriage return also
  // follows the closing line, whose count must still be read as 2.
  const std::vector<std::string> texts = {"fourfaces-prefs 1\r\nkoins 12345\r\nhint 7\r\n",
                                          "fourfaces-prefs 2\r\nhint 7\r\nkoins 12345\r\n# keys: 2\r\n",
                                          "fourfaces-prefs 1\nkoins 12345\r\nhint 7\n"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    WriteText(path_, text);
    auto s = Open();
    EXPECT_EQ(s->Entries(), (Entries{{"hint", 7}, {"koins", 12345}}));
    // The streamed text is evaluated only when the check fails, so lines[0] is not touched while
    // the log is empty.
    EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
    EXPECT_TRUE(BadFiles().empty());
  }
}

// A file the player made read-only is respected even by root, who could
// replace it: play goes on, one line says progress is not kept, and the file
// keeps its bytes, its inode and its mode until it is writable again.
TEST_F(PrefStoreFile, AReadOnlyFileIsNeverReplaced) {
  const std::string text = "fourfaces-prefs 1\nkoins 12345\n";
  WriteText(path_, text);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  const ino_t ino = Inode(path_);
  auto s = Open();
  EXPECT_EQ(s->ReadInt("koins", 0), 12345);
  // Three seconds of changing values make the store try again and again, and the log must still
  // hold a single line.
  for (int i = 0; i <= 30; ++i) {
    s->WriteInt("koins", 12345 + i);
    s->Tick(i * 0.1);
  }
  EXPECT_FALSE(s->Flush());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0], "prefs: not saving to " + path_ + ": it is read-only; playing on, progress is not kept");
  EXPECT_EQ(ReadText(path_), text);
  EXPECT_EQ(Inode(path_), ino);
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // The last write was 12345 + 30.
  EXPECT_EQ(s->ReadInt("koins", 0), 12375) << "play goes on in memory";
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"prefs.txt"}) << "a temporary was left behind";

  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  // Flush tries at once and does not wait out the second between saves, so the repaired file is
  // written here and the recovery line follows.
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(log_.lines.back(), "prefs: saving progress to " + path_ + " works again");
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  // The file is replaced and not written in place, so its mode has to be carried over; 0600 is
  // what the old file had just before this save.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the new file keeps the player's mode";
  EXPECT_TRUE(Contains(*ReadText(path_), "\nkoins 12375\n"));
}

// A linked store stays a link: saves and set-asides go to the file it names,
// wherever the link points (absolute, relative, through a second link, or to
// a file not made yet).
TEST_F(PrefStoreFile, ALinkedStoreSavesIntoItsTarget) {
  fs::create_directories(dir_.path() + "/real/deeper");
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it says
    std::string target;
    bool exists;
  };
  const std::string real = dir_.path() + "/real/deeper/store.txt";
  // A relative link is read from the folder that holds the link, not from the working folder. In
  // the third case prefs.txt leads to real/hop, and "deeper/store.txt" is then looked up inside
  // real.
  const std::vector<Case> cases = {
      {"absolute", {{path_, real}}, real, true},
      {"relative", {{path_, "real/deeper/store.txt"}}, real, true},
      {"through a second link", {{path_, "real/hop"}, {dir_.path() + "/real/hop", "deeper/store.txt"}}, real, true},
      {"to a file not made yet", {{path_, real}}, real, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a link leaves its target alone, so the link, the hop and the real file are each
    // removed to give every case a clean start.
    fs::remove(path_);
    fs::remove(dir_.path() + "/real/hop");
    fs::remove(real);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
    if (c.exists) WriteText(real, "fourfaces-prefs 1\nkoins 12345\n");
    {
      auto s = Open();
      // Where the target is still missing the store opens empty and gives the default; the save
      // then creates the file at the far end of the link.
      EXPECT_EQ(s->ReadInt("koins", 0), c.exists ? 12345 : 0);
      s->WriteInt("koins", 777);
      EXPECT_TRUE(s->Flush());
    }
    for (const auto& [link, to] : c.links) {
      ASSERT_TRUE(fs::is_symlink(link)) << link << " was replaced by a plain file";
      // The text of the link is compared too, since a link made anew with another path would still
      // pass the check above.
      EXPECT_EQ(fs::read_symlink(link).string(), to);
    }
    EXPECT_EQ(ReadText(c.target), "fourfaces-prefs 2\nkoins 777\n# keys: 1\n");
    EXPECT_EQ(Open()->ReadInt("koins", 0), 777);
  }
  // Damage behind a link is set aside beside the target; the link stays.
  WriteText(real, "garbage\n");
  // path_ is still the link made for the last case, and it points at the file just damaged.
  log_.lines.clear();
  // Damage is dealt with while the store opens, so the store can be dropped at once.
  Open();
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_TRUE(Contains(log_.lines[0], "kept as " + real + ".bad-")) << log_.lines[0];
  EXPECT_TRUE(fs::is_symlink(path_));
}

TEST_F(PrefStoreFile, OnlyTheNewestSetAsideFilesAreKept) {
  // The stamps lie about 1000 seconds back, so the file set aside in this test is sure to carry
  // the newest one.
  const long long now = std::time(nullptr);
  const int old_ones = FileSink::kKeptDamaged + 4;
  for (int i = 0; i < old_ones; ++i) WriteText(path_ + ".bad-" + std::to_string(now - 1000 + i), "old");
  // A counter after the stamp marks a second file of the same second, and it ranks as newer than
  // the plain name.
  WriteText(path_ + ".bad-" + std::to_string(now - 1000 + old_ones - 1) + "-1", "old, same second");
  WriteText(path_ + ".bad-notes", "the player's own file");
  WriteText(path_ + ".bad-1-2-3", "not a name the store gives");
  WriteText(path_, "garbage\n");
  Open();
  const auto bad = BadFiles();
  std::vector<std::string> want = {path_ + ".bad-1-2-3", path_ + ".bad-notes"};
  // With K for kKeptDamaged, K + 4 plain files, one with a counter and the new one make K + 6, of
  // which K stay. The new one and the counter file take two places, leaving K - 2 for the plain
  // files: i from 6 to K + 3. The two names the store would not give are neither counted nor
  // removed.
  for (int i = old_ones - FileSink::kKeptDamaged + 2; i < old_ones; ++i)
    want.push_back(path_ + ".bad-" + std::to_string(now - 1000 + i));
  want.push_back(path_ + ".bad-" + std::to_string(now - 1000 + old_ones - 1) + "-1");
  std::string newest;
  // The new file's stamp depends on the clock, so the file is found by its contents.
  for (const auto& b : bad)
    if (ReadText(b) == "garbage\n") newest = b;
  ASSERT_FALSE(newest.empty()) << "the damaged file was not kept";
  want.push_back(newest);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(bad, want);
}

TEST_F(PrefStoreFile, SavesKilledHalfWayLeaveNoTemporaryBehind) {
  WriteText(path_, "fourfaces-prefs 1\nkoins 5\n");
  WriteText(path_ + ".tmp-4242", "fourfaces-prefs 2\nkoi");
  WriteText(path_ + ".tmp-notes", "not ours");
  // Opening the store does the clearing; nothing is written in this test. Only a numbered .tmp-
  // name is taken for a leftover save, so the one called notes stays.
  auto s = Open();
  EXPECT_EQ(s->ReadInt("koins", 0), 5);
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"prefs.txt", "prefs.txt.tmp-notes"}));
}

// Only plain files are stores. Reading a FIFO would wait for a writer that
// never comes, and a device is someone else's: the game is refused at once,
// and nothing is ever written to either. The child's alarm turns a hang
// into a failure.
// The devices are nodes of the test's own, never the system's: a store that
// got this wrong would rename /dev/null aside for the whole machine.
TEST(PrefStoreRefused, FifoOrDeviceIsRefusedAtOnceAndNeverWritten) {
  TempDir dir;
  const std::string fifo = dir.path() + "/prefs.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::vector<std::pair<std::string, std::string>> cases = {{fifo, " is a FIFO, not a plain file"}};
  std::vector<std::string> names = {"prefs.txt"};
  const std::string null = dir.path() + "/null", link = dir.path() + "/null-link.txt";
  // Making a device node needs privileges. Where it fails, only the FIFO is tested, and names
  // keeps its single entry for the last check.
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    fs::create_symlink("null", link);
    cases.push_back({null, " is a character device, not a plain file"});
    // The refusal must name the path that was asked for, here the link, and not the device behind
    // it.
    cases.push_back({link, " is a character device, not a plain file"});
    names = {"null", "null-link.txt", "prefs.txt"};
  }
  for (const auto& [path, says] : cases) {
    SCOPED_TRACE(path);
    // path and says are structured bindings, which a lambda cannot capture by default in C++17, so
    // each is copied into a capture of its own.
    RunInChild(false, [&, path = path, says = says] {
      ::alarm(5);
      LogLines log;
      auto s = OpenStore(path, log);
      EXPECT_EQ(s->Refusal(), "prefs: " + path + says + "; the store must be a plain file");
      EXPECT_FALSE(s->Persistent());
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0], s->Refusal());
      // A refused store still works in memory: the value reads back as 3, while Flush fails and
      // neither it nor Tick adds a second line.
      s->WriteInt("koins", 3);
      EXPECT_FALSE(s->Flush());
      s->Tick(100);
      EXPECT_EQ(s->ReadInt("koins", 0), 3);
      EXPECT_EQ(log.lines.size(), 1u);
    });
  }
  struct stat st;
  // lstat looks at the entry itself, so a link put in place of the FIFO would not pass for it.
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (names.size() > 1) {
    ASSERT_EQ(::lstat(null.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
  EXPECT_EQ(Names(dir.path()), names);
}

// A second game on the same store is refused and never saves; the first one
// keeps every coin. Once the first has gone, the store is free again.
TEST_F(PrefStoreFile, ASecondGameOnTheSameStoreIsRefused) {
  WriteText(path_, "fourfaces-prefs 1\nkoins 100\n");
  auto first = Open();
  LogLines second_log;
  auto second = OpenStore(path_, second_log);
  EXPECT_EQ(second->Refusal(), "prefs: " + path_ + " is in use by another Four Faces game; close that one first");
  EXPECT_FALSE(second->Persistent());
  first->WriteInt("koins", 20100);
  EXPECT_TRUE(first->Flush());
  second->WriteInt("koins", 0);
  EXPECT_FALSE(second->Flush());
  // The destructor is the second store's last chance to save its 0 over the first one's coins, and
  // it must not log again either.
  second.reset();
  EXPECT_EQ(second_log.lines.size(), 1u);
  // Saves swap the file; the lock goes with each new one.
  for (int i = 1; i <= 3; ++i) {
    first->WriteInt("koins", 20100 + i);
    ASSERT_TRUE(first->Flush());
    LogLines log;
    // This store is opened and closed within the statement. Its closing must not free the first
    // store's claim, which the next round tests again.
    EXPECT_FALSE(OpenStore(path_, log)->Refusal().empty()) << "after save " << i;
  }
  first.reset();
  auto third = Open();
  EXPECT_TRUE(third->Refusal().empty());
  EXPECT_EQ(third->ReadInt("koins", 0), 20103);
  EXPECT_TRUE(log_.lines.empty());
}

// Two games started before either saved: the first save claims the store,
// and the other never saves over it.
TEST_F(PrefStoreFile, OfTwoGamesOnANewStoreTheFirstToSaveKeepsIt) {
  auto a = Open();
  LogLines b_log;
  auto b = OpenStore(path_, b_log);
  // Neither store is refused at opening, because there is no file yet that one of them could hold.
  ASSERT_TRUE(b->Refusal().empty());
  a->WriteInt("koins", 300);
  ASSERT_TRUE(a->Flush());
  b->WriteInt("koins", 5);
  EXPECT_FALSE(b->Flush());
  ASSERT_EQ(b_log.lines.size(), 1u);
  EXPECT_EQ(b_log.lines[0],
            "prefs: not saving to " + path_ + ": another Four Faces game is using it; playing on, progress is not kept");
  a.reset();
  b->WriteInt("koins", 6);
  // The second store never read the 300 now on disk, so saving its 6 would wipe out coins it does
  // not know of.
  EXPECT_FALSE(b->Flush()) << "the first game has ended, but its store is still not the second's";
  b.reset();
  EXPECT_EQ(Open()->ReadInt("koins", 0), 300);
}

// Two real drivers on one store: the second stops with the store's line
// while the first plays on, and the first's coins survive.
TEST(PrefStoreRefused, ASecondDriverOnTheSameStoreStopsWithAClearLine) {
  const char* sim = std::getenv("FF_SIM");
  if (!sim) GTEST_SKIP() << "FF_SIM names no driver";
  TempDir dir;
  const std::string path = dir.path() + "/prefs.txt";
  WriteText(path, "fourfaces-prefs 1\nkoins 20000\n");
  const std::string fifo = dir.path() + "/script";
  // The script is a FIFO, so the first driver stays alive between commands for as long as the test
  // holds the writing end open.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string first_cmd = std::string(sim) + " --prefs " + path + " " + fifo + " >/dev/null 2>&1";
  FILE* first = ::popen(first_cmd.c_str(), "r");
  ASSERT_NE(first, nullptr);
  FILE* script = std::fopen(fifo.c_str(), "w");  // waits for the first driver to open it
  ASSERT_NE(script, nullptr);
  // The argument is not the number of coins. By the values expected here Addcoins(2) adds 1000 and
  // Addcoins(1) adds 100, so 20000 becomes 21000 now and 21100 at the end.
  std::fputs("call Progressdata.Addcoins(2)\nframes 2\n", script);
  std::fflush(script);
  // The first driver holds the store once it has read it; wait for its save
  // (the deadline is only against a hang).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // The file may be absent at the moment of a look, so a failed read counts as empty text and the
  // loop goes on.
  while (!Contains(ReadText(path).value_or(""), "koins 21000")) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first driver never saved";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The here-string <<< belongs to bash, while popen runs plain sh, so the command is wrapped in
  // bash -c below.
  const std::string second_cmd = std::string(sim) + " --prefs " + path + " 2>&1 <<< 'call Progressdata.Addcoins(1)'";
  FILE* second = ::popen(("bash -c \"" + second_cmd + "\"").c_str(), "r");
  ASSERT_NE(second, nullptr);
  std::string said;
  char buf[256];
  while (std::fgets(buf, sizeof buf, second)) said += buf;
  const int second_status = ::pclose(second);
  EXPECT_NE(WEXITSTATUS(second_status), 0);
  // The whole output is compared: the second driver must print the refusal and nothing else.
  EXPECT_EQ(said, "prefs: " + path + " is in use by another Four Faces game; close that one first\n");
  std::fputs("call Progressdata.Addcoins(1)\nframes 1\n", script);
  // Closing the FIFO ends the script. It has to come before pclose, which waits for the driver to
  // exit.
  std::fclose(script);
  EXPECT_EQ(WEXITSTATUS(::pclose(first)), 0);
  LogLines log;
  EXPECT_EQ(OpenStore(path, log)->ReadInt("koins", 0), 21100);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct Damaged {
  const char* name;
  std::string bytes;
  std::string problem;  // what the log line must name
};

// googletest finds this by the type's namespace and prints the name alone; otherwise a failure
// could dump the contents, which pass two megabytes in one row.
void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

class PrefStoreDamaged : public PrefStoreFile, public testing::WithParamInterface<Damaged> {};

TEST_P(PrefStoreDamaged, IsSetAsideOnceAndStoreStartsEmpty) {
  const Damaged& d = GetParam();
  WriteText(path_, d.bytes);
  auto s = Open();
  EXPECT_TRUE(s->Entries().empty());
  EXPECT_EQ(s->ReadInt("koins", 77), 77);
  EXPECT_FALSE(ReadText(path_)) << "the damaged file is still in place";
  const auto bad = BadFiles();
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(ReadText(bad[0]), d.bytes);
  ASSERT_EQ(log_.lines.size(), 1u);
  const std::string& line = log_.lines[0];
  EXPECT_TRUE(StartsWith(line, "prefs: " + path_)) << line;
  EXPECT_TRUE(Contains(line, d.problem)) << line;
  EXPECT_TRUE(Contains(line, "; kept as " + bad[0] + "; starting from defaults")) << line;

  // The path is free again after the set-aside, so a new save succeeds. Opening it once more must
  // add no log line and leave the kept file as it was.
  s->WriteInt("koins", 8);
  EXPECT_TRUE(s->Flush());
  s.reset();
  EXPECT_EQ(Open()->ReadInt("koins", 0), 8);
  EXPECT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(ReadText(bad[0]), d.bytes);
}

// The header decides the rules. Under version 1 a file may simply end after any full line; under
// version 2 it must end with a closing line that counts the keys.
const std::string kHead = "fourfaces-prefs 1\n";
const std::string kHead2 = "fourfaces-prefs 2\n";

// Every line is valid and every key different, so size is the only thing wrong. The loop stops
// with the first line that passes 2 MiB, which is 2097152 bytes.
std::string Huge() {
  std::string s = kHead;
  for (int i = 0; s.size() <= (2u << 20); ++i) s += "k" + std::to_string(i) + " 1\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    PrefStore, PrefStoreDamaged,
    testing::Values(Damaged{"Empty", "", ": empty file"},
                    Damaged{"NewerVersion", "fourfaces-prefs 3\nkoins 5\n# keys: 1\n", " line 1: bad header 'fourfaces-prefs 3'"},
                    Damaged{"NotOurs", "{\"koins\": 5}\n", " line 1: bad header"},
                    Damaged{"MissingValue", kHead + "koins\n", " line 2: bad line 'koins'"},
                    Damaged{"TwoBlanks", kHead + "koins  5\n", " line 2: bad line"},
                    Damaged{"ExtraField", kHead + "koins 5 6\n", " line 2: bad line"},
                    Damaged{"EmptyLine", kHead + "koins 5\n\nhint 1\n", " line 3: bad line ''"},
                    Damaged{"NotANumber", kHead + "hint 1\nkoins abc\n", " line 3: bad value 'abc'"},
                    Damaged{"TrailingJunk", kHead + "koins 5x\n", " line 2: bad value '5x'"},
                    Damaged{"PlusSign", kHead + "koins +5\n", " line 2: bad value '+5'"},
                    Damaged{"AboveInt32", kHead + "koins 2147483648\n", " line 2: value out of range"},
                    Damaged{"BelowInt32", kHead + "koins -2147483649\n", " line 2: value out of range"},
                    Damaged{"DuplicateKey", kHead + "koins 1\nhint 2\nkoins 3\n", " line 4: duplicate key 'koins'"},
                    Damaged{"NulByte", kHead + "koins 5\0\n"s, " line 2: stray byte 0x00"},
                    Damaged{"CarriageReturnInsideALine", kHead + "koins\r5\r\n", " line 2: stray byte 0x0d"},
                    Damaged{"TwoCarriageReturns", kHead + "koins 5\r\r\n", " line 2: stray byte 0x0d"},
                    Damaged{"NonAscii", kHead + "k\xc3\xa9 5\n", " line 2: stray byte 0xc3"},
                    Damaged{"CutShort", kHead + "hint 1\nkoins 5", " line 3: line cut short 'koins 5'"},
                    Damaged{"Huge", Huge(), ": larger than"},
                    Damaged{"NoClosingLine", kHead2 + "hint 1\nkoins 5\n", ": cut short after line 3 (no closing line)"},
                    Damaged{"HeaderOnly", kHead2, ": cut short after line 1 (no closing line)"},
                    Damaged{"ClosingCountsMore", kHead2 + "hint 1\n# keys: 2\n", ": holds 1 of the 2 keys its closing line counts"},
                    Damaged{"ClosingCountsFewer", kHead2 + "hint 1\nkoins 5\n# keys: 1\n", ": holds 2 of the 1 keys"},
                    Damaged{"BadClosingLine", kHead2 + "hint 1\n# keys: one\n", " line 3: bad closing line '# keys: one'"},
                    Damaged{"LineAfterTheClosingLine", kHead2 + "hint 1\n# keys: 1\nkoins 5\n", " line 4: line after the closing line 'koins 5'"},
                    Damaged{"ClosingLineInAnOldFile", kHead + "hint 1\n# keys: 1\n", " line 3: bad line '# keys: 1'"}),
    [](const testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, UnreadableFileIsSetAside) {
  fs::create_directory(path_);  // read() fails on a folder, even for root
  auto s = Open();
  EXPECT_TRUE(s->Entries().empty());
  // A folder is renamed like a file, so it turns up under the same set-aside name.
  ASSERT_EQ(BadFiles().size(), 1u);
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_TRUE(Contains(log_.lines[0], path_ + ": cannot read it: ")) << log_.lines[0];
}

TEST_F(PrefStoreFile, SetAsideNeverReplacesAnEarlierOne) {
  const long long now = std::time(nullptr);
  // Names are taken from one second back to five ahead, so whichever second the store reads from
  // the clock, its plain name is in use and it must add a counter. These seven files and the new
  // one must all survive, so a kKeptDamaged below 8 would fail this test.
  for (long long t = now - 1; t <= now + 5; ++t) WriteText(path_ + ".bad-" + std::to_string(t), "old " + std::to_string(t));
  WriteText(path_, "garbage\n");
  auto s = Open();
  ASSERT_EQ(log_.lines.size(), 1u);
  for (long long t = now - 1; t <= now + 5; ++t)
    EXPECT_EQ(ReadText(path_ + ".bad-" + std::to_string(t)), "old " + std::to_string(t));
  int with_counter = 0;
  for (const auto& b : BadFiles())
    if (ReadText(b) == "garbage\n") {
      ++with_counter;
      // The log must name the file really used, with its counter.
      EXPECT_TRUE(Contains(log_.lines[0], b)) << log_.lines[0];
      EXPECT_EQ(b.substr(b.size() - 2), "-1");
    }
  EXPECT_EQ(with_counter, 1);
}

// While saving fails: one line, play goes on in memory, the old file stays
// whole, no temp file lingers. After `repair`, one line says it works again.
void ExpectPlaysOnWithoutSaving(const std::string& path, const std::function<void()>& repair,
                                const std::function<void(PrefStore&)>& grow = {}) {
  // Holds nullopt when there is no file yet; the later comparison then demands that there still is
  // none.
  const auto old_text = ReadText(path);
  const std::string folder = fs::path(path).parent_path().string();
  const auto old_names = Names(folder);
  LogLines log;
  PrefStore s(std::make_unique<FileSink>(path), log.Fn());
  // Lets a caller add entries first, for a fault that shows only once the file is large enough.
  if (grow) grow(s);
  s.WriteInt("koins", 2);
  EXPECT_FALSE(s.Flush());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(StartsWith(log.lines[0], "prefs: cannot save progress to " + path + ": ")) << log.lines[0];
  EXPECT_TRUE(Contains(log.lines[0], "; playing on without saving")) << log.lines[0];
  int i = 0;
  // Four seconds of ticks give the store several chances to retry, none of which may log. The last
  // value is 10 + 40, the 50 looked for below.
  for (; i <= 40; ++i) {
    s.WriteInt("koins", 10 + i);
    s.Tick(i * 0.1);
  }
  EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
  EXPECT_EQ(s.ReadInt("koins", 0), 50);
  EXPECT_EQ(ReadText(path), old_text);
  EXPECT_EQ(Names(folder), old_names) << "a temp file was left behind";

  repair();
  // The loop left i at 41, so this is 5.1 seconds, more than one after the last tick at 4.0.
  // Nothing is written in between: the store must still know that it has something to save.
  s.Tick(i * 0.1 + 1.0);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1], "prefs: saving progress to " + path + " works again");
  const auto text = ReadText(path);
  ASSERT_TRUE(text);
  EXPECT_TRUE(Contains(*text, "\nkoins 50\n")) << *text;
}

TEST(PrefStoreSaveFails, ReadOnlyFolder) {
  RunInChild(true, [] {
    TempDir dir;
    const std::string path = dir.path() + "/prefs.txt";
    WriteText(path, "fourfaces-prefs 1\nkoins 1\n");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // The repair gives the folder back its write permission, which replacing a file inside it
    // needs.
    ExpectPlaysOnWithoutSaving(path, [&] { ::chmod(dir.path().c_str(), 0755); });
  });
}

TEST(PrefStoreSaveFails, FolderCannotBeCreated) {
  TempDir dir;
  const std::string blocker = dir.path() + "/blocker";
  WriteText(blocker, "a file where the folder should go");
  // The parent of the folder is a plain file, which stops even root, so no child is needed here.
  // Removing it lets the next save create both folders.
  ExpectPlaysOnWithoutSaving(blocker + "/sub/prefs.txt", [&] { fs::remove(blocker); });
}

TEST(PrefStoreSaveFails, WriteErrorMidFileKeepsTheOldOne) {
  // The size limit and the ignored signal belong to the process, so they are set in a child and
  // end with it.
  RunInChild(false, [] {
    TempDir dir;
    const std::string path = dir.path() + "/prefs.txt";
    WriteText(path, "fourfaces-prefs 1\nkoins 1\n");
    ::signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() like a full disk's ENOSPC
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The old file is 26 bytes and fits. Only the soft limit is lowered, since a process may raise
    // that again up to the hard one, as the repair does.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectPlaysOnWithoutSaving(
        path, [&] { ::setrlimit(RLIMIT_FSIZE, &old); },
        [](PrefStore& s) {
          // The first ten of these lines alone take 90 bytes, so the save breaks off at 64 with
          // part of the file written.
          for (int k = 0; k < 20; ++k) s.WriteInt("level" + std::to_string(k), k);
        });
  });
}

TEST(PrefStoreSaveFails, DamagedFileThatCannotBeMovedIsNeverSavedOver) {
  RunInChild(true, [] {
    TempDir dir;
    const std::string path = dir.path() + "/prefs.txt";
    WriteText(path, "precious but damaged\n");
    // A file is renamed by changing its folder, so without write permission there the damaged file
    // can be read but not moved.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    LogLines log;
    PrefStore s(std::make_unique<FileSink>(path), log.Fn());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Contains(log.lines[0], "cannot set it aside")) << log.lines[0];
    s.WriteInt("koins", 4);
    EXPECT_FALSE(s.Flush());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // Now one Flush does both steps: it moves the damaged file aside and then writes the new one
    // in its place.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(ReadText(path), "fourfaces-prefs 2\nkoins 4\n# keys: 1\n");
    // Counts set-aside files that hold the original bytes, so a save over them or a second copy
    // would both show.
    int kept = 0;
    for (const auto& n : Names(dir.path()))
      kept += StartsWith(n, "prefs.txt.bad-") && ReadText(dir.path() + "/" + n) == "precious but damaged\n";
    EXPECT_EQ(kept, 1);
  });
}

// A store path that is a loop of links is named for what it is, once.
TEST(PrefStoreRefused, ALoopOfLinksIsNamedForWhatItIs) {
  TempDir dir;
  const std::string loop = dir.path() + "/prefs.txt";
  // The link names itself, so following it never reaches a file.
  fs::create_symlink("prefs.txt", loop);
  LogLines log;
  auto s = OpenStore(loop, log);
  s->WriteInt("koins", 3);
  s->Flush();
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& l : log.lines) {
    EXPECT_NE(l.find("it is a loop of symbolic links, not a plain file"), std::string::npos) << l;
    // Catches a message in which the ending used for other kinds of file has been added a second
    // time.
    EXPECT_EQ(l.find("not a plain file, not a plain file"), std::string::npos) << l;
  }
  EXPECT_TRUE(fs::is_symlink(loop)) << "the link is left as it is";
}

TEST(PrefStoreMemory, NeverPersistsButKeepsValues) {
  PrefStore plain;
  // A null sink must behave like no sink at all. Flush succeeds for both, unlike for a refused
  // store, because nothing was meant to reach a disk.
  PrefStore no_sink(nullptr);
  for (PrefStore* s : {&plain, &no_sink}) {
    EXPECT_FALSE(s->Persistent());
    EXPECT_TRUE(s->Path().empty());
    s->WriteInt("koins", 3);
    s->Tick(10);
    EXPECT_TRUE(s->Flush());
    EXPECT_EQ(s->ReadInt("koins", 0), 3);
  }
}

#ifndef __APPLE__
TEST(PrefStoreDefaultPath, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string want;
  };
  // XDG_DATA_HOME counts only when it is an absolute path; unset, empty or relative, it gives way
  // to HOME. A slash at the end of either must not be doubled in the result.
  const std::vector<Case> cases = {
      {"/data/x", "/home/p", "/data/x/fourfaces/prefs.txt"},
      {"/data/x/", "/home/p", "/data/x/fourfaces/prefs.txt"},
      {nullptr, "/home/p", "/home/p/.local/share/fourfaces/prefs.txt"},
      {"", "/home/p", "/home/p/.local/share/fourfaces/prefs.txt"},
      {"relative/dir", "/home/p/", "/home/p/.local/share/fourfaces/prefs.txt"},
  };
  // The value is copied, because setenv may overwrite what getenv points to. nullopt keeps an
  // unset variable apart from an empty one, so it can be unset again afterwards.
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg0 = keep("XDG_DATA_HOME"), home0 = keep("HOME");
  for (const Case& c : cases) {
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1); else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(FileSink::DefaultPath(), c.want) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
  }
  // Restored for the tests that run later in this process. The loop uses EXPECT, which does not
  // return, so these lines run even after a failure.
  if (xdg0) ::setenv("XDG_DATA_HOME", xdg0->c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (home0) ::setenv("HOME", home0->c_str(), 1); else ::unsetenv("HOME");
}
#endif

// A child saves in a loop and reports each save that succeeded; it is killed
// at a random moment. The file must always load whole, holding every key from
// one save, and no older than the last save reported.
TEST(PrefStoreCrash, KilledWhileSavingLeavesAWholeFile) {
  TempDir dir;
  const std::string path = dir.path() + "/prefs.txt";
  std::vector<std::string> keys;
  // Three hundred keys make each save longer, which gives the kill a better chance to land inside
  // one.
  for (int k = 0; k < 300; ++k) keys.push_back("level" + std::to_string(k));
  const unsigned seed = std::random_device{}();
  // Named in every failure, so the same delays can be drawn again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, 30000);
  int previous = 0;
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(stdout);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      PrefStore s(std::make_unique<FileSink>(path), [](const std::string&) {});
      // The child goes on from the number on disk, so numbers grow from trial to trial and can be
      // held against the previous one. The loop has no end: the child leaves it only by the kill
      // or by the _exit below.
      for (int i = s.ReadInt("koins", 0) + 1;; ++i) {
        for (const auto& k : keys) s.WriteInt(k, i);
        s.WriteInt("koins", i);
        // A number is reported only after its save succeeded, so whatever the parent reads must be
        // on disk.
        if (s.Flush() && ::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
      }
    }
    ::close(fds[1]);
    // Killed at a random moment after its first save, so every trial has a
    // save to keep, however slow the machine.
    int first = 0;
    // The parent has closed its own writing end, so if the child dies early this read ends at once
    // and does not wait for ever.
    const bool saved = ::read(fds[0], &first, sizeof first) == sizeof first;
    if (saved) std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";
    ASSERT_TRUE(saved) << "the child ended before its first save";
    // Reads what the child reported before it died, up to the end of the pipe; the last number is
    // the newest save known to have succeeded.
    int last = first, got = 0;
    while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;
    ::close(fds[0]);

    LogLines log;
    PrefStore fresh(std::make_unique<FileSink>(path), log.Fn());
    ASSERT_TRUE(log.lines.empty()) << log.lines[0];
    const int koins = fresh.ReadInt("koins", 0);
    // More than last is allowed, because the kill can fall between a save and its report: with 6
    // reported, 7 on disk is right and 5 is a lost save.
    EXPECT_GE(koins, last);
    EXPECT_GE(koins, previous);
    const auto entries = fresh.Entries();
    if (koins > 0) {
      // The 300 level keys and koins. All carry the number of their save, so one that differs
      // shows a file mixed from two.
      EXPECT_EQ(entries.size(), keys.size() + 1);
      for (const auto& [k, v] : entries) ASSERT_EQ(v, koins) << k << " is from another save";
    }
    previous = koins;
  }
  // Looked at after all the trials: not one kill may have led a store to take the file for
  // damaged.
  for (const auto& n : Names(dir.path())) EXPECT_FALSE(StartsWith(n, "prefs.txt.bad-")) << n;
}

}  // namespace
}  // namespace ff
