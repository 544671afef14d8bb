/*
 * Judges pictures, sounds and fonts from their raw bytes and answers with a phrase for the first
 * fault found, or an empty string. The public functions at the end look at the leading magic bytes
 * and hand the buffer to the reader of that format. Those readers fetch fields through Big and
 * Little, which do not check bounds, so sizes must be compared before either is called. The
 * whole-file checks run the header check first and build on it: the length walkers expect a format
 * already recognised. No state is kept between calls.
 */
#include "platform/formats/MediaCheck.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace ff {

namespace {

// Most significant byte first, as PNG, JPEG and font files store numbers: 01 00 gives 256. The
// caller must have made sure that at + n lies within b; with n above 4 the high bytes would be
// shifted out.
uint32_t Big(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// RIFF's order, least significant byte first, so the loop runs from the last byte down: 01 00
// gives 1. The same precondition as Big.
uint32_t Little(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// A tag that would run past the end is simply not there, so callers may ask about short buffers.
// The length comes from strlen, so a tag cannot contain a zero byte.
bool Has(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  size_t n = std::strlen(tag);
  return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

// The side limit and the pixel limit both apply: 2048x2048 is just allowed, while 4096x1025 has
// legal sides but too many pixels. The size is returned even when there is a problem.
PictureInfo Sized(uint32_t w, uint32_t h) {
  PictureInfo p{w, h, ""};
  if (w == 0 || h == 0) {
    p.problem = "its header gives no size (" + std::to_string(w) + "x" + std::to_string(h) + ")";
  } else if (w > kLargestPictureSide || h > kLargestPictureSide ||
             static_cast<uint64_t>(w) * h > kLargestPicturePixels) {
    p.problem = "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; a picture may have at most " +
                std::to_string(kLargestPictureSide) + " a side and " + std::to_string(kLargestPicturePixels >> 20) +
                " megapixels";
  }
  return p;
}

PictureInfo Png(const std::vector<uint8_t>& b) {
  // Signature 8 bytes, chunk length 4, chunk type 4 and 13 bytes of IHDR data make 29, which
  // covers every index used below.
  if (b.size() < 29 || Big(b, 8, 4) != 13 || !Has(b, 12, "IHDR")) return {0, 0, "is a PNG without a valid header"};
  uint32_t depth = b[24], type = b[25];
  // PNG allows only certain depths for each colour type: a palette index (type 3) has at most 8
  // bits, and types with several channels have 8 or 16 bits for each.
  bool depthOk = (type == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                 (type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                 ((type == 2 || type == 4 || type == 6) && (depth == 8 || depth == 16));
  // Compression and filter method have 0 as their only defined value; interlace is 0 or 1.
  if (!depthOk || b[26] != 0 || b[27] != 0 || b[28] > 1) return {0, 0, "is a PNG with a damaged header"};
  uint32_t w = Big(b, 16, 4), h = Big(b, 20, 4);
  // PNG sizes are limited to 31 bits, so a larger value means damage and is reported as such, not
  // as a picture that is too big.
  if (w > 0x7fffffff || h > 0x7fffffff) return {0, 0, "is a PNG with a damaged header"};
  return Sized(w, h);
}

// Walks the segments up to the frame header, which holds the size.
PictureInfo Jpeg(const std::vector<uint8_t>& b) {
  // Kept apart from the damage verdicts, because b may be only the start of a file: running out of
  // bytes does not prove the picture broken.
  const PictureInfo beyond{0, 0, "is a JPEG whose frame header is not within its first bytes"};
  size_t i = 2;
  for (;;) {
    if (i >= b.size()) return beyond;
    // Each pass must stand on a marker. Any number of FF fill bytes may come before the marker's
    // code, hence the loop that follows.
    if (b[i] != 0xff) return {0, 0, "is a JPEG with a damaged header"};
    while (i < b.size() && b[i] == 0xff) ++i;
    if (i >= b.size()) return beyond;
    uint8_t m = b[i++];
    if ((m >= 0xd0 && m <= 0xd7) || m == 0x01) continue;  // markers without a length
    // End of image, start of scan, a second start of image or a stuffed zero: none may come before
    // the frame header, and image data after a scan marker cannot be walked by lengths.
    if (m == 0xd9 || m == 0xda || m == 0xd8 || m == 0x00)
      return {0, 0, "is a JPEG without a frame header"};
    if (i + 2 > b.size()) return beyond;
    // The length counts its own two bytes, so it is at least 2, and adding it to i lands on the
    // next marker.
    uint32_t len = Big(b, i, 2);
    if (len < 2) return {0, 0, "is a JPEG with a damaged header"};
    // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // coding conditions).
    bool frame = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
    if (frame) {
      if (len < 8 || i + 8 > b.size()) return {0, 0, "is a JPEG with a damaged frame header"};
      // Counted from i: length 2 bytes, precision 1, height 2, width 2. Height therefore comes
      // first, at i + 3.
      return Sized(Big(b, i + 5, 2), Big(b, i + 3, 2));
    }
    i += len;
  }
}

std::string Wav(const std::vector<uint8_t>& b) {
  // Chunks start after the 12 bytes of "RIFF", size and "WAVE"; each has a 4-byte tag and a 4-byte
  // size.
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Little(b, at + 4, 4);
    if (Has(b, at, "fmt ")) {
      // The 8-byte chunk header and 16 bytes of format fields end at at + 24.
      if (size < 16 || at + 24 > b.size()) return "is a WAV with a damaged format chunk";
      uint32_t format = Little(b, at + 8, 2), channels = Little(b, at + 10, 2), rate = Little(b, at + 12, 4);
      uint32_t align = Little(b, at + 20, 2), bits = Little(b, at + 22, 2);
      // 0xfffe is the extensible format, accepted here by its sample width like plain PCM.
      bool pcm = (format == 1 || format == 0xfffe) && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      bool real = format == 3 && (bits == 32 || bits == 64);
      if (!pcm && !real) return "is a WAV of format " + std::to_string(format) + " with " + std::to_string(bits) +
                                " bits a sample; only PCM and float samples play";
      // The block size must agree with the other fields: 16-bit stereo gives 2 * 16 / 8 = 4.
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || align != channels * bits / 8)
        return "is a WAV with a damaged format chunk (" + std::to_string(channels) + " channels, " +
               std::to_string(rate) + " Hz)";
      return "";
    }
    if (Has(b, at, "data")) break;  // the format must come first
    // RIFF pads odd chunks to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return "is a WAV without a format chunk before its samples";
}

std::string Ogg(const std::vector<uint8_t>& b) {
  // A page header has 27 fixed bytes: byte 4 is the version, and bit 0x02 of byte 5 marks the
  // first page of a stream.
  if (b.size() < 27 || b[4] != 0 || !(b[5] & 0x02)) return "is an Ogg file with a damaged first page";
  // Byte 26 counts the one-byte entries of the segment table; with one entry the payload begins at
  // byte 28.
  size_t payload = 27 + static_cast<size_t>(b[26]);
  if (Has(b, payload, "\x01vorbis") || Has(b, payload, "OpusHead")) return "";
  return "is an Ogg file holding neither Vorbis nor Opus sound";
}

// Without an ID3 tag the caller guarantees at least four bytes. With one, only the tag's version
// is judged here; the frames behind it are left to Mp3Length.
std::string Mp3(const std::vector<uint8_t>& b) {
  if (Has(b, 0, "ID3")) return b.size() >= 10 && b[3] >= 2 && b[3] <= 4 ? "" : "is an MP3 with a damaged tag";
  uint32_t layer = (b[1] >> 1) & 3, rate = (b[2] >> 4) & 0xf, freq = (b[2] >> 2) & 3;
  if (layer == 0 || rate == 0xf || freq == 3) return "is an MP3 with a damaged frame header";
  return "";
}

// A WAV's data chunk must fit in the file; a size of 0 or all ones is a
// stream's, written before its length was known.
std::string WavLength(const std::vector<uint8_t>& b) {
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Little(b, at + 4, 4);
    if (Has(b, at, "data")) {
      // The sum is made in 64 bits so that a size near 4 GB cannot wrap. With the chunk at byte 36
      // and a size of 1000, the file needs 1044 bytes.
      if (size == 0 || size == 0xffffffffu || at + 8 + static_cast<uint64_t>(size) <= b.size()) return "";
      return "is a WAV cut short (its samples end " + std::to_string(at + 8 + static_cast<uint64_t>(size) - b.size()) +
             " bytes before its data chunk does)";
    }
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return "is a WAV without its samples (no data chunk)";
}

std::string OggLength(const std::vector<uint8_t>& b) {
  size_t at = 0;
  bool last = false;
  while (at < b.size()) {
    if (at + 27 > b.size() || !Has(b, at, "OggS")) return "is an Ogg file cut short or damaged (at byte " + std::to_string(at) + ")";
    size_t segments = b[at + 26], body = 0;
    if (at + 27 + segments > b.size()) return "is an Ogg file cut short (in the page at byte " + std::to_string(at) + ")";
    // Each table entry is a segment's length, so their sum is the length of the page's body.
    for (size_t k = 0; k < segments; ++k) body += b[at + 27 + k];
    // Bit 0x04 marks the end of a stream; only the flag of the last page walked decides the
    // verdict.
    last = (b[at + 5] & 0x04) != 0;
    at += 27 + segments + body;
  }
  // A body that is too long carries at past the end, which stops the loop without reading there.
  if (at > b.size()) return "is an Ogg file cut short (its last page runs past the end)";
  return last ? "" : "is an Ogg file cut short (it ends before its last page)";
}

// The length of the MPEG audio frame whose header is at `at`, or 0 when no
// frame header is there (or one of free bit rate, whose length is unknown).
size_t Mp3FrameLength(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size() || b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) return 0;
  const int version = (b[at + 1] >> 3) & 3, layer = (b[at + 1] >> 1) & 3;
  const int rateIndex = b[at + 2] >> 4, freqIndex = (b[at + 2] >> 2) & 3, padding = (b[at + 2] >> 1) & 1;
  if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || freqIndex == 3) return 0;
  static const int kRates[5][16] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2 and 2.5 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 and 2.5 layers II, III
  };
  static const int kFreqs[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  const bool one = version == 3;
  const int table = one ? 3 - layer : layer == 3 ? 3 : 4;
  const long bitrate = kRates[table][rateIndex] * 1000L, freq = kFreqs[version][freqIndex];
  if (layer == 3) return static_cast<size_t>((12 * bitrate / freq + padding) * 4);
  // A frame of 1152 samples takes 1152 / 8 = 144 bytes for each bit per sample; MPEG-2 and 2.5
  // layer III frames have 576, hence 72. At 128 kbit/s and 44100 Hz the result is 417 bytes, 418
  // with padding.
  const long perFrame = layer == 1 && !one ? 72 : 144;
  return static_cast<size_t>(perFrame * bitrate / freq + padding);
}

std::string Mp3Length(const std::vector<uint8_t>& b) {
  size_t at = 0;
  while (Has(b, at, "ID3")) {  // ID3v2 tags before the frames, their size in 7-bit bytes
    if (at + 10 > b.size()) return "is an MP3 cut short (in its tag)";
    // Seven bits from each byte: 00 00 02 01 is 2 * 128 + 1 = 257. The size leaves out the 10-byte
    // header and, when flag 0x10 is set, the 10-byte footer.
    size_t size = (static_cast<size_t>(b[at + 6] & 0x7f) << 21) | (static_cast<size_t>(b[at + 7] & 0x7f) << 14) |
                  (static_cast<size_t>(b[at + 8] & 0x7f) << 7) | (b[at + 9] & 0x7f);
    at += 10 + size + ((b[at + 5] & 0x10) ? 10 : 0);
    if (at > b.size()) return "is an MP3 cut short (it ends inside its tag)";
  }
  size_t frames = 0;
  while (at < b.size()) {
    size_t n = Mp3FrameLength(b, at);
    if (n == 0) {
      // What may follow the frames: an ID3v1 tag, an APE tag, Lyrics3.
      if (Has(b, at, "TAG") || Has(b, at, "APETAGEX") || Has(b, at, "LYRICSBEGIN") || Has(b, at, "ID3")) break;
      // This must stay before the next test, which reads b[at + 2].
      if (frames > 0 && b.size() - at < 4) return "is an MP3 cut short (in the frame header at byte " + std::to_string(at) + ")";
      // The length of such a frame cannot be worked out, so the walk ends and the rest is
      // accepted.
      if (frames > 0 && b[at] == 0xff && (b[at + 1] & 0xe0) == 0xe0 && (b[at + 2] >> 4) == 0) break;  // free bit rate
      return frames == 0 ? "is an MP3 without a frame where its sound should begin"
                         : "is an MP3 with a damaged frame at byte " + std::to_string(at);
    }
    if (at + n > b.size())
      return "is an MP3 cut short (its last frame needs " + std::to_string(at + n - b.size()) + " more bytes)";
    at += n;
    ++frames;
  }
  return frames > 0 ? "" : "is an MP3 with no sound frames";
}

bool SfntTag(uint32_t tag) { return tag == 0x00010000 || tag == 0x74727565 /* true */ || tag == 0x4f54544f /* OTTO */; }

// at is where this font's header starts, which is not 0 inside a collection. Table offsets count
// from the start of the file, so they are used without adding at.
std::string Sfnt(const std::vector<uint8_t>& b, size_t at) {
  if (at + 12 > b.size() || !SfntTag(Big(b, at, 4))) return "is not a TrueType or OpenType font";
  uint32_t tables = Big(b, at + 4, 2);
  // The directory is a 12-byte header and 16 bytes a table, so 20 tables need 332 bytes.
  if (tables == 0 || tables > 512 || at + 12 + 16 * static_cast<size_t>(tables) > b.size())
    return "is a font with a damaged table directory";
  std::set<std::string> have;
  size_t head = 0;
  for (uint32_t t = 0; t < tables; ++t) {
    size_t rec = at + 12 + 16 * static_cast<size_t>(t);
    std::string tag(reinterpret_cast<const char*>(b.data() + rec), 4);
    // 64 bits wide, so the sum of two 32-bit fields cannot wrap and pass the test.
    uint64_t offset = Big(b, rec + 8, 4), length = Big(b, rec + 12, 4);
    if (offset + length > b.size()) return "is a font cut short (its '" + tag + "' table lies past the end)";
    have.insert(tag);
    if (tag == "head") {
      // The full table has 54 bytes, which keeps the reads at head + 12 and head + 18 inside it.
      if (length < 54) return "is a font with a damaged 'head' table";
      head = static_cast<size_t>(offset);
    }
  }
  // Since "head" is among these, the offset in head has been set once this loop is passed.
  for (const char* need : {"head", "hhea", "hmtx", "maxp", "cmap"})
    if (!have.count(need)) return std::string("is a font without its '") + need + "' table";
  if (!(have.count("glyf") && have.count("loca")) && !have.count("CFF ") && !have.count("CFF2"))
    return "is a font without glyph outlines";
  uint32_t unitsPerEm = Big(b, head + 18, 2);
  if (Big(b, head + 12, 4) != 0x5f0f3cf5 || unitsPerEm < 16 || unitsPerEm > 16384)
    return "is a font with a damaged 'head' table";
  return "";
}

}  // namespace

PictureInfo ReadPictureHeader(const std::vector<uint8_t>& b) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return Png(b);
  // The third FF belongs to the marker after the start of image; Jpeg starts at that byte.
  if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return Jpeg(b);
  return {0, 0, b.empty() ? "is empty" : "is not a PNG or JPEG picture"};
}

std::string PictureFileProblem(const std::vector<uint8_t>& head, const std::vector<uint8_t>& tail, uint64_t size) {
  if (size > kLargestPictureBytes)
    return "is " + std::to_string(size) + " bytes; at most " + std::to_string(kLargestPictureBytes) + " are read";
  PictureInfo info = ReadPictureHeader(head);
  if (!info.problem.empty()) return info.problem;
  static const uint8_t kIend[] = {'I', 'E', 'N', 'D'}, kEoi[] = {0xff, 0xd9};
  // Searches the whole tail instead of its last bytes, because padding may follow the marker.
  auto holds = [&](const uint8_t* marker, size_t n) {
    return std::search(tail.begin(), tail.end(), marker, marker + n) != tail.end();
  };
  // head has a first byte here: the header check passes only buffers that begin with a PNG or JPEG
  // signature.
  bool png = head[0] == 0x89;
  if (png && !holds(kIend, 4)) return "is a PNG cut short (the file ends before its IEND chunk)";
  if (!png && !holds(kEoi, 2)) return "is a JPEG cut short (the file ends before its end-of-image marker)";
  return "";
}

std::string SoundProblem(const std::vector<uint8_t>& b) {
  if (Has(b, 0, "RIFF") && Has(b, 8, "WAVE")) return Wav(b);
  if (Has(b, 0, "OggS")) return Ogg(b);
  if (Has(b, 0, "ID3") || (b.size() >= 4 && b[0] == 0xff && (b[1] & 0xe0) == 0xe0)) return Mp3(b);
  return b.empty() ? "is empty" : "is not a WAV, Ogg or MP3 sound";
}

std::string SoundFileProblem(const std::vector<uint8_t>& b) {
  // Must come first: past it the bytes are known to be WAV, Ogg or MP3, so whatever is neither
  // RIFF nor OggS goes to Mp3Length.
  if (std::string why = SoundProblem(b); !why.empty()) return why;
  if (Has(b, 0, "RIFF")) return WavLength(b);
  if (Has(b, 0, "OggS")) return OggLength(b);
  return Mp3Length(b);
}

std::string FontProblem(const std::vector<uint8_t>& b) {
  if (!Has(b, 0, "ttcf")) return Sfnt(b, 0);
  // A 12-byte collection header and at least one 4-byte font offset.
  if (b.size() < 16) return "is a font collection cut short";
  uint32_t fonts = Big(b, 8, 4);
  if (fonts == 0 || fonts > 256 || 12 + 4 * static_cast<size_t>(fonts) > b.size())
    return "is a font collection with a damaged directory";
  // Each font of the collection has to pass; the first one with a fault decides for the file.
  for (uint32_t f = 0; f < fonts; ++f)
    if (std::string p = Sfnt(b, Big(b, 12 + 4 * f, 4)); !p.empty()) return p;
  return "";
}

}  // namespace ff
