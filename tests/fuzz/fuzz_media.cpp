// Fuzzes what content reads from the start of a picture, sound or font, the
// check of a whole fetched picture, and the check of shown text: any bytes give an answer, never a crash, and a
// picture that passes lies within the size limits.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ContentValues.h"
#include "platform/formats/MediaCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  ff::PictureInfo p = ff::ReadPictureHeader(bytes);
  if (p.problem.empty() &&
      (p.w == 0 || p.h == 0 || p.w > ff::kLargestPictureSide || p.h > ff::kLargestPictureSide ||
       static_cast<uint64_t>(p.w) * p.h > ff::kLargestPicturePixels))
    __builtin_trap();
  // A whole fetched file passes only when its header does.
  if (ff::PictureFileProblem(bytes, bytes, bytes.size()).empty() && !p.problem.empty()) __builtin_trap();
  ff::SoundProblem(bytes);
  ff::FontProblem(bytes);
  ff::TextProblem(std::string(bytes.begin(), bytes.end()));
  return 0;
}
