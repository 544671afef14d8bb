// Unicode normal forms of valid UTF-8 text, from whatever the build has:
// ICU in the native builds, the browser's String.prototype.normalize in the
// web build (which carries no ICU). The text comes back unchanged when the
// form cannot be made.
#pragma once
#include <string>

namespace ff::pack {

// NFKC when `compatibility`, else NFC.
std::string NormalForm(const std::string& utf8, bool compatibility);

}  // namespace ff::pack
