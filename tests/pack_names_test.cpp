// Which names can go on an option button, how names.csv is read, and the
// file stems names become.
#include <gtest/gtest.h>

#include "packs/Names.h"
#include "packs/NamesCsv.h"

namespace ff::pack {
namespace {

struct NameCase {
  const char* name;
  const char* problem;  // a part of the message, "" when the name is fine
};

TEST(PackNames, ButtonRules) {
  const NameCase cases[] = {
      {"Ada Pennick", ""},
      {"Maximilian Alexander Schmidt", ""},          // 28 letters
      {"Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B Minh Khai", ""},  // 20, with stacked Vietnamese accents
      {"Nguye\xCC\x82\xCC\x83n Thi\xCC\xA3 Minh Khai", ""},  // the same, decomposed as a Mac types it
      {"Maria Fernanda Gonz\xC3\xA1lez de la Cruz Mu\xC3\xB1oz", ""},  // 40: the most a button shows
      {"Maria Fernanda Gonz\xC3\xA1lez de la Cruz Mu\xC3\xB1oza", "41 letters long"},
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", ""},  // three CJK characters
      {"\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xB1\xD8\xB6\xD8\xA7", ""},  // Persian, with the joiner its spelling needs
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 Lee", ""},    // an emoji joined by ZWJ
      {"", "empty"},
      {"   ", "only blank space"},
      {"\xC2\xA0\xC2\xA0", "only blank space"},      // no-break spaces
      {"Ann\tLee", "control character (U+0009)"},
      {"Ann\x7F", "control character (U+007F)"},
      {"Ann\nLee", "line break (U+000A)"},
      {"Ann\xC2\x85Lee", "line break (U+0085)"},
      {"Ann\xE2\x80\xA8Lee", "line break (U+2028)"},
      {"Ann\xE2\x80\x8BLee", "invisible character (U+200B)"},   // zero-width space
      {"S\xE2\x80\x8D" "am Cole", "invisible character (U+200D)"},  // a joiner between Latin letters
      {"\xEF\xBB\xBFRay", "invisible character (U+FEFF)"},
      {"\xE3\x85\xA4", "invisible character (U+3164)"},          // Hangul filler: shows as blank
      {"\xE2\xA0\x80", "invisible character (U+2800)"},          // braille blank
      {"Ann\xE1\xA0\x8E", "invisible character (U+180E)"},
      {"Ann\xC2\xAD" "Lee", "invisible character (U+00AD)"},    // soft hyphen
      {"\xE2\x80\xAE" "eloC maS", "writing direction (U+202E)"},
      {"Sam\xE2\x81\xA6 Cole", "writing direction (U+2066)"},
      {"Sam\xE2\x81\xA7 Cole", "writing direction (U+2067)"},
      {"Sam\xD8\x9C Cole", "writing direction (U+061C)"},
      {"Ren\xE9", "not valid UTF-8"},                          // Latin-1 é
      {"Ren\xC3", "not valid UTF-8"},                          // cut-off sequence
      {"\xC0\xAF", "not valid UTF-8"},                         // overlong '/'
      {"\xED\xA0\x80", "not valid UTF-8"},                     // a surrogate
      {"\xF4\x90\x80\x80", "not valid UTF-8"},                 // past U+10FFFF
  };
  for (const auto& c : cases) {
    NameCheck got = CheckPersonName(c.name);
    if (*c.problem == 0) {
      EXPECT_EQ(got.problem, "") << c.name;
      EXPECT_FALSE(got.normal.empty()) << c.name;
    } else {
      EXPECT_NE(got.problem.find(c.problem), std::string::npos) << c.name << " -> " << got.problem;
      EXPECT_EQ(got.normal, "") << c.name;
    }
  }
}

TEST(PackNames, TheNormalFormIsComposedWithPlainSingleSpaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"  Ann  Lee \t", "Ann Lee"},
      {"Year\xC2\xA0" "2", "Year 2"},                      // a no-break space is a space
      {"Ann\xE2\x80\x83Lee", "Ann Lee"},                   // an em space
      {"Zoe\xCC\x88 Ray", "Zo\xC3\xAB Ray"},               // NFC
  };
  for (const auto& [typed, normal] : cases) EXPECT_EQ(CheckPersonName(typed).normal, normal) << typed;
  EXPECT_EQ(CheckPackTitle("Year\xC2\xA0" "2").normal, CheckPackTitle("Year 2").normal);
}

TEST(PackNames, LettersAreCountedAndCutAsAReaderSeesThem) {
  const std::string chinese = "\xE5\x8C\x97\xE4\xBA\xAC\xE7\xAC\xAC\xE4\xB8\x80\xE4\xB8\xAD\xE5\xAD\xA6";  // 北京第一中学
  EXPECT_EQ(Letters(chinese), 6);
  EXPECT_EQ(FirstLetters(chinese, 4), chinese.substr(0, 12));
  EXPECT_EQ(Letters("Jose\xCC\x81"), 4);
  EXPECT_EQ(FirstLetters("Jose\xCC\x81 Ray", 4), "Jose\xCC\x81");   // the accent stays with its letter
  EXPECT_EQ(Letters("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), 1);        // a flag is two code points
  EXPECT_EQ(FirstLetters("ab", 5), "ab");
  EXPECT_EQ(Letters(""), 0);
}

TEST(PackNames, TitlesHaveTheirOwnLengthAndWords) {
  EXPECT_TRUE(CheckPackTitle(std::string(32, 'x')).ok());
  EXPECT_NE(CheckPackTitle(std::string(33, 'x')).problem.find("the title \""), std::string::npos);
  EXPECT_NE(CheckPackTitle(std::string(33, 'x')).problem.find("33 letters long; the menu shows at most 32"), std::string::npos);
  EXPECT_EQ(CheckPackTitle("\xE2\x81\xA7" "Class").problem.find("the title has an invisible mark"), 0u);
  EXPECT_EQ(UsableTitle("Class\xE2\x80\x8B 4B"), "Class 4B");
  EXPECT_EQ(UsableTitle("\xE2\x80\xAE\xE3\x85\xA4"), "");
  EXPECT_EQ(Letters(UsableTitle(std::string(50, 'y'))), 32);
}

TEST(PackNames, NamesThatLookTheSameShareAKey) {
  EXPECT_EQ(SameKey("Year\xC2\xA0" "2"), SameKey("Year 2"));
  EXPECT_EQ(SameKey("Sam  Cole"), SameKey("Sam Cole"));
  EXPECT_EQ(SameKey("\xEF\xBC\xB3" "am Cole"), SameKey("Sam Cole"));   // a full-width S
  EXPECT_EQ(SameKey("Zoe\xCC\x88"), SameKey("Zo\xC3\xAB"));
  EXPECT_EQ(SameKey("\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xB1"), SameKey("\xD9\x85\xDB\x8C\xD8\xB1"));  // with and without a joiner
  EXPECT_NE(SameKey("Sam Cole"), SameKey("sam cole"));   // case shows
  EXPECT_NE(SameKey("Rene"), SameKey("Ren\xC3\xA9"));
}

TEST(PackNames, TrimDropsOnlyOuterBlanks) {
  EXPECT_EQ(TrimName("  Ann  Lee \t"), "Ann  Lee");
  EXPECT_EQ(TrimName(" \t "), "");
}

TEST(PackNames, LookalikesIgnoreCaseAndSpacing) {
  EXPECT_EQ(LookalikeKey("Ann Lee"), LookalikeKey("ann  lee"));
  EXPECT_EQ(LookalikeKey("AnnLee"), LookalikeKey("Ann\xC2\xA0Lee"));  // no-break space
  EXPECT_EQ(LookalikeKey("\xC3\x89MILE"), LookalikeKey("\xC3\xA9mile"));   // É / é
  EXPECT_EQ(LookalikeKey("\xC5\x81UKASZ"), LookalikeKey("\xC5\x82ukasz"));  // Ł / ł
  EXPECT_EQ(LookalikeKey("\xD0\x90\xD0\x9D\xD0\x9D\xD0\x90"), LookalikeKey("\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0"));  // АННА / анна
  EXPECT_NE(LookalikeKey("Ann Lee"), LookalikeKey("Anne Lee"));
  EXPECT_NE(LookalikeKey("Rene"), LookalikeKey("Ren\xC3\xA9"));  // an accent is a visible difference
}

TEST(PackNames, NamesAreComposedAndFullWidthLettersLookAlike) {
  EXPECT_EQ(Nfc("Zoe\xCC\x88 Ray"), "Zo\xC3\xAB Ray");             // e + U+0308 -> ë
  EXPECT_EQ(Nfc("Zo\xC3\xAB Ray"), "Zo\xC3\xAB Ray");
  EXPECT_EQ(Nfc("Jose\xCC\x81"), "Jos\xC3\xA9");
  EXPECT_EQ(Nfc("Ren\xE9"), "Ren\xE9");                           // not UTF-8: left for the name check
  EXPECT_EQ(LookalikeKey("\xEF\xBC\xA1\xEF\xBD\x8E\xEF\xBD\x8E Lee"), LookalikeKey("Ann Lee"));  // Ａｎｎ
  EXPECT_EQ(LookalikeKey("\xEF\xAC\x81nn"), LookalikeKey("Finn"));  // the fi ligature
  EXPECT_EQ(LookalikeKey("Zoe\xCC\x88"), LookalikeKey("ZO\xC3\x8B"));
}

TEST(PackNames, MessagesShowControlCharactersEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ann Lee.jpg", "Ann Lee.jpg"},
      {"Zo\xC3\xAB.jpg", "Zo\xC3\xAB.jpg"},                           // letters stay as they are
      {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},                     // a terminal title
      {"a\rb\nc\td", "a\\x0Db\\x0Ac\\x09d"},
      {"\x7f", "\\x7F"},
      {"\xC2\x9B" "2J", "\\x9B2J"},                                   // the C1 control sequence introducer
      {"\xE2\x80\xAEgpj.exe", "\\u{202E}gpj.exe"},                    // a right-to-left override
      {"Ren\xE9", "Ren\\xE9"},                                        // a byte that is not UTF-8
      {"\xE2\x82", "\\xE2\\x82"},                                     // a cut-off sequence
  };
  for (const auto& [raw, shown] : cases) EXPECT_EQ(Printable(raw), shown) << shown;
}

TEST(PackNames, SlugsAreSafeFileStems) {
  const std::pair<const char*, const char*> cases[] = {
      {"Aaron Thackeray", "aaron-thackeray"},
      {"  Mary-Jo  O'Neil ", "mary-jo-o-neil"},
      {"Zo\xC3\xAB \xC3\x86lfrida", "zoe-aelfrida"},
      {"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82w", "lukasz-zolw"},
      {"Jose\xCC\x81", "jose"},
      {"../../etc/passwd", "etc-passwd"},
      {"..", "person"},
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "person"},
      {"C:\\Users\\x", "c-users-x"},
      {"Ren\xE9", "person"},  // not UTF-8: nothing is trusted
  };
  for (const auto& [name, slug] : cases) EXPECT_EQ(Slug(name), slug) << name;
  std::string longName(200, 'a');
  EXPECT_LE(Slug(longName).size(), 48u);
}

struct CsvCase {
  const char* label;
  const char* text;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<int> problemLines;
};

TEST(PackNamesCsv, Records) {
  const CsvCase cases[] = {
      {"plain", "a.jpg,Ann Lee\nb.png,Bo Dee\n", {{"a.jpg", "Ann Lee"}, {"b.png", "Bo Dee"}}, {}},
      {"header, BOM and CRLF", "\xEF\xBB\xBF" "File,Name\r\na.jpg,Ann\r\n", {{"a.jpg", "Ann"}}, {}},
      {"no final newline", "a.jpg,Ann", {{"a.jpg", "Ann"}}, {}},
      {"quoted comma", "a.jpg,\"Lee, Ann\"\n", {{"a.jpg", "Lee, Ann"}}, {}},
      {"doubled quotes", "a.jpg,\"Ann \"\"Jo\"\" Lee\"\n", {{"a.jpg", "Ann \"Jo\" Lee"}}, {}},
      {"quoted file with comma", "\"male/x,1.jpg\",Ann\n", {{"male/x,1.jpg", "Ann"}}, {}},
      {"spaces around fields", "  a.jpg ,  Ann Lee  \n", {{"a.jpg", "Ann Lee"}}, {}},
      {"spaces kept inside quotes", "a.jpg,\" Ann \"\n", {{"a.jpg", " Ann "}}, {}},
      {"blank lines", "\na.jpg,Ann\n\n  \nb.jpg,Bo\n", {{"a.jpg", "Ann"}, {"b.jpg", "Bo"}}, {}},
      {"header only first", "a.jpg,Ann\nfile,name\n", {{"a.jpg", "Ann"}, {"file", "name"}}, {}},
      {"unquoted comma", "a.jpg,Lee, Ann\nb.jpg,Bo\n", {{"b.jpg", "Bo"}}, {1}},
      {"one field", "a.jpg\nb.jpg,Bo\n", {{"b.jpg", "Bo"}}, {1}},
      {"text after quote", "a.jpg,\"Ann\" Lee\nb.jpg,Bo\n", {{"b.jpg", "Bo"}}, {1}},
      {"quoted newline keeps line numbers", "a.jpg,\"Ann\nLee\"\nb.jpg\n", {{"a.jpg", "Ann\nLee"}}, {3}},
      {"unclosed quote", "a.jpg,Ann\nb.jpg,\"Bo\n", {{"a.jpg", "Ann"}}, {2}},
  };
  for (const auto& c : cases) {
    NamesCsv got = ParseNamesCsv(c.text);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& r : got.rows) rows.emplace_back(r.file, r.name);
    EXPECT_EQ(rows, c.rows) << c.label;
    std::vector<int> lines;
    for (const auto& p : got.problems) lines.push_back(p.line);
    EXPECT_EQ(lines, c.problemLines) << c.label;
  }
}

TEST(PackNamesCsv, RecordsKnowTheirLines) {
  NamesCsv got = ParseNamesCsv("file,name\r\n\r\na.jpg,Ann\r\n\"b.jpg\",\"B\r\nC\"\r\nc.jpg,Cy\r\n");
  ASSERT_EQ(got.rows.size(), 3u);
  EXPECT_EQ(got.rows[0].line, 3);
  EXPECT_EQ(got.rows[1].line, 4);
  EXPECT_EQ(got.rows[2].line, 6);
}

}  // namespace
}  // namespace ff::pack
