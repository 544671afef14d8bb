/*
 * Makes the normal forms with ICU, and gives the input back when ICU reports an error.
 */
#include "packs/Normalize.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace ff::pack {

std::string NormalForm(const std::string& utf8, bool compatibility) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU owns this shared instance, so it must not be deleted here.
  const icu::Normalizer2* n =
      compatibility ? icu::Normalizer2::getNFKCInstance(status) : icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return utf8;
  icu::UnicodeString out = n->normalize(icu::UnicodeString::fromUTF8(utf8), status);
  if (U_FAILURE(status)) return utf8;
  std::string result;
  out.toUTF8String(result);
  return result;
}

}  // namespace ff::pack
