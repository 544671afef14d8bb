// Judging a typed name: what is forgiven (case, accents, spaces; one slip in
// a long name; a first name no one else in the pack has) and what is not.
#include <gtest/gtest.h>

#include "packs/Recall.h"

namespace ff::recall {
namespace {

TEST(RecallJudge, ForgivesWhatATypistGetsWrongAndNothingMore) {
  const std::vector<std::string> pack = {"Ada Pennick", "Zoë Åberg-Núñez", "Ben Oduya", "Ben Salt", "Jo Li",
                                         "Émile Dubois", "Marguerite", "Ælfric Strauß", "Cleo", "Jo Lu"};
  Judge judge(pack);
  struct Case {
    const char* typed;
    const char* name;
    Verdict want;
  };
  const Case table[] = {
      {"Ada Pennick", "Ada Pennick", Verdict::kRight},
      {"  ada   PENNICK ", "Ada Pennick", Verdict::kRight},
      {"adapennick", "Ada Pennick", Verdict::kRight},
      {"zoe aberg-nunez", "Zoë Åberg-Núñez", Verdict::kRight},
      {"Zoe\xCC\x88 Aberg-Nunez", "Zoë Åberg-Núñez", Verdict::kRight},  // e and a combining diaeresis
      {"emile dubois", "Émile Dubois", Verdict::kRight},
      {"AElfric Strauss", "Ælfric Strauß", Verdict::kRight},
      // The first name alone, when no other face has it.
      {"Ada", "Ada Pennick", Verdict::kRight},
      {"zoe", "Zoë Åberg-Núñez", Verdict::kRight},
      {"Ben", "Ben Oduya", Verdict::kWrong},
      // One slip in a name of five letters or more.
      {"Ada Penick", "Ada Pennick", Verdict::kSlip},     // a letter missing
      {"Ada Pennnick", "Ada Pennick", Verdict::kSlip},   // one extra
      {"Ada Pennock", "Ada Pennick", Verdict::kSlip},    // one wrong
      {"Ada Pennikc", "Ada Pennick", Verdict::kSlip},    // two swapped
      {"Daa Pennick", "Ada Pennick", Verdict::kSlip},
      {"Margeurite", "Marguerite", Verdict::kSlip},
      {"Emiel", "Émile Dubois", Verdict::kSlip},         // the unique first name, swapped
      {"Cleo", "Cleo", Verdict::kRight},
      {"Clea", "Cleo", Verdict::kWrong},                 // four letters: no slip
      {"Jo Le", "Jo Li", Verdict::kWrong},                // four letters without the space
      {"Ada Penic", "Ada Pennick", Verdict::kWrong},     // two letters missing
      {"Ada Pinnock", "Ada Pennick", Verdict::kWrong},   // two wrong
      {"Ben Salt", "Ben Oduya", Verdict::kWrong},
      {"Ben Sal", "Ben Salt", Verdict::kSlip},
      {"Jo Li", "Jo Lu", Verdict::kWrong},               // someone else's name is no slip
      {"", "Ada Pennick", Verdict::kWrong},
      {"   ", "Ada Pennick", Verdict::kWrong},
      {"\xFF\xFE", "Ada Pennick", Verdict::kWrong},
  };
  for (const Case& c : table) EXPECT_EQ(judge.Check(c.typed, c.name), c.want) << "\"" << c.typed << "\" for " << c.name;
}

TEST(RecallJudge, FoldingKeepsLettersItHasNoPlainFormFor) {
  EXPECT_EQ(Fold("ÀÉÎÕÜ ç ñ"), U"aeioucn");
  EXPECT_EQ(Fold("Łódź"), U"lodz");
  EXPECT_EQ(Fold("Иван"), U"иван");
  EXPECT_EQ(Fold("李 小龍"), U"李小龍");
}

}  // namespace
}  // namespace ff::recall
