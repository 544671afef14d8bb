// What makes a person's name usable on an option button, and the forms of a
// name the pack derives from it: the key players would confuse, the file stem.
#pragma once
#include <string>

namespace ff::pack {

// The option label is 250 px of a 260 px button, in 28 px Quicksand: typical
// letters there average 13-15 px, so 18 characters is what fits (the widest
// sample-cast name, "Rosalind Colquhoun", measures 258 px).
inline constexpr int kMaxNameChars = 18;

// Leading and trailing spaces and tabs are invisible on a button: dropped.
std::string TrimName(const std::string& name);

// Empty when the name can go on a button, else why not ("is empty",
// "is not valid UTF-8", "has a control character (U+0009)", "is 23 characters
// long; ...").
std::string NameProblem(const std::string& name);

// Characters as a reader counts them: code points, without combining marks
// (a name typed on a Mac arrives decomposed, "e" + U+0301).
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
