// What makes a person's name or a pack's title usable, wherever it comes
// from: a file name, names.csv or title.txt (fourfaces-pack and the builds
// on the device), a pack's manifest (a pack played with --pack or ?pack=,
// kept on the shelf, or read from a shared zip), or a name typed in the game.
// One rule, in the same words at every door:
//
//   pack::NameCheck c = pack::CheckPersonName(typed);
//   if (!c.ok()) show(c.problem);   // plain words for the player
//   else keep(c.normal);            // the form to store and to compare
//
// CheckPackTitle is the same for a pack's title. Both count letters as a
// reader does (grapheme clusters), compare names after NFC, and refuse
// invisible and direction characters. Normal forms and letter boundaries
// come from the build's Unicode (platform/formats/Unicode.h).
#pragma once
#include <string>
#include <vector>

namespace ff::pack {

// Real names: the name button shows up to two lines, shrunk to fit, so a
// name of 40 letters ("Maximilian Alexander Schmidt" has 28) is shown whole.
inline constexpr int kMaxNameChars = 40;
// The pack's line in the menu is 600 px of 30 px bold text.
inline constexpr int kMaxTitleLetters = 32;

struct NameCheck {
  // The form to keep: NFC, blanks at either end dropped, every space
  // character a plain space, runs of spaces one space. Empty when the text
  // cannot be used.
  std::string normal;
  // Empty when the text can be used; else why not, in words for a player
  // ("the name has a hidden character (U+200B) ...").
  std::string problem;
  bool ok() const { return problem.empty(); }
};

// A person's name: 1 to kMaxNameChars letters, at least one of them
// visible, no control, line-break, invisible or direction characters.
NameCheck CheckPersonName(const std::string& typed);
// A pack's title: the same rules, 1 to kMaxTitleLetters letters.
NameCheck CheckPackTitle(const std::string& typed);

// A title made of any text (a folder's name): what CheckPackTitle would
// refuse left out, cut to kMaxTitleLetters letters; empty when nothing is left.
std::string UsableTitle(const std::string& any);

// Two names (or titles) with the same key look the same on screen: their
// compatibility forms (full-width letters, ligatures) and their spaces are
// compared, and the joiners some scripts use are left out. Case counts.
std::string SameKey(const std::string& utf8);

// Letters as a reader counts them (grapheme clusters); the byte count of
// text that is not UTF-8.
int Letters(const std::string& utf8);
// The first `most` letters of the text, cut only between letters.
std::string FirstLetters(const std::string& utf8, int most);

// Strict UTF-8 (no overlong forms, no surrogates) as code points; false on
// any fault.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out);
void EncodeUtf8(char32_t cp, std::string& out);
// A combining mark of the common blocks (accents that stack on a letter).
bool IsCombiningMark(char32_t c);

}  // namespace ff::pack
