// The study file in a pack's folder: read back whole, set aside when damaged,
// cleaned of faces that left the pack, replaced atomically.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "packs/Studybook.h"
#include "platform/formats/Crc32.h"
#include "platform/io/FileSink.h"
#include "platform/engine/Log.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and the path of the study file in it. The books of a
// test share one log, so a test that counts lines takes the earlier ones out first.
class StudyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char t[] = "/tmp/ffstudy-XXXXXX";
    dir_ = mkdtemp(t);
    path_ = dir_ + "/" + Studybook::kFile;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Each call makes a separate book that reads the file while it is constructed, which stands for
  // a new run of the game. A book keeps its own deal, so two of them agree only through the file.
  std::unique_ptr<Studybook> Open(const std::vector<std::string>& pack = {"Ada", "Ben", "Cleo", "Dan", "Eve", "Fay"}) {
    return std::make_unique<Studybook>(std::make_unique<FileSink>(path_), pack, log_);
  }
  // Binary, so that the comparison is byte for byte. A missing file reads as an empty string.
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a book opens it.
  void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  // A file set aside is known by .bad- in its name.
  std::vector<std::string> Aside() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".bad-") != std::string::npos) out.push_back(e.path().string());
    return out;
  }
  // The folder is listed in no set order, so compare the result only with a list of one name or
  // none.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    return out;
  }

  std::string dir_, path_;
  Log log_;
};

TEST_F(StudyFile, WhatOneRunSavesTheNextReadsBack) {
  std::string saved;
  {
    // The scope ends the first run before the second opens the file.
    auto book = Open();
    EXPECT_FALSE(fs::exists(path_)) << "opening writes nothing";
    book->Deal().Missed("Ada", 1'766'577'600);
    book->Deal().Missed("Ada", 1'766'577'600);
    book->Deal().Right("Ben", 1'766'577'600);
    ASSERT_TRUE(book->Save());
    saved = book->Deal().Text();
  }
  EXPECT_EQ(Read(), saved);
  auto again = Open();
  EXPECT_EQ(again->Deal().Text(), saved);
  Studybook::Summary s = again->Summarize();
  // The count is of the pack's six faces, not of the two studied. One right answer does not make
  // Ben learned, and Ada's two misses in the same second count as two.
  EXPECT_EQ(s.faces, 6);
  EXPECT_EQ(s.learned, 0);
  ASSERT_EQ(s.missed.size(), 1u);
  EXPECT_EQ(s.missed[0], (std::pair<std::string, int>{"Ada", 2}));
  EXPECT_TRUE(log_.Recent().empty());
}

TEST_F(StudyFile, ADamagedOrForeignFileIsSetAsideWithOneLineAndStudyStartsFresh) {
  // A deal with no book behind it supplies a valid text, from which the first two cases are
  // spoiled.
  Studydeal good;
  good.Missed("Ada", 1'766'577'600);
  std::string text = good.Text();
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The noise holds zero bytes, so its length of 11 is given; without it the string would end at
  // the first zero.
  const Case table[] = {
      {"cut short", text.substr(0, text.size() / 2)},
      {"a byte changed", [&] {
         // Ada becomes Oda, which is still a plausible name but not one in the pack. It has to
         // count as damage, not as a face that left.
         std::string t = text;
         t[t.find("Ada")] = 'O';
         return t;
       }()},
      {"the store of another game", "fourfaces-prefs 1\nkoins 5\n"},
      {"binary noise", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
  };
  for (const Case& c : table) {
    // Clears what the previous case left, both the file set aside and its log lines, so that
    // exactly one of each can be expected below.
    for (const auto& f : Aside()) fs::remove(f);
    Write(c.bytes);
    log_.Take();
    auto book = Open();
    EXPECT_TRUE(book->Deal().Cards().empty()) << c.what;
    std::vector<std::string> lines = log_.Take();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("study starts fresh"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(path_), std::string::npos) << lines[0];
    ASSERT_EQ(Aside().size(), 1u) << c.what << ": the damaged file is kept aside";
    // Setting aside must keep the bytes unchanged, so that whatever the player had can still be
    // looked at.
    std::ifstream kept(Aside()[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes) << c.what;
    // The fresh study saves over nothing of the old.
    book->Deal().Missed("Ben", 1'766'577'600);
    EXPECT_TRUE(book->Save()) << c.what;
    EXPECT_EQ(Read(), book->Deal().Text()) << c.what;
  }
}

TEST_F(StudyFile, FacesThatLeftThePackAreDroppedOnReading) {
  {
    // Gone belongs to the pack in this first run, so its card is saved like the others; only the
    // second run has a pack without it.
    auto book = Open({"Ada", "Ben", "Gone"});
    book->Deal().Missed("Gone", 1'766'577'600);
    book->Deal().Missed("Ada", 1'766'577'600);
    ASSERT_TRUE(book->Save());
  }
  auto book = Open({"Ada", "Ben"});
  EXPECT_EQ(book->Deal().Find("Gone"), nullptr);
  EXPECT_NE(book->Deal().Find("Ada"), nullptr);
  EXPECT_EQ(book->Summarize().faces, 2);
  EXPECT_TRUE(log_.Recent().empty()) << "a face leaving the pack is no damage";
}

// A reader holding the old file while a save runs still reads the old text
// whole: the save writes a new file and renames it over the old one.
TEST_F(StudyFile, ASaveReplacesTheFileWholeAndLeavesNoTemporary) {
  auto book = Open();
  book->Deal().Missed("Ada", 1'766'577'600);
  ASSERT_TRUE(book->Save());
  const std::string before = Read();
  // Opened before the second save and read after it. Holding it open also keeps the old inode in
  // use, so the new file cannot be given the same number and the comparison below is sound.
  std::ifstream old(path_, std::ios::binary);
  struct stat a, b;
  ASSERT_EQ(::stat(path_.c_str(), &a), 0);
  // Fifty more misses make the new text differ from the old, so a save written in place would show
  // in the old reader.
  for (int k = 0; k < 50; ++k) book->Deal().Missed("Ben", 1'766'577'600);
  ASSERT_TRUE(book->Save());
  ASSERT_EQ(::stat(path_.c_str(), &b), 0);
  EXPECT_NE(a.st_ino, b.st_ino) << "saved in place, not replaced";
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), before);
  EXPECT_EQ(Read(), book->Deal().Text());
  // Only the study file may remain; a temporary file left by the save would be a second name.
  EXPECT_EQ(Files(), std::vector<std::string>{Studybook::kFile});
}

// With no sink there is nothing to write, and Save still reports success: having no file is not a
// failure.
TEST_F(StudyFile, AStudyWithoutAFileKeepsItsScheduleForTheRun) {
  Studybook book(nullptr, {"Ada", "Ben"}, log_);
  book.Deal().Missed("Ada", 1'766'577'600);
  EXPECT_TRUE(book.Save());
  EXPECT_EQ(book.Summarize().missed.size(), 1u);
  EXPECT_TRUE(Files().empty());
}

// Today's study file of boxes is carried over: read, kept whole beside the
// new one before anything replaces it, and never set aside as damage.
TEST_F(StudyFile, AnOlderStudyFileIsCarriedOverAndKept) {
  // The check line is the CRC-32 of all the text before it, the last newline included, as eight
  // hex digits. It is computed here so that the file passes as undamaged and only its version is
  // old.
  const std::string old = [] {
    std::string body = "fourfaces-study 1\nboard 9\ncard 2 2 1 17 1766570000 1766480000 Ada\ncard 0 0 3 11 0 0 Ben\n";
    char check[32];
    std::snprintf(check, sizeof check, "check %08x\n", Crc32(body));
    return body + check;
  }();
  Write(old);
  const std::string kept = dir_ + "/" + Studybook::kOldFile;
  {
    // The last argument is the sink for the copy of the old file; it lies beside the study file
    // under its own name.
    Studybook book(std::make_unique<FileSink>(path_), {"Ada", "Ben", "Cleo"}, log_, 1'766'600'000, std::make_unique<FileSink>(kept));
    EXPECT_EQ(Read(), old) << "reading replaces nothing";
    ASSERT_NE(book.Deal().Find("Ada"), nullptr);
    // The old cards have no stability of their own, so a value above zero shows that one was
    // worked out in the carrying over.
    EXPECT_GT(book.Deal().Find("Ada")->stability, 0);
    EXPECT_EQ(book.Deal().Find("Ben")->misses, 3);
    EXPECT_EQ(book.Deal().Board(), 9);
    EXPECT_TRUE(Aside().empty());
    std::vector<std::string> lines = log_.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("carried over"), std::string::npos) << lines[0];
    ASSERT_TRUE(book.Save());
  }
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << "the old file is kept as it was";
  in.close();
  // A run that only read the old file (its copy made, nothing saved) and the
  // run after it, which saves.
  Write(old);
  // The first run saves nothing, so the second meets the old file again with its copy already
  // there. That must be carried over in the same way, with one line in the log and no complaint
  // about the copy.
  for (int run = 0; run < 2; ++run) {
    Studybook book(std::make_unique<FileSink>(path_), {"Ada", "Ben", "Cleo"}, log_, 1'766'600'000, std::make_unique<FileSink>(kept));
    std::vector<std::string> lines = log_.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("carried over"), std::string::npos) << "run " << run << ": " << lines[0];
    if (run == 1) EXPECT_TRUE(book.Save());
  }
  // The first 18 characters are the heading with its newline, now of version 2.
  EXPECT_EQ(Read().substr(0, 18), "fourfaces-study 2\n");
  EXPECT_EQ(Read().substr(0, 18), "fourfaces-study 2\n");
  auto again = Open({"Ada", "Ben", "Cleo"});
  EXPECT_EQ(again->Deal().Find("Ben")->misses, 3);
  EXPECT_TRUE(log_.Take().empty()) << "the new file reads as ours";
}

// A file from a newer game is neither read, nor set aside, nor replaced:
// study goes on for the run, and the menu can say why.
TEST_F(StudyFile, ANewerGamesFileIsLeftAsItIs) {
  // The heading says 3 where a save writes 2, and that alone must keep the file from being handled
  // as damage.
  const std::string newer = "fourfaces-study 3\nboard 40\nmemory 12 Ada\ncheck 0badf00d\n";
  Write(newer);
  auto book = Open();
  EXPECT_TRUE(book->Deal().Cards().empty());
  EXPECT_FALSE(book->Problem().empty());
  EXPECT_EQ(book->Summarize().problem, book->Problem());
  std::vector<std::string> lines = log_.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("newer version"), std::string::npos) << lines[0];
  book->Deal().Missed("Ada", 1'766'577'600);
  // Save refuses here, unlike the study without a file, because writing would destroy what the
  // newer game keeps. The miss above stays in memory only.
  EXPECT_FALSE(book->Save());
  EXPECT_EQ(Read(), newer);
  EXPECT_TRUE(Aside().empty());
  EXPECT_EQ(Files(), std::vector<std::string>{Studybook::kFile});
}

}  // namespace
}  // namespace ff
