// Which names can go on an option button, how names.csv is read, and the
// file stems names become.
#include <gtest/gtest.h>

#include "packs/Names.h"
#include "packs/NamesCsv.h"

namespace ff::pack {
namespace {

// One row of the ButtonRules table. The empty problem is a marker rather than a search text,
// because every string contains "" and a substring search for it would pass whatever the message
// said.
struct NameCase {
  const char* name;
  const char* problem;  // a part of the message, "" when the name is fine
};

TEST(PackNames, ButtonRules) {
  // Names are written as raw UTF-8 bytes. Where a literal is split, as in "\xCC\x81" "a Ferna",
  // the split is needed: a hex escape takes in every hex digit that follows it, and "a" is one.
  const NameCase cases[] = {
      {"Ada Pennick", ""},
      {"Rosalind Colquhoun", ""},                    // 18: the longest that fits
      {"Rosalind Colquhounn", "19 characters"},
      {"Zo\xC3\xAB Ambleton-Rye", ""},               // ë counts once, not as two bytes
      {"Jose\xCC\x81 Mari\xCC\x81" "a Ferna\xCC\x81nd", ""},  // 18 letters: decomposed accents do not count
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", ""},  // three CJK characters
      {"", "empty"},
      {"Ann\tLee", "control character (U+0009)"},
      {"Ann\x7F", "control character (U+007F)"},
      {"Ann\xC2\x85Lee", "control character (U+0085)"},
      {"Ann\xE2\x80\x8BLee", "control character (U+200B)"},   // zero-width space
      {"\xEF\xBB\xBFRay", "control character (U+FEFF)"},
      {"Ren\xE9", "not valid UTF-8"},                          // Latin-1 é
      {"Ren\xC3", "not valid UTF-8"},                          // cut-off sequence
      {"\xC0\xAF", "not valid UTF-8"},                         // overlong '/'
      {"\xED\xA0\x80", "not valid UTF-8"},                     // a surrogate
      {"\xF4\x90\x80\x80", "not valid UTF-8"},                 // past U+10FFFF
  };
  for (const auto& c : cases) {
    std::string got = NameProblem(c.name);
    // A fine name must give exactly the empty string. A refused one only has to mention its
    // fragment, so the wording around it can change without touching the table.
    if (*c.problem == 0) EXPECT_EQ(got, "") << c.name;
    else EXPECT_NE(got.find(c.problem), std::string::npos) << c.name << " -> " << got;
  }
}

// The two blanks inside the first name survive, so trimming doesn't tidy inner spacing. A name of
// blanks alone becomes empty.
TEST(PackNames, TrimDropsOnlyOuterBlanks) {
  EXPECT_EQ(TrimName("  Ann  Lee \t"), "Ann  Lee");
  EXPECT_EQ(TrimName(" \t "), "");
}

// Keys are compared with each other and never with a literal, so their form may change as long as
// the same names still match.
TEST(PackNames, LookalikesIgnoreCaseAndSpacing) {
  EXPECT_EQ(LookalikeKey("Ann Lee"), LookalikeKey("ann  lee"));
  // Spacing is ignored entirely, not just collapsed to one blank: a name with no space matches one
  // with a no-break space.
  EXPECT_EQ(LookalikeKey("AnnLee"), LookalikeKey("Ann\xC2\xA0Lee"));  // no-break space
  EXPECT_EQ(LookalikeKey("\xC3\x89MILE"), LookalikeKey("\xC3\xA9mile"));   // É / é
  EXPECT_EQ(LookalikeKey("\xC5\x81UKASZ"), LookalikeKey("\xC5\x82ukasz"));  // Ł / ł
  EXPECT_EQ(LookalikeKey("\xD0\x90\xD0\x9D\xD0\x9D\xD0\x90"), LookalikeKey("\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0"));  // АННА / анна
  EXPECT_NE(LookalikeKey("Ann Lee"), LookalikeKey("Anne Lee"));
  EXPECT_NE(LookalikeKey("Rene"), LookalikeKey("Ren\xC3\xA9"));  // an accent is a visible difference
}

// Composition and the lookalike key are tested together because the key has to see through both
// composed and decomposed spellings.
TEST(PackNames, NamesAreComposedAndFullWidthLettersLookAlike) {
  EXPECT_EQ(Nfc("Zoe\xCC\x88 Ray"), "Zo\xC3\xAB Ray");             // e + U+0308 -> ë
  EXPECT_EQ(Nfc("Zo\xC3\xAB Ray"), "Zo\xC3\xAB Ray");
  EXPECT_EQ(Nfc("Jose\xCC\x81"), "Jos\xC3\xA9");
  // Bytes that don't decode come back unchanged, so NameProblem can still refuse them.
  EXPECT_EQ(Nfc("Ren\xE9"), "Ren\xE9");                           // not UTF-8: left for the name check
  EXPECT_EQ(LookalikeKey("\xEF\xBC\xA1\xEF\xBD\x8E\xEF\xBD\x8E Lee"), LookalikeKey("Ann Lee"));  // Ａｎｎ
  EXPECT_EQ(LookalikeKey("\xEF\xAC\x81nn"), LookalikeKey("Finn"));  // the fi ligature
  // Needs two steps at once: e plus U+0308 must meet the single letter U+00CB, and the case must
  // be folded as well.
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
  // The failure note streams the escaped text, so it sends no raw control bytes to the terminal.
  for (const auto& [raw, shown] : cases) EXPECT_EQ(Printable(raw), shown) << shown;
}

// Accents are dropped, Æ spreads to "ae", and a run of other characters becomes one hyphen, with
// none left at either end. "../../etc/passwd" therefore gives "etc-passwd". When nothing usable
// remains, as with "..", the stem is "person".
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
  // Only the upper bound of 48 bytes is fixed here, not the exact length of the cut.
  std::string longName(200, 'a');
  EXPECT_LE(Slug(longName).size(), 48u);
}

// One text for ParseNamesCsv with both outcomes: the records it keeps, in order, and the lines it
// complains about.
struct CsvCase {
  const char* label;
  const char* text;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<int> problemLines;
};

// A malformed record is reported and left out while the records after it are still read.
// "file,name" is a header only as the first record; further down it is an ordinary row.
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
    // Copied into plain pairs so that whole lists compare at once. This leaves out each row's
    // line, which RecordsKnowTheirLines checks.
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& r : got.rows) rows.emplace_back(r.file, r.name);
    EXPECT_EQ(rows, c.rows) << c.label;
    std::vector<int> lines;
    // Only the positions of problems are compared; their messages are free to change.
    for (const auto& p : got.problems) lines.push_back(p.line);
    EXPECT_EQ(lines, c.problemLines) << c.label;
  }
}

TEST(PackNamesCsv, RecordsKnowTheirLines) {
  NamesCsv got = ParseNamesCsv("file,name\r\n\r\na.jpg,Ann\r\n\"b.jpg\",\"B\r\nC\"\r\nc.jpg,Cy\r\n");
  // Must stop the test on a mismatch, since the lines below index three rows.
  ASSERT_EQ(got.rows.size(), 3u);
  EXPECT_EQ(got.rows[0].line, 3);
  EXPECT_EQ(got.rows[1].line, 4);
  EXPECT_EQ(got.rows[2].line, 6);
}

}  // namespace
}  // namespace ff::pack
