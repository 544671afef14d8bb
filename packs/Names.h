// The forms of a name the pack tool derives from it: the key players would
// confuse, the file stem, the text a message may show. Whether a name or a
// title may be used at all is the one rule of platform/formats/PackNames.h,
// which every door of a pack shares; this header brings it along.
#pragma once
#include <string>

#include "platform/formats/PackNames.h"

namespace ff::pack {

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
