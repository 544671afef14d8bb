// Study's own screen played through the game scene: the progress it shows,
// recall asked one face at a time with the name typed (right, a slip, wrong,
// "I don't know"), the right name after every answer, mixed mode's four
// names, and what the review log keeps of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "SimFixture.h"
#include "packs/Studybook.h"
#include "menus/Studyscreen.h"
#include "packs/Recall.h"
#include "platform/io/FileSink.h"
#include "platform/engine/Log.h"

namespace ff {
namespace {

// Entry k of this list names face k of the pack, and its size is the 8 the title screen counts.
// The first two names also serve as the wrong answers below, so they have to stay apart.
const std::vector<std::string> kNames = {"Ada Pennick", "Ben Oduya", "Cleo Ray", "Dan Moreau", "Émile Dubois",
                                         "Fay Lindqvist", "Gus Harper", "Hana Sato"};

// Builds a pack of one group with a face for each of kNames, starts a seeded game on that pack's
// folder and opens the study screen. The manifest has to be on disk before the Sim is made,
// because the Sim is given the folder.
struct Card {
  Card() {
    nlohmann::json m = {{"format", "fourfaces-pack"}, {"version", 1}, {"name", "class"}, {"title", "Class 4B"}};
    nlohmann::json list = pack.Entries("everyone", static_cast<int>(kNames.size()));
    // Entries makes the face records; only their names are replaced, so that the tests can type
    // real names with a slip in them.
    for (size_t k = 0; k < kNames.size(); ++k) list[k]["name"] = kNames[k];
    m["everyone"] = list;
    pack.Raw(m);
    sim = std::make_unique<test::Sim>(test::Seeded(3, pack.Dir()));
    sim->Run("call Studyscreen.Open\nframes 1");
  }
  // None of these helpers checks what it looks up: the screen or object must exist, and for Text
  // it must carry a text.
  Studyscreen& Screen() { return *sim->Get<Studyscreen>(); }
  std::string Text(const std::string& object) { return sim->Find(object)->text->text; }
  bool Shown(const std::string& object) { return sim->Find(object)->Shown(); }
  // A slip of the face's name: its last letter left out.
  static std::string Slip(const std::string& name) { return name.substr(0, name.size() - 1); }
  // Members are destroyed in reverse order, so the game goes before the pack it runs on. Keep the
  // pack declared first.
  test::TestPack pack;
  std::unique_ptr<test::Sim> sim;
};

// Answers five faces in five ways, then one face twice over, and at the end closes the game and
// reads the study file back from disk.
TEST(StudyCard, RecallAsksOneFaceAtATimeAndShowsTheRightNameAfterEachAnswer) {
  Card c;
  EXPECT_TRUE(c.Shown("study"));
  EXPECT_EQ(c.Text("study title"), "Class 4B");
  EXPECT_EQ(c.Text("study learned"), "Learned 0 of 8");
  c.sim->Run("call Studyscreen.Recall\nframes 1");
  ASSERT_TRUE(c.Shown("study card"));
  EXPECT_FALSE(c.Shown("study"));
  struct Step {
    const char* how;
    Studydeal::Grade grade;
    const char* said;
  };
  // The grade follows both the spelling and the time taken: the exact name at once is kEasy, the
  // same name after half a minute only kGood, a slip kHard. A wrong name and giving up are both
  // kAgain and show the same words.
  const Step steps[] = {{"right", Studydeal::Grade::kEasy, "Right: "},
                        {"slip", Studydeal::Grade::kHard, "Nearly: "},
                        {"wrong", Studydeal::Grade::kAgain, "It is "},
                        {"dunno", Studydeal::Grade::kAgain, "It is "},
                        {"slow", Studydeal::Grade::kGood, "Right: "}};
  std::vector<std::string> asked;
  for (const Step& s : steps) {
    // Read before answering, so that the result line and the log can be held against the face that
    // was asked.
    std::string face = c.Screen().Face();
    asked.push_back(face);
    ASSERT_TRUE(c.Screen().Typing()) << "recall types every name";
    EXPECT_TRUE(c.sim->Find("study card face")->image->sprite) << "the face is shown";
    EXPECT_EQ(c.Text("study card result"), "");
    std::string how = s.how;
    if (how == "right") c.sim->Run("type " + face);
    else if (how == "slip") c.sim->Run("type " + Card::Slip(face));
    else if (how == "wrong") c.sim->Run("type " + std::string(face == "Ada Pennick" ? "Ben Oduya" : "Ada Pennick"));
    else if (how == "dunno") c.sim->Run("call Studyscreen.Dunno");
    else c.sim->Run("seconds 30\ntype " + face);
    EXPECT_EQ(c.Text("study card result"), s.said + face) << how;
    EXPECT_TRUE(c.Shown("study card next")) << how;
    EXPECT_FALSE(c.Shown("study card type")) << how;
    const auto& log = c.Screen().Book()->Deal().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().name, face);
    EXPECT_EQ(log.back().grade, s.grade) << how;
    EXPECT_EQ(log.back().mode, Studydeal::Mode::kRecall);
    // Next puts the following face up; without it the next pass would answer a face that has
    // already been judged.
    c.sim->Run("call Studyscreen.Next\nframes 1");
  }
  // A second answer to a face already judged counts for nothing.
  size_t reviews = c.Screen().Book()->Deal().Log().size();
  // The loop ended with Next, so a fresh face is up: the first Dunno judges it and logs one
  // review, the second adds none.
  c.sim->Run("call Studyscreen.Dunno\ncall Studyscreen.Dunno");
  EXPECT_EQ(c.Screen().Book()->Deal().Log().size(), reviews + 1);
  // Kept in the pack's study file, and shown on the way back.
  c.sim->Run("call Studyscreen.Done\nframes 1");
  EXPECT_TRUE(c.Shown("study"));
  EXPECT_NE(c.Text("study missed title"), "No face missed yet");
  EXPECT_TRUE(c.Shown("study missed 1")) << "the most missed face as a picture";
  // The game is closed first, so what is counted below comes from the file and not from a deal
  // still in memory.
  c.sim.reset();
  Log log;
  // The names are passed as the pack's faces because reviews of a face outside the pack are
  // dropped on reading. On failure the last log line, if there is one, tells why.
  Studybook again(std::make_unique<FileSink>(Studybook::FileOf(c.pack.Dir())), kNames, log);
  EXPECT_EQ(again.Deal().Log().size(), reviews + 1) << (log.Recent().empty() ? "" : log.Recent().back());
}

// Every answer given here is right, so a face can move from being picked among four names to being
// typed. Forty answers over eight faces make five each on average, room enough for both ways of
// asking to turn up.
TEST(StudyCard, MixedTypesOnlyFacesRecognisedReliably) {
  Card c;
  c.sim->Run("call Studyscreen.Mixed\nframes 1");
  std::map<std::string, int> typed, picked;
  for (int k = 0; k < 40; ++k) {
    std::string face = c.Screen().Face();
    if (c.Screen().Typing()) {
      ++typed[face];
      c.sim->Run("type " + face);
    } else {
      ++picked[face];
      // A picked face must fail at least one of three tests: it has a card, its step is 0, and its
      // last grade is kGood or better. A face not yet studied has no card, so the pointer is
      // tested before it is read.
      EXPECT_EQ(c.Screen().Book()->Deal().Find(face) && c.Screen().Book()->Deal().Find(face)->step == 0 &&
                    c.Screen().Book()->Deal().Find(face)->grade >= Studydeal::Grade::kGood,
                false)
          << face << " is sure: it should be typed";
      // The choices are numbered from 1, which leaves 0 to mean that the right name is not on
      // offer.
      int right = 0;
      for (int j = 1; j <= 4; ++j)
        if (c.Text("study choice " + std::to_string(j) + " text") == face) right = j;
      ASSERT_GT(right, 0) << face << " among the four names";
      c.sim->Run("call Studyscreen.Choose(" + std::to_string(right) + ")");
      EXPECT_EQ(c.Text("study card result"), "Right: " + face);
    }
    c.sim->Run("seconds 1\ncall Studyscreen.Next\nframes 1");
  }
  EXPECT_FALSE(picked.empty()) << "new faces are picked among four names";
  EXPECT_FALSE(typed.empty()) << "faces named right twice are typed";
}

// Writes the study file of `pack` as `study` leaves its deal.
bool SaveStudied(test::TestPack& pack, const std::function<void(Studydeal&)>& study) {
  Log log;
  Studybook book(std::make_unique<FileSink>(Studybook::FileOf(pack.Dir())), Studybook::PackFaces(pack.Dir()), log);
  // The caller's study works directly on the book's deal, and nothing reaches the disk until Save.
  // Call this before the Sim is started, so that the game finds the file when it opens the pack.
  study(book.Deal());
  return book.Save();
}

// The chart's top line reads what the bars show, an empty chart included.
TEST(StudyCard, TheChartSaysWhatItShows) {
  // The cases set their times back from the calendar of a test Sim and rely on the game under test
  // reading the same date.
  const int64_t now = test::Sim().GetEngine().calendar();
  constexpr int64_t kDay = 86400;
  struct Case {
    const char* what;
    std::function<void(Studydeal&)> study;
    const char* says;
  };
  // A missed face is not a learned one, yet the age of the miss changes the words: a minute ago it
  // reads as nothing learned yet, 40 days ago it lies outside the 30 days of the chart. One kEasy
  // review is enough to count as learned today.
  const Case cases[] = {
      {"never studied", [](Studydeal&) {}, "No face learned yet"},
      {"missed today", [&](Studydeal& d) { d.Missed("everyone 0", now - 60); }, "No face learned yet"},
      {"missed long ago", [&](Studydeal& d) { d.Missed("everyone 0", now - 40 * kDay); },
       "No face learned in the last 30 days"},
      {"one learned today",
       [&](Studydeal& d) { d.Review("everyone 2", Studydeal::Grade::kEasy, Studydeal::Mode::kRecall, now - 60); },
       "today 1, most 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestPack pack;
    pack.Unsplit(6, "Class 4B");
    ASSERT_TRUE(SaveStudied(pack, c.study));
    test::Sim sim(test::Seeded(3, pack.Dir()));
    sim.Run("call Studyscreen.Open\nframes 1");
    EXPECT_EQ(sim.Find("study chart top")->text->text, c.says);
  }
}

// With nothing due the line above the chart says what there is to learn:
// the new faces, and how many of them today still opens when the day's
// share is smaller (a pack's first day opens them all).
TEST(StudyCard, TheDueLineSaysWhatThereIsToDo) {
  const int64_t now = test::Sim().GetEngine().calendar();
  constexpr int64_t kDay = 86400;
  // One kEasy review takes a face out of the new ones without making it due again the same day.
  auto easy = [](Studydeal& d, int face, int64_t at) {
    d.Review("everyone " + std::to_string(face), Studydeal::Grade::kEasy, Studydeal::Mode::kRecall, at);
  };
  struct Case {
    const char* what;
    int perDay;
    std::function<void(Studydeal&)> study;
    const char* says;
  };
  // Six faces in each case. One seen three days ago leaves 5 new, of which a share of 3 opens
  // today. With three more seen today, 6 - 4 = 2 are left and the share is used up, so they wait
  // for tomorrow. Once a face is due, the line counts due faces and leaves the new ones out.
  const Case cases[] = {
      {"never studied", 20, [](Studydeal&) {}, "6 new faces to learn"},
      {"never studied, 3 a day", 3, [](Studydeal&) {}, "6 new faces to learn"},
      {"one seen today, the first day", 3, [&](Studydeal& d) { easy(d, 0, now - 60); }, "5 new faces to learn"},
      {"one seen days ago, 3 a day", 3, [&](Studydeal& d) { easy(d, 0, now - 3 * kDay); },
       "5 new faces to learn, 3 today"},
      {"today's share taken", 3,
       [&](Studydeal& d) {
         easy(d, 0, now - 3 * kDay);
         for (int k = 1; k <= 3; ++k) easy(d, k, now - 60);
       },
       "2 new faces to learn, more tomorrow"},
      {"one face due", 20,
       [&](Studydeal& d) {
         // Two right answers ten minutes apart, ten days ago: the face has come due since, and it
         // counts both as due now and as due today.
         d.Right("everyone 0", now - 10 * kDay);
         d.Right("everyone 0", now - 10 * kDay + 600);
       },
       "1 face due now, 1 today"},
      {"every face seen, none due", 20,
       [&](Studydeal& d) {
         for (int k = 0; k < 6; ++k) easy(d, k, now - 60);
       },
       "0 faces due now, 0 today"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestPack pack;
    pack.Unsplit(6, "Class 4B");
    ASSERT_TRUE(SaveStudied(pack, c.study));
    test::Sim sim(test::Seeded(3, pack.Dir()));
    // The share is set before the screen opens, since the line is written from it on opening.
    sim.Run(std::string("pref ") + Studybook::kNewKey + " " + std::to_string(c.perDay) + "\ncall Studyscreen.Open\nframes 1");
    EXPECT_EQ(sim.Find("study due")->text->text, c.says);
  }
}

// Leaving a study board comes back to the pack's study screen, with what
// the round changed; the back key then walks on to the main menu.
TEST(StudyCard, LeavingAStudyBoardComesBackToTheStudyScreen) {
  Card c;
  test::Sim& sim = *c.sim;
  // Kept to show that the round reached the counts, and not just that the screen came back.
  const std::string before = c.Text("study due");
  sim.Run("tap study recognise\nframes 1");
  ASSERT_TRUE(c.Shown("m2"));
  sim.Run("tap category everyone\nframes 1\ntap tier 1\nseconds 1");
  ASSERT_TRUE(c.Shown("pause btn"));
  // One wrong and one right answer give the study something to record before the board is left.
  sim.Run("wrong 1\nseconds 1\nanswer 1\nseconds 1");
  sim.Run("tap pause btn\nseconds 1\ntap pause leave\nframes 3");
  EXPECT_TRUE(c.Shown("study")) << "not back on the study screen";
  EXPECT_FALSE(c.Shown("m2"));
  EXPECT_FALSE(c.Shown("m1"));
  EXPECT_NE(c.Text("study due"), before) << "the counts are not the round's";
  EXPECT_EQ(c.Text("study title"), "Class 4B");
  // A second round from here goes as the first.
  sim.Run("tap study recognise\nframes 1");
  EXPECT_TRUE(c.Shown("m2"));
  EXPECT_FALSE(c.Shown("study"));
}

// The counterpart of the test above: the same pack and tier, but entered by the play button, so
// leaving goes back to the categories. Where a board returns to depends on how it was entered.
TEST(StudyCard, LeavingABoardOfPlayStillComesBackToTheCategories) {
  Card c;
  test::Sim& sim = *c.sim;
  sim.Run("tap study back\nframes 1\ntap play btn\ntap category everyone\nframes 1\ntap tier 1\nseconds 1");
  sim.Run("tap pause btn\nseconds 1\ntap pause leave\nframes 3");
  EXPECT_TRUE(c.Shown("m2"));
  EXPECT_FALSE(c.Shown("study"));
}

TEST(StudyCard, TheMainMenuSaysWhichPackHasFacesToReview) {
  namespace fs = std::filesystem;
  test::TestPack pack;
  pack.Unsplit(6, "Class 4B");
  char t[] = "/tmp/ffshelf-XXXXXX";
  // mkdtemp fills in the X's in place, so the template has to be a writable array and not a
  // literal.
  std::string shelf = mkdtemp(t);
  fs::copy(pack.Dir(), shelf + "/class-4b", fs::copy_options::recursive);
  // The study file belongs to the copy on the shelf, not to the pack it was copied from.
  const std::string study = Studybook::FileOf(shelf + "/class-4b");
  // Each call starts a new game on the shelf, so the line reflects the study file as it is at that
  // moment.
  auto menu = [&] {
    SimDriver::Options o;
    o.shelf = shelf;
    test::Sim sim(o);
    sim.Run("frames 1");
    return sim.Find("m1 study due")->text->text;
  };
  EXPECT_EQ(menu(), "") << "nothing studied";
  const int64_t now = test::Sim().GetEngine().calendar();
  {
    // The inner scope closes the book before the menu is read again.
    Log log;
    Studybook book(std::make_unique<FileSink>(study), Studybook::PackFaces(shelf + "/class-4b"), log);
    // Three faces learned ten days ago are due; one named right today is not.
    for (int k = 0; k < 3; ++k) {
      book.Deal().Right("everyone " + std::to_string(k), now - 10 * 86400);
      book.Deal().Right("everyone " + std::to_string(k), now - 10 * 86400 + 600);
    }
    // Faces 3 and 4 are left unstudied, and the menu does not count them either: of six faces only
    // 0, 1 and 2 are to review.
    book.Deal().Review("everyone 5", Studydeal::Grade::kEasy, Studydeal::Mode::kRecall, now);
    ASSERT_TRUE(book.Save());
  }
  EXPECT_EQ(menu(), "Class 4B: 3 faces to review");
  // The shelf was made here and not by TestPack, so it is removed here.
  fs::remove_all(shelf);
}

}  // namespace
}  // namespace ff
