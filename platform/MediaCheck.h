// What the first bytes of a picture, sound or font say about the file, read
// without decoding it: a picture's size from its header, a sound's format, a
// font's table directory. Content refuses at load what a decoder would choke
// on later, and a picture too big to decode safely.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ff {

// A photo is drawn at 336 x 264 and the largest art at 512 px: anything
// beyond these is a mistake or a decompression bomb.
inline constexpr uint32_t kLargestPictureSide = 4096;
inline constexpr uint64_t kLargestPicturePixels = 4u << 20;
// How much of a picture's start is read for its size; a JPEG's frame header
// follows its metadata segments, which stay well inside this.
inline constexpr size_t kPictureHeadBytes = 256 * 1024;

struct PictureInfo {
  uint32_t w = 0, h = 0;
  std::string problem;  // empty when the picture can be used
};

// A PNG's or JPEG's size from the first bytes of the file; a problem when it
// is neither, its header is damaged, or it exceeds the limits above.
PictureInfo ReadPictureHeader(const std::vector<uint8_t>& head);

// Why a sound file cannot be played (WAV with a PCM or float format, Ogg
// Vorbis or Opus, MP3), or empty. Only the start of the file is needed.
std::string SoundProblem(const std::vector<uint8_t>& head);

// Why a font file (TrueType, OpenType or a collection) cannot be opened, or
// empty: its table directory must lie in the file and hold the tables text
// drawing needs. `bytes` is the whole file.
std::string FontProblem(const std::vector<uint8_t>& bytes);

}  // namespace ff
