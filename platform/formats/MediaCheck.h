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
// No picture of a pack comes near this many bytes.
inline constexpr uint64_t kLargestPictureBytes = 32u << 20;
// A picture's end marker (a PNG's IEND chunk, a JPEG's end of image) lies
// within this many bytes of the end of the file, padding included.
inline constexpr size_t kPictureTailBytes = 1024;

struct PictureInfo {
  uint32_t w = 0, h = 0;
  std::string problem;  // empty when the picture can be used
};

// A PNG's or JPEG's size from the first bytes of the file; a problem when it
// is neither, its header is damaged, or it exceeds the limits above.
PictureInfo ReadPictureHeader(const std::vector<uint8_t>& head);

// Why a whole picture file cannot be drawn, or empty: `head` is its start
// (up to kPictureHeadBytes), `tail` its last bytes (up to kPictureTailBytes)
// and `size` its length. Beside the header's verdict, a file too big or cut
// short (no end marker) is refused, which a browser would draw half grey.
std::string PictureFileProblem(const std::vector<uint8_t>& head, const std::vector<uint8_t>& tail, uint64_t size);

// Why a sound file cannot be played (WAV with a PCM or float format, Ogg
// Vorbis or Opus, MP3), or empty. Only the start of the file is needed.
std::string SoundProblem(const std::vector<uint8_t>& head);

// Why a whole sound file cannot be played, or empty: beside SoundProblem's
// verdict on its start, the file must run to the length its own structure
// gives, so a file cut short is caught: a WAV's samples as long as its data
// chunk says, an Ogg file's pages one after another to the last, an MP3's
// frames one after another to the end (an ID3 or APE tag may follow).
std::string SoundFileProblem(const std::vector<uint8_t>& bytes);

// Why a font file (TrueType, OpenType or a collection) cannot be opened, or
// empty: its table directory must lie in the file and hold the tables text
// drawing needs. `bytes` is the whole file.
std::string FontProblem(const std::vector<uint8_t>& bytes);

}  // namespace ff
