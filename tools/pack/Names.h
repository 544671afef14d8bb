// What makes a person's name or a pack's title usable, wherever it comes
// from (a file name, names.csv, title.txt, a pack's manifest, a zip, a name
// typed on the device), and the forms of a name the pack derives from it:
// the key players would confuse, the file stem.
//
//   pack::NameCheck c = pack::CheckPersonName(typed);
//   if (!c.ok()) show(c.problem);   // plain words for the player
//   else keep(c.normal);            // the form to store and to compare
//
// CheckPackTitle is the same for a pack's title. Both count letters as a
// reader does (grapheme clusters), compare names after NFC, and refuse
// invisible and direction characters.
#pragma once
#include <string>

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

// Leading and trailing spaces and tabs are invisible on a button: dropped.
std::string TrimName(const std::string& name);

// CheckPersonName(name).problem.
std::string NameProblem(const std::string& name);

// Letters(utf8).
int DisplayLength(const std::string& utf8);

// Two names with the same key look alike to a player: compatibility forms
// (full-width letters, ligatures), case and whitespace are ignored.
std::string LookalikeKey(const std::string& utf8);

// The name in Unicode normalisation form C, which is how the pack stores and
// compares names: "Zoë" typed precomposed and "Zoe" + U+0308, as a Mac names
// files, are one name. Text that is not valid UTF-8 is returned unchanged.
std::string Nfc(const std::string& utf8);

// Text as a message line may show it: control characters (ESC, CR, newline,
// the C1 range) and bytes that are not UTF-8 written as \xNN or \u{NNNN}, so
// that a file name can neither drive the terminal nor break the line.
std::string Printable(const std::string& text);

// A safe file stem: lower-case ASCII letters and digits joined by single
// hyphens; accented Latin letters lose their accents; "person" when nothing
// is left. Never contains '/', '.', or '\\'.
std::string Slug(const std::string& utf8);

}  // namespace ff::pack
