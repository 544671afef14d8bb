// Fuzzes the pack tool's handling of names: names.csv parsing, the name
// rules, normalisation and the escaping of messages. Escaped text never
// holds a control byte, composing is stable, and a file stem stays a stem.
#include <cstdint>
#include <string>

#include "packs/Names.h"
#include "packs/NamesCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  for (unsigned char c : ff::pack::Printable(s))
    if (c < 0x20 || c == 0x7f) __builtin_trap();
  std::string composed = ff::pack::Nfc(s);
  if (ff::pack::Nfc(composed) != composed) __builtin_trap();
  ff::pack::NameProblem(s);
  ff::pack::LookalikeKey(s);
  std::string slug = ff::pack::Slug(s);
  if (slug.empty() || slug.find_first_of("/.\\") != std::string::npos) __builtin_trap();
  for (const auto& row : ff::pack::ParseNamesCsv(s).rows) ff::pack::NameProblem(ff::pack::TrimName(row.name));
  return 0;
}
