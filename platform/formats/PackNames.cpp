/*
 * Tidies and judges typed names and titles, and measures text in visible letters instead of bytes.
 * Text is decoded strictly into code points, tidied by Spaced, passed through NormalForm, then
 * decoded again so that Fault can look for characters that are invisible or break the line. Starts
 * finds where letters begin, for counting and cutting. Check, UsableTitle and SameKey share these
 * steps but treat a fault differently: the first refuses with a reason, the second drops what it
 * can, and the third builds a comparison key regardless.
 */
#include "platform/formats/PackNames.h"

#include <cstdio>

#include "platform/formats/Unicode.h"

namespace ff::pack {

namespace {

// Decodes strict UTF-8 (no overlong forms, no surrogates); false on any fault.
bool DecodeImpl(const std::string& s, std::vector<char32_t>& out) {
  out.clear();
  // The smallest code point that needs 0, 1, 2 or 3 extra bytes. C0 80 would give 0 in two bytes,
  // below 0x80, and is refused as overlong.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow; a stray continuation byte
    // matches none and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    // The bytes left include the lead byte, so a two-byte lead at the very end (1 <= 1) is refused
    // before the loop could read past the text.
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
    // The mask keeps the lead's payload: 0x1f, 0x0f or 0x07. C3 A9 gives 3, then 3 * 64 + 0x29 =
    // U+00E9.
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

// Writes the shortest form, U+00E9 as C3 A9. Surrogates and values above 0x10ffff are not refused
// here, so the caller must not pass them.
void EncodeImpl(char32_t cp, std::string& out) {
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

// Covers the general blocks of combining marks only; marks within a script's own block, such as
// Hebrew points, do not count.
bool IsCombiningImpl(char32_t c) {
  return (c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
         (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f);
}

}  // namespace

bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) { return DecodeImpl(s, out); }
void EncodeUtf8(char32_t cp, std::string& out) { EncodeImpl(cp, out); }
bool IsCombiningMark(char32_t c) { return IsCombiningImpl(c); }

namespace {

bool Decode(const std::string& s, std::vector<char32_t>& out) { return DecodeImpl(s, out); }
void Encode(char32_t cp, std::string& out) { EncodeImpl(cp, out); }
bool IsCombining(char32_t c) { return IsCombiningImpl(c); }

}  // namespace

namespace {

// What a code point is to the name rules.
enum class Kind { kLetter, kSpace, kControl, kBreak, kDirection, kHidden, kJoiner, kSelector };

// The order of the tests matters: line breaks lie inside the control ranges and must be caught
// first. A tab ends up as a control. The mask 0xfffe finds the last two code points of each plane,
// such as U+1FFFE. What no test names is a letter, digits and punctuation included.
Kind KindOf(char32_t c) {
  if (c == ' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f || c == 0x205f ||
      c == 0x3000)
    return Kind::kSpace;
  if ((c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029) return Kind::kBreak;
  if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return Kind::kControl;
  if (c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069))
    return Kind::kDirection;
  if (c == 0x200c || c == 0x200d) return Kind::kJoiner;
  if (c == 0xfe0e || c == 0xfe0f) return Kind::kSelector;
  // Characters that draw nothing, or nothing of their own: a name holding
  // one looks like a name without it.
  if (c == 0xad || c == 0x34f || c == 0x115f || c == 0x1160 || c == 0x17b4 || c == 0x17b5 ||
      (c >= 0x180b && c <= 0x180f) || c == 0x200b || (c >= 0x2060 && c <= 0x2065) || (c >= 0x206a && c <= 0x206f) ||
      c == 0x2800 || c == 0x3164 || (c >= 0xfe00 && c <= 0xfe0d) || c == 0xfeff || c == 0xffa0 ||
      (c >= 0xfff0 && c <= 0xfffb) || (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe ||
      (c >= 0x1bca0 && c <= 0x1bca3) || (c >= 0x1d173 && c <= 0x1d17a) || (c >= 0xe0000 && c <= 0xe0fff))
    return Kind::kHidden;
  return Kind::kLetter;
}

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Blanks at the ends dropped (tabs count as blanks only there), every space
// character inside a plain space, runs of them one.
std::string Spaced(const std::vector<char32_t>& cps) {
  size_t b = 0, e = cps.size();
  auto blank = [&](char32_t c) { return c == '\t' || KindOf(c) == Kind::kSpace; };
  while (b < e && blank(cps[b])) ++b;
  while (e > b && blank(cps[e - 1])) --e;
  std::string out;
  // A space is held back until the next other character, so a run of three comes out as one. A tab
  // inside is copied unchanged, and Fault then reports it as a control character.
  bool space = false;
  for (size_t i = b; i < e; ++i) {
    if (KindOf(cps[i]) == Kind::kSpace) {
      space = true;
      continue;
    }
    if (space) out += ' ';
    space = false;
    Encode(cps[i], out);
  }
  return out;
}

// The first fault of a name in normal form, or "".
std::string Fault(const std::vector<char32_t>& cps) {
  const std::string looks = "; it would look like another name";
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    switch (KindOf(c)) {
      case Kind::kLetter:
      case Kind::kSpace: break;
      case Kind::kControl: return "has a control character (" + Hex(c) + ")";
      case Kind::kBreak: return "has a line break (" + Hex(c) + ")";
      case Kind::kDirection: return "has an invisible mark that turns the writing direction (" + Hex(c) + ")" + looks;
      case Kind::kHidden: return "has an invisible character (" + Hex(c) + ")" + looks;
      case Kind::kJoiner: {
        // Arabic, Persian and the scripts of India join or part letters
        // with these; between Latin letters they only hide.
        bool joins = i > 0 && i + 1 < cps.size() && cps[i - 1] >= 0x590 && cps[i + 1] >= 0x590 &&
                     KindOf(cps[i - 1]) == Kind::kLetter && KindOf(cps[i + 1]) == Kind::kLetter;
        // A joiner at either end, beside a space or next to another joiner fails too. Emoji joined
        // by U+200D pass, as they lie above 0x590.
        if (!joins) return "has an invisible character (" + Hex(c) + ")" + looks;
        break;
      }
      // U+2764 U+FE0F, a heart in its picture form, passes; after an "a", which is below 0x2000,
      // the selector is a fault.
      case Kind::kSelector:
        // An emoji's text or picture form; after a letter it shows nothing.
        if (i == 0 || cps[i - 1] < 0x2000 || KindOf(cps[i - 1]) != Kind::kLetter)
          return "has an invisible character (" + Hex(c) + ")" + looks;
        break;
    }
  }
  return "";
}

// Letter starts from the build's segmenter, or code points and the
// combining marks that follow them.
std::vector<size_t> Starts(const std::string& utf8, const std::vector<char32_t>& cps) {
  std::vector<size_t> starts = LetterStarts(utf8);
  // No starts for a text that is not empty means the segmenter gave no answer, so they are worked
  // out below.
  if (!starts.empty() || utf8.empty()) return starts;
  size_t byte = 0;
  for (char32_t c : cps) {
    // The first code point opens a letter even if it is a mark. "e" followed by U+0301 is one
    // letter, starting at byte 0.
    if (!IsCombining(c) || starts.empty()) starts.push_back(byte);
    // The same lengths as EncodeImpl writes, so the starts are byte offsets into utf8; cps must be
    // the decoding of that very string.
    byte += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return starts;
}

NameCheck Check(const std::string& typed, const std::string& noun, int most, const std::string& where) {
  std::vector<char32_t> cps;
  if (typed.empty()) return {"", "the " + noun + " is empty"};
  if (!Decode(typed, cps)) return {"", "the " + noun + " is not valid UTF-8"};
  // Done before counting, so blanks around a name do not use up its letters.
  std::string normal = Spaced(cps);
  if (normal.empty()) return {"", "the " + noun + " is only blank space; it needs at least one letter"};
  normal = NormalForm(normal, false);
  // cps still holds the typed text, while Fault and Starts need the code points of the normal
  // form.
  if (!Decode(normal, cps)) return {"", "the " + noun + " is not valid UTF-8"};
  if (std::string why = Fault(cps); !why.empty()) return {"", "the " + noun + " " + why};
  int letters = static_cast<int>(Starts(normal, cps).size());
  // The message quotes at most 24 letters, however long the input was.
  if (letters > most)
    return {"", "the " + noun + " \"" + FirstLetters(normal, 24) + (letters > 24 ? "..." : "") + "\" is " +
                    std::to_string(letters) + " letters long; " + where + " at most " + std::to_string(most)};
  return {normal, ""};
}

}  // namespace

NameCheck CheckPersonName(const std::string& typed) {
  return Check(typed, "name", kMaxNameChars, "a name button shows");
}

NameCheck CheckPackTitle(const std::string& typed) { return Check(typed, "title", kMaxTitleLetters, "the menu shows"); }

int Letters(const std::string& utf8) {
  std::vector<char32_t> cps;
  // Text that does not decode has no letters to find, so its bytes are counted.
  if (!Decode(utf8, cps)) return static_cast<int>(utf8.size());
  return static_cast<int>(Starts(utf8, cps).size());
}

std::string FirstLetters(const std::string& utf8, int most) {
  std::vector<char32_t> cps;
  if (most <= 0) return "";
  if (!Decode(utf8, cps)) {
    // Not text: only the ASCII bytes before the first other byte are sure.
    size_t n = 0;
    while (n < utf8.size() && n < static_cast<size_t>(most) && static_cast<unsigned char>(utf8[n]) < 0x80) ++n;
    return utf8.substr(0, n);
  }
  std::vector<size_t> starts = Starts(utf8, cps);
  if (starts.size() <= static_cast<size_t>(most)) return utf8;
  // The start of the first letter left out is the length of what is kept. Cutting there never
  // parts an accent from its letter or splits a UTF-8 sequence.
  return utf8.substr(0, starts[static_cast<size_t>(most)]);
}

std::string UsableTitle(const std::string& any) {
  std::vector<char32_t> cps, kept;
  if (!Decode(any, cps)) return "";
  // Joiners and emoji selectors go too: without them the text still reads.
  for (char32_t c : cps)
    if (KindOf(c) == Kind::kLetter || KindOf(c) == Kind::kSpace) kept.push_back(c);
  std::string text = NormalForm(Spaced(kept), false);
  // Checked again because only text that passes Fault may be returned; the result is empty
  // otherwise.
  if (!Decode(text, cps) || !Fault(cps).empty()) return "";
  return FirstLetters(text, kMaxTitleLetters);
}

std::string SameKey(const std::string& utf8) {
  std::vector<char32_t> cps;
  // Text that is not UTF-8 is its own key, so it matches only the same bytes.
  if (!Decode(utf8, cps)) return utf8;
  std::string folded = NormalForm(Spaced(cps), true);
  if (!Decode(folded, cps)) return folded;
  std::vector<char32_t> kept;
  for (char32_t c : cps)
    if (KindOf(c) != Kind::kJoiner && KindOf(c) != Kind::kSelector) kept.push_back(c);
  // Spaced runs a second time because a joiner between two spaces kept them apart; with it gone
  // they are a run again.
  return Spaced(kept);
}

}  // namespace ff::pack
