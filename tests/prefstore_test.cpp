#include "platform/PrefStore.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = tmpl;
  }
  ~TempDir() {
    ::chmod(path_.c_str(), 0755);  // a test may have left it read-only
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

ino_t Inode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool Contains(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

struct LogLines {
  std::vector<std::string> lines;
  PrefStore::LogFn Fn() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

// Runs `body` in a forked child, as an ordinary user if `unprivileged`: root
// writes into read-only folders, so those faults only show without it.
void RunInChild(bool unprivileged, const std::function<void()>& body) {
  std::fflush(stdout);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    }
    body();
    std::fflush(stdout);
    ::_exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "child died by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root to make a folder read-only";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

class PrefStoreFile : public testing::Test {
 protected:
  std::unique_ptr<PrefStore> Open() { return std::make_unique<PrefStore>(path_, log_.Fn()); }
  std::vector<std::string> BadFiles() const {
    std::vector<std::string> bad;
    for (const auto& n : Names(dir_.path()))
      if (StartsWith(n, "prefs.txt.bad-")) bad.push_back(dir_.path() + "/" + n);
    return bad;
  }

  TempDir dir_;
  std::string path_ = dir_.path() + "/prefs.txt";
  LogLines log_;
};

TEST_F(PrefStoreFile, RoundTripKeepsEveryValueAsSortedText) {
  const Entries want = {{"A", 0},        {"a", 1},           {"hint", -3}, {"koins", 120},
                        {"m1", INT_MAX}, {"m2", INT_MIN},    {"~!", 7}};
  {
    auto s = Open();
    for (auto it = want.rbegin(); it != want.rend(); ++it) s->WriteInt(it->first, it->second);
    EXPECT_TRUE(s->Flush());
  }
  EXPECT_EQ(ReadText(path_),
            "fourfaces-prefs 1\nA 0\na 1\nhint -3\nkoins 120\nm1 2147483647\nm2 -2147483648\n~! 7\n");
  auto again = Open();
  EXPECT_EQ(again->Entries(), want);
  EXPECT_EQ(again->ReadInt("m2", 5), INT_MIN);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefStoreFile, LoadsAHandEditedUnsortedFile) {
  WriteText(path_, "fourfaces-prefs 1\nkoins 9\nfacts 007\nbackbn -0\n");
  auto s = Open();
  EXPECT_EQ(s->Entries(), (Entries{{"backbn", 0}, {"facts", 7}, {"koins", 9}}));
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefStoreFile, DefaultsUntilWrittenAndNoFileForNothing) {
  {
    auto s = Open();
    EXPECT_TRUE(s->Persistent());
    EXPECT_EQ(s->Path(), path_);
    EXPECT_EQ(s->ReadInt("koins", 42), 42);
    s->WriteInt("Koins", 1);  // keys are case-sensitive
    EXPECT_EQ(s->ReadInt("koins", 42), 42);
    EXPECT_EQ(s->ReadInt("Koins", 42), 1);
  }
  auto s = Open();
  EXPECT_EQ(s->Entries(), (Entries{{"Koins", 1}}));

  TempDir other;
  { PrefStore untouched(other.path() + "/sub/prefs.txt", log_.Fn()); untouched.Tick(5); }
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
  EXPECT_EQ(Open()->ReadInt("koins", 0), 6);
}

TEST_F(PrefStoreFile, FolderAndParentsAreCreated) {
  path_ = dir_.path() + "/a/b/c/prefs.txt";
  auto s = Open();
  s->WriteInt("koins", 3);
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(ReadText(path_), "fourfaces-prefs 1\nkoins 3\n");
}

TEST_F(PrefStoreFile, TickSavesAtMostOncePerSecondAndCatchesUp) {
  auto s = Open();
  std::vector<double> saved_at;
  ino_t ino = 0;
  int last = 0;
  for (int i = 0; i <= 50; ++i) {
    const double t = i * 0.1;
    s->WriteInt("koins", last = 100 + i);
    s->Tick(t);
    if (Inode(path_) != ino) {
      ino = Inode(path_);
      saved_at.push_back(t);
      EXPECT_EQ(ReadText(path_), "fourfaces-prefs 1\nkoins " + std::to_string(last) + "\n") << "at " << t;
    }
  }
  ASSERT_GE(saved_at.size(), 4u) << "five dirty seconds should have been saved";
  for (size_t i = 1; i < saved_at.size(); ++i)
    EXPECT_GE(saved_at[i] - saved_at[i - 1], 1.0 - 1e-9) << "saved at " << saved_at[i - 1] << " and " << saved_at[i];

  s->WriteInt("koins", 999);
  for (int i = 51; i <= 62; ++i) s->Tick(i * 0.1);
  EXPECT_EQ(ReadText(path_), "fourfaces-prefs 1\nkoins 999\n");

  // Every save swaps in a new inode, so comparing after each call sees it.
  ino = Inode(path_);
  for (int i = 63; i <= 100; ++i) {
    s->WriteInt("koins", 999);  // same value every frame: nothing to save
    s->Tick(i * 0.1);
    ASSERT_EQ(Inode(path_), ino) << "rewritten at " << i * 0.1 << " although nothing changed";
  }
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(Inode(path_), ino) << "rewritten by Flush although nothing changed";
}

TEST_F(PrefStoreFile, InvalidKeysAreIgnoredWithOneLineEach) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "''"}, {"a b", "'a b'"}, {"tab\there", "'tab\\x09here'"}, {"\x01", "'\\x01'"},
      {"k\xc3\xa9", "'k\\xc3\\xa9'"}, {"del\x7f", "'del\\x7f'"}, {"nl\n", "'nl\\x0a'"}};
  auto s = Open();
  for (const auto& [key, shown] : cases) {
    SCOPED_TRACE(shown);
    log_.lines.clear();
    for (int frame = 0; frame < 3; ++frame) s->WriteInt(key, frame);
    EXPECT_EQ(s->ReadInt(key, -1), -1);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_TRUE(Contains(log_.lines[0], shown)) << log_.lines[0];
  }
  EXPECT_TRUE(s->Entries().empty());
  EXPECT_TRUE(s->Flush());
  EXPECT_FALSE(ReadText(path_)) << "ignored writes made the store dirty";
}

struct Damaged {
  const char* name;
  std::string bytes;
  std::string problem;  // what the log line must name
};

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

  s->WriteInt("koins", 8);
  EXPECT_TRUE(s->Flush());
  s.reset();
  EXPECT_EQ(Open()->ReadInt("koins", 0), 8);
  EXPECT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(ReadText(bad[0]), d.bytes);
}

const std::string kHead = "fourfaces-prefs 1\n";

std::string Huge() {
  std::string s = kHead;
  for (int i = 0; s.size() <= (2u << 20); ++i) s += "k" + std::to_string(i) + " 1\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    PrefStore, PrefStoreDamaged,
    testing::Values(Damaged{"Empty", "", ": empty file"},
                    Damaged{"NewerVersion", "fourfaces-prefs 2\nkoins 5\n", " line 1: bad header 'fourfaces-prefs 2'"},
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
                    Damaged{"CarriageReturn", kHead + "koins 5\r\n", " line 2: stray byte 0x0d"},
                    Damaged{"NonAscii", kHead + "k\xc3\xa9 5\n", " line 2: stray byte 0xc3"},
                    Damaged{"CutShort", kHead + "hint 1\nkoins 5", " line 3: line cut short 'koins 5'"},
                    Damaged{"Huge", Huge(), ": larger than"}),
    [](const testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, UnreadableFileIsSetAside) {
  fs::create_directory(path_);  // read() fails on a folder, even for root
  auto s = Open();
  EXPECT_TRUE(s->Entries().empty());
  ASSERT_EQ(BadFiles().size(), 1u);
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_TRUE(Contains(log_.lines[0], path_ + ": cannot read it: ")) << log_.lines[0];
}

TEST_F(PrefStoreFile, SetAsideNeverReplacesAnEarlierOne) {
  const long long now = std::time(nullptr);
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
      EXPECT_TRUE(Contains(log_.lines[0], b)) << log_.lines[0];
      EXPECT_EQ(b.substr(b.size() - 2), "-1");
    }
  EXPECT_EQ(with_counter, 1);
}

// While saving fails: one line, play goes on in memory, the old file stays
// whole, no temp file lingers. After `repair`, one line says it works again.
void ExpectPlaysOnWithoutSaving(const std::string& path, const std::function<void()>& repair,
                                const std::function<void(PrefStore&)>& grow = {}) {
  const auto old_text = ReadText(path);
  const std::string folder = fs::path(path).parent_path().string();
  const auto old_names = Names(folder);
  LogLines log;
  PrefStore s(path, log.Fn());
  if (grow) grow(s);
  s.WriteInt("koins", 2);
  EXPECT_FALSE(s.Flush());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(StartsWith(log.lines[0], "prefs: cannot save progress to " + path + ": ")) << log.lines[0];
  EXPECT_TRUE(Contains(log.lines[0], "; playing on without saving")) << log.lines[0];
  int i = 0;
  for (; i <= 40; ++i) {
    s.WriteInt("koins", 10 + i);
    s.Tick(i * 0.1);
  }
  EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
  EXPECT_EQ(s.ReadInt("koins", 0), 50);
  EXPECT_EQ(ReadText(path), old_text);
  EXPECT_EQ(Names(folder), old_names) << "a temp file was left behind";

  repair();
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
    ExpectPlaysOnWithoutSaving(path, [&] { ::chmod(dir.path().c_str(), 0755); });
  });
}

TEST(PrefStoreSaveFails, FolderCannotBeCreated) {
  TempDir dir;
  const std::string blocker = dir.path() + "/blocker";
  WriteText(blocker, "a file where the folder should go");
  ExpectPlaysOnWithoutSaving(blocker + "/sub/prefs.txt", [&] { fs::remove(blocker); });
}

TEST(PrefStoreSaveFails, WriteErrorMidFileKeepsTheOldOne) {
  RunInChild(false, [] {
    TempDir dir;
    const std::string path = dir.path() + "/prefs.txt";
    WriteText(path, "fourfaces-prefs 1\nkoins 1\n");
    ::signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() like a full disk's ENOSPC
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectPlaysOnWithoutSaving(
        path, [&] { ::setrlimit(RLIMIT_FSIZE, &old); },
        [](PrefStore& s) {
          for (int k = 0; k < 20; ++k) s.WriteInt("level" + std::to_string(k), k);
        });
  });
}

TEST(PrefStoreSaveFails, DamagedFileThatCannotBeMovedIsNeverSavedOver) {
  RunInChild(true, [] {
    TempDir dir;
    const std::string path = dir.path() + "/prefs.txt";
    WriteText(path, "precious but damaged\n");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    LogLines log;
    PrefStore s(path, log.Fn());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Contains(log.lines[0], "cannot set it aside")) << log.lines[0];
    s.WriteInt("koins", 4);
    EXPECT_FALSE(s.Flush());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(ReadText(path), "fourfaces-prefs 1\nkoins 4\n");
    int kept = 0;
    for (const auto& n : Names(dir.path()))
      kept += StartsWith(n, "prefs.txt.bad-") && ReadText(dir.path() + "/" + n) == "precious but damaged\n";
    EXPECT_EQ(kept, 1);
  });
}

TEST(PrefStoreMemory, NeverPersistsButKeepsValues) {
  PrefStore plain;
  PrefStore no_path("");
  for (PrefStore* s : {&plain, &no_path}) {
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
  const std::vector<Case> cases = {
      {"/data/x", "/home/p", "/data/x/fourfaces/prefs.txt"},
      {"/data/x/", "/home/p", "/data/x/fourfaces/prefs.txt"},
      {nullptr, "/home/p", "/home/p/.local/share/fourfaces/prefs.txt"},
      {"", "/home/p", "/home/p/.local/share/fourfaces/prefs.txt"},
      {"relative/dir", "/home/p/", "/home/p/.local/share/fourfaces/prefs.txt"},
  };
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg0 = keep("XDG_DATA_HOME"), home0 = keep("HOME");
  for (const Case& c : cases) {
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1); else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(PrefStore::DefaultPath(), c.want) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
  }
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
  for (int k = 0; k < 300; ++k) keys.push_back("level" + std::to_string(k));
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, 30000);
  int previous = 0, trials_with_saves = 0;
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(stdout);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      PrefStore s(path, [](const std::string&) {});
      for (int i = s.ReadInt("koins", 0) + 1;; ++i) {
        for (const auto& k : keys) s.WriteInt(k, i);
        s.WriteInt("koins", i);
        if (s.Flush() && ::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
      }
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";
    int last = 0, got = 0;
    while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;
    ::close(fds[0]);

    LogLines log;
    PrefStore fresh(path, log.Fn());
    ASSERT_TRUE(log.lines.empty()) << log.lines[0];
    const int koins = fresh.ReadInt("koins", 0);
    EXPECT_GE(koins, last);
    EXPECT_GE(koins, previous);
    const auto entries = fresh.Entries();
    if (koins > 0) {
      EXPECT_EQ(entries.size(), keys.size() + 1);
      for (const auto& [k, v] : entries) ASSERT_EQ(v, koins) << k << " is from another save";
    }
    trials_with_saves += last > 0;
    previous = koins;
  }
  for (const auto& n : Names(dir.path())) EXPECT_FALSE(StartsWith(n, "prefs.txt.bad-")) << n;
  EXPECT_GT(trials_with_saves, 0) << "the children never got to save; the test proved nothing";
}

}  // namespace
}  // namespace ff
