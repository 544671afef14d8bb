/*
 * Makes the normal forms in the browser, through a JavaScript function that returns its result in
 * a new heap buffer.
 */
#include "packs/Normalize.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, ffjs_normal_form, (const char* text, int compatibility), {
  var s = UTF8ToString(text);
  try { s = s.normalize(compatibility ? 'NFKC' : 'NFC'); } catch (e) { /* left as it is */ }
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// clang-format on

namespace ff::pack {

std::string NormalForm(const std::string& utf8, bool compatibility) {
  char* p = ffjs_normal_form(utf8.c_str(), compatibility ? 1 : 0);
  if (!p) return utf8;
  std::string out(p);
  // The buffer came from _malloc, so this side frees it.
  std::free(p);
  return out;
}

}  // namespace ff::pack
