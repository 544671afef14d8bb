#include "platform/formats/Unicode.h"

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
// The UTF-8 byte offsets of the letters, comma-separated; "" without
// Intl.Segmenter.
EM_JS(char*, ffjs_letter_starts, (const char* text), {
  var s = UTF8ToString(text), out = '';
  if (typeof Intl !== 'undefined' && Intl.Segmenter) {
    var byte = 0, parts = [];
    var segs = Array.from(new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(s));
    for (var i = 0; i < segs.length; i++) {
      parts.push(byte);
      byte += lengthBytesUTF8(segs[i].segment);
    }
    out = parts.join(',');
  }
  var n = lengthBytesUTF8(out) + 1;
  var p = _malloc(n);
  stringToUTF8(out, p, n);
  return p;
});
// clang-format on

namespace ff::pack {

std::string NormalForm(const std::string& utf8, bool compatibility) {
  char* p = ffjs_normal_form(utf8.c_str(), compatibility ? 1 : 0);
  if (!p) return utf8;
  std::string out(p);
  std::free(p);
  return out;
}

std::vector<size_t> LetterStarts(const std::string& utf8) {
  std::vector<size_t> starts;
  if (utf8.empty()) return starts;
  char* p = ffjs_letter_starts(utf8.c_str());
  std::string list = p ? p : "";
  std::free(p);
  if (list.empty()) return {};  // the caller counts code points instead
  for (size_t at = 0; at <= list.size();) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    starts.push_back(static_cast<size_t>(std::strtoull(list.substr(at, comma - at).c_str(), nullptr, 10)));
    at = comma + 1;
  }
  return starts;
}

}  // namespace ff::pack
