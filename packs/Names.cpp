/*
 * Turns a typed name into the forms the pack uses: trimmed, checked, normalised, printable, a
 * comparison key and a file stem. All but TrimName rest on Decode, which accepts or refuses its
 * input as a whole, and each caller answers a refusal in its own way: NameProblem reports it,
 * DisplayLength counts bytes, Nfc and LookalikeKey hand the bytes back, Printable escapes them and
 * Slug falls back to "person". Nothing is shared between calls but constant tables.
 */
#include "packs/Names.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "packs/Normalize.h"

namespace ff::pack {

namespace {

// Decodes strict UTF-8 (no overlong forms, no surrogates); false on any fault.
bool Decode(const std::string& s, std::vector<char32_t>& out) {
  // After a false return, out may still hold the code points read before the fault, so a caller
  // must not use it then.
  out.clear();
  // Indexed by the number of continuation bytes: the smallest code point that needs that many. C0
  // 80 decodes to 0, which is below 0x80, so it is refused as overlong.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    // The lead byte and its continuation bytes must all be present: E2 82 at the end leaves 2
    // bytes where extra is 2, and is refused. This keeps the reads below inside the string.
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
    // The shifted mask leaves only the lead byte's payload: 0x1f, 0x0f or 0x07. For C3 AB that is
    // 3, and 3 << 6 | 0x2b gives U+00EB.
    char32_t cp = extra == 0 ? b : b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3f);
    }
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// The reverse of Decode, without checks of its own: cp must be a valid code point, as those that
// come from Decode are.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// Marks outside these blocks count as characters of their own in DisplayLength and leave a gap in
// Slug.
bool IsCombining(char32_t c) {
  return (c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
         (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f);
}

// Control characters, and the invisible format characters that make two
// names look equal while they differ (zero-width spaces, direction marks).
bool IsControl(char32_t c) {
  // The third range stops at U+202E because U+202F is a visible-width space, which IsSpace takes.
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x200b && c <= 0x200f) ||
         (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f ||
         c == 0x205f || c == 0x3000 || c == '\t';
}

// Simple lower case for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic.
char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // U+00D7 is the multiplication sign and has no lower case.
  if (c >= 0xc0 && c <= 0xde && c != 0xd7) return c + 32;
  if (c == 0x178) return 0xff;
  if (c >= 0x100 && c <= 0x17f && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17f) {
    // Capital and small letter are neighbours here, but which one is even changes. In these two
    // ranges the odd code is the capital (U+0141 gives U+0142); elsewhere the even one is (U+0160
    // gives U+0161).
    bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
    if (oddLower ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    return c;
  }
  if (c >= 0x391 && c <= 0x3ab && c != 0x3a2) return c + 32;
  if (c >= 0x410 && c <= 0x42f) return c + 32;
  // These capitals lie 80 below their small letters, not 32: U+0401 gives U+0451.
  if (c >= 0x400 && c <= 0x40f) return c + 80;
  return c;
}

// ASCII spellings of the Latin-1 letters U+00C0 .. U+00FF ("" for × and ÷).
const char* const kLatin1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y"};

// Latin Extended-A U+0100 .. U+017F, letter by letter (IJ and OE ligatures
// are spelt out where they are used).
const char kExtA[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

}  // namespace

std::string TrimName(const std::string& name) {
  size_t b = name.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = name.find_last_not_of(" \t");
  return name.substr(b, e - b + 1);
}

int DisplayLength(const std::string& utf8) {
  std::vector<char32_t> cps;
  if (!Decode(utf8, cps)) return static_cast<int>(utf8.size());
  int n = 0;
  // "Zoe" + U+0308 is four code points and counts as 3.
  for (char32_t c : cps) n += IsCombining(c) ? 0 : 1;
  return n;
}

// Gives only the first fault found. UTF-8 is checked before the length, so the length below is in
// characters and never the byte count DisplayLength falls back to. 18 characters pass, 19 do not.
std::string NameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  std::vector<char32_t> cps;
  if (!Decode(name, cps)) return "the name is not valid UTF-8";
  for (char32_t c : cps) {
    if (IsControl(c)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "the name has a control character (U+%04X)", static_cast<unsigned>(c));
      return buf;
    }
  }
  int len = DisplayLength(name);
  if (len > kMaxNameChars)
    return "the name \"" + name + "\" is " + std::to_string(len) + " characters; an option button shows at most " +
           std::to_string(kMaxNameChars);
  return "";
}

namespace {

// NFC or NFKC; the input when it is not UTF-8.
std::string Normalised(const std::string& utf8, bool compatibility) {
  std::vector<char32_t> cps;
  // Decode serves only as a check here, its code points are dropped. Without it the normaliser
  // would put U+FFFD in place of bad bytes and the text would not come back unchanged.
  if (!Decode(utf8, cps)) return utf8;
  return NormalForm(utf8, compatibility);
}

}  // namespace

std::string Nfc(const std::string& utf8) { return Normalised(utf8, false); }

std::string Printable(const std::string& s) {
  std::string out;
  char buf[16];
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b < 0x7f) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // One UTF-8 sequence at a time; a fault shows as its first byte.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    std::vector<char32_t> cp;
    // After a fault only one byte is passed over, so good text behind it survives: C3 followed by
    // "(" gives \xC3 and then a plain "(".
    if (n == 0 || i + n > s.size() || !Decode(s.substr(i, n), cp)) {
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
      ++i;
      continue;
    }
    if (IsControl(cp[0])) {
      std::snprintf(buf, sizeof buf, cp[0] < 0x100 ? "\\x%02X" : "\\u{%04X}", static_cast<unsigned>(cp[0]));
      out += buf;
    } else {
      out += s.substr(i, n);
    }
    i += n;
  }
  return out;
}

std::string LookalikeKey(const std::string& raw) {
  // Compatibility forms come first, so that a full-width "Ａ" is already "A" when Lower sees it.
  // Accents stay: "Zoë" and "Zoe" have different keys, while "ANNA Lee" and "Anna  lee" both give
  // "annalee".
  std::string utf8 = Normalised(raw, true);
  std::vector<char32_t> cps;
  if (!Decode(utf8, cps)) return utf8;
  std::string key;
  for (char32_t c : cps)
    if (!IsSpace(c)) Encode(Lower(c), key);
  return key;
}

std::string Slug(const std::string& utf8) {
  constexpr size_t kMaxSlug = 48;
  std::vector<char32_t> cps;
  // Drops the part Decode read before the fault, so invalid text gives "person" and not half a
  // name.
  if (!Decode(utf8, cps)) cps.clear();
  std::string out;
  bool gap = false;
  // Empty letters only note a gap; the hyphen is written when the next letter arrives. So runs of
  // other characters give one hyphen, and none starts the stem: "Jean--Luc Ø." becomes
  // "jean-luc-o".
  auto put = [&](const std::string& letters) {
    if (letters.empty()) {
      gap = true;
      return;
    }
    if (gap && !out.empty()) out += '-';
    gap = false;
    out += letters;
  };
  for (char32_t c : cps) {
    // Skipped before the other tests, or a decomposed accent would count as a gap and split the
    // word.
    if (IsCombining(c)) continue;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) put(std::string(1, static_cast<char>(c)));
    else if (c >= 'A' && c <= 'Z') put(std::string(1, static_cast<char>(c + 32)));
    else if (c >= 0xc0 && c <= 0xff) put(kLatin1[c - 0xc0]);
    else if (c == 0x132 || c == 0x133) put("ij");
    else if (c == 0x152 || c == 0x153) put("oe");
    else if (c >= 0x100 && c <= 0x17f) put(std::string(1, kExtA[c - 0x100]));
    else put("");
    if (out.size() >= kMaxSlug) break;
  }
  // One put adds up to three bytes, a hyphen and two letters, so 47 can become 50. The cut to 48
  // then ends on the hyphen, which the loop below removes.
  if (out.size() > kMaxSlug) out.resize(kMaxSlug);
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "person" : out;
}

}  // namespace ff::pack
