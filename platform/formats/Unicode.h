// Unicode normal forms and letter boundaries of valid UTF-8 text, from
// whatever the build has: ICU in the native builds, the browser's
// String.prototype.normalize and Intl.Segmenter in the web build (which
// carries no ICU). The text comes back unchanged when the form cannot be
// made.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ff::pack {

// NFKC when `compatibility`, else NFC.
std::string NormalForm(const std::string& utf8, bool compatibility);

// The byte offset where each letter begins, as a reader counts letters
// (extended grapheme clusters: "e" + U+0301, a flag, a family emoji are one
// each). Where no segmenter is at hand, a code point with the combining
// marks that follow it.
std::vector<size_t> LetterStarts(const std::string& utf8);

}  // namespace ff::pack
