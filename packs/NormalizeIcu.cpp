#include "platform/formats/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <memory>

namespace ff::pack {

std::string NormalForm(const std::string& utf8, bool compatibility) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n =
      compatibility ? icu::Normalizer2::getNFKCInstance(status) : icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return utf8;
  icu::UnicodeString out = n->normalize(icu::UnicodeString::fromUTF8(utf8), status);
  if (U_FAILURE(status)) return utf8;
  std::string result;
  out.toUTF8String(result);
  return result;
}

std::vector<size_t> LetterStarts(const std::string& utf8) {
  std::vector<size_t> starts;
  if (utf8.empty()) return starts;
  UErrorCode status = U_ZERO_ERROR;
  // One iterator a thread: making one reads ICU's rules, which costs far
  // more than a name.
  thread_local std::unique_ptr<icu::BreakIterator> letters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (!letters) return {0};
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  letters->setText(text);
  // Boundaries come in UTF-16 units; walk the UTF-8 alongside.
  size_t byte = 0;
  int32_t unit = 0;
  for (int32_t at = letters->first(); at != icu::BreakIterator::DONE && at < text.length(); at = letters->next()) {
    while (unit < at && byte < utf8.size()) {
      auto b = static_cast<unsigned char>(utf8[byte]);
      size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : 4;
      unit += n == 4 ? 2 : 1;
      byte += n;
    }
    starts.push_back(byte);
  }
  return starts;
}

}  // namespace ff::pack
