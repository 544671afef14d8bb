#include "packs/Recall.h"

#include <algorithm>

namespace ff::recall {
namespace {

// Latin letters with accents, from U+00C0, to their plain letter; 0 keeps
// the character (a sign with no plain letter).
constexpr std::string_view kLatin1 =
    "aaaaaa\0ceeeeiiii"    // C0..CF (C6 AE, spelt out below)
    "dnooooo\0ouuuuy\0\0"  // D0..DF (D7 the times sign; DE thorn, DF sharp s spelt out)
    "aaaaaa\0ceeeeiiii"    // E0..EF
    "dnooooo\0ouuuuy\0y";  // F0..FF
// U+0100..U+017F: two letters a pair, upper then lower.
constexpr std::string_view kExtendedA =
    "aaaaaaccccccccdddd"    // 100..111
    "eeeeeeeeee"            // 112..11B
    "gggggggghhhh"          // 11C..127
    "iiiiiiiiii"            // 128..131
    "\0\0jjkkk"             // 132..138 (IJ ij, J j, K k, kra)
    "llllllllll"            // 139..142
    "nnnnnnnnn"             // 143..14B (149 n preceded by apostrophe, 14A..14B eng)
    "oooooo\0\0"            // 14C..153 (152..153 OE oe)
    "rrrrrr"                // 154..159
    "ssssssss"              // 15A..161
    "tttttt"                // 162..167
    "uuuuuuuuuuuu"          // 168..173
    "wwyyy"                 // 174..178
    "zzzzzz"                // 179..17E
    "s";                    // 17F long s

char32_t Plain(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xFF) {
    char p = kLatin1[c - 0xC0];
    return p ? static_cast<char32_t>(p) : c;
  }
  if (c >= 0x100 && c <= 0x17F) {
    char p = kExtendedA[c - 0x100];
    return p ? static_cast<char32_t>(p) : c;
  }
  // Greek and Cyrillic capitals: lower case is 32 on in their main blocks.
  if ((c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F)) return c + 32;
  return c;
}

bool Space(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == '\n' || c == '\r' || c == 0x200B || c == 0x3000; }

// Combining accents (typed as a letter and a mark) count for nothing.
bool Mark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = ok && (n >> 6) == 2;
      c = (c << 6) | (n & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

// At most one edit apart: a letter changed, missing, extra, or two letters
// next to each other swapped.
bool OneEdit(const std::u32string& a, const std::u32string& b) {
  if (a == b) return true;
  size_t n = a.size(), m = b.size();
  if (n == m) {
    size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    if (a.compare(i + 1, std::u32string::npos, b, i + 1, std::u32string::npos) == 0) return true;  // changed
    return i + 1 < n && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.compare(i + 2, std::u32string::npos, b, i + 2, std::u32string::npos) == 0;  // swapped
  }
  if (n + 1 != m && m + 1 != n) return false;
  const std::u32string& s = n < m ? a : b;
  const std::u32string& l = n < m ? b : a;
  size_t i = 0;
  while (i < s.size() && s[i] == l[i]) ++i;
  return s.compare(i, std::u32string::npos, l, i + 1, std::u32string::npos) == 0;
}

std::string_view FirstWord(std::string_view name) {
  size_t start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  size_t end = name.find(' ', start);
  return name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

std::u32string Fold(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : Decode(utf8)) {
    if (Space(c) || Mark(c)) continue;
    // Letters written as two.
    switch (c) {
      case 0xC6: case 0xE6: out += U"ae"; continue;
      case 0x152: case 0x153: out += U"oe"; continue;
      case 0xDE: case 0xFE: out += U"th"; continue;
      case 0xDF: out += U"ss"; continue;
      default: out.push_back(Plain(c));
    }
  }
  return out;
}

Judge::Judge(const std::vector<std::string>& pack) {
  firsts_.reserve(pack.size());
  names_.reserve(pack.size());
  for (const std::string& n : pack) {
    firsts_.push_back(Fold(FirstWord(n)));
    names_.push_back(Fold(n));
  }
}

Verdict Judge::Check(std::string_view typed, const std::string& name) const {
  const std::u32string t = Fold(typed);
  if (t.empty()) return Verdict::kWrong;
  std::vector<std::u32string> accepted{Fold(name)};
  std::string_view first = FirstWord(name);
  if (first.size() < name.size()) {
    std::u32string f = Fold(first);
    if (std::count(firsts_.begin(), firsts_.end(), f) <= 1) accepted.push_back(f);
  }
  for (const std::u32string& a : accepted)
    if (t == a) return Verdict::kRight;
  if (std::find(names_.begin(), names_.end(), t) != names_.end()) return Verdict::kWrong;  // someone else
  for (const std::u32string& a : accepted)
    if (a.size() >= kSlipFrom && OneEdit(t, a)) return Verdict::kSlip;
  return Verdict::kWrong;
}

}  // namespace ff::recall
