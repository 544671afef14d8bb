/*
 * Encodes RGB pixels as a baseline JPEG in memory, with fixed Huffman tables and chroma at half
 * the luma resolution each way. The encoder checks the size, writes the headers and tables, then
 * walks the image in 16 x 16 squares, turning each into YCbCr and passing its blocks to the block
 * coder. That transforms, quantises and entropy-codes 64 samples through a writer that packs bits
 * into the output. The headers must describe the same tables, sampling and block order that the
 * coding uses, or a decoder misreads the data.
 */
#include "platform/formats/BaselineJpeg.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ff::pack {

namespace {

// The example tables of the JPEG standard (its Annex K), which every decoder
// and libjpeg's quality scale start from.
constexpr uint8_t kLumaQ[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint8_t kChromaQ[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// The natural index of each coefficient in the order they are written.
constexpr uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct HuffSpec {
  uint8_t bits[16];  // how many codes of each length, 1 .. 16
  // Symbols in order of rising code length. There must be as many as `bits` adds up to, since
  // Codes takes one per code: DcLuma counts 1 + 5 + 6 x 1 = 12 for its 12 values.
  std::vector<uint8_t> values;
};

const HuffSpec& DcLuma() {
  static const HuffSpec s{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  return s;
}
const HuffSpec& DcChroma() {
  static const HuffSpec s{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  return s;
}
const HuffSpec& AcLuma() {
  static const HuffSpec s{
      {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
      {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
       0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
       0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
       0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
       0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
       0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
       0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
       0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
       0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
  return s;
}
const HuffSpec& AcChroma() {
  static const HuffSpec s{
      {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
      {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
       0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
       0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
       0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
       0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
       0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
       0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
       0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
       0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
  return s;
}

// The code of each symbol, by the canonical assignment the standard gives.
struct HuffCodes {
  std::array<uint16_t, 256> code{};
  // Zero for a symbol the table lacks; writing such a symbol would put out no bits at all.
  std::array<uint8_t, 256> length{};
};

// Codes of one length count upwards, and the counter doubles on moving to the next length. In
// DcLuma symbol 0 gets 00, the counter goes from 1 to 2, symbols 1 to 5 get 010 to 110, and symbol
// 6 gets 1110.
HuffCodes Codes(const HuffSpec& s) {
  HuffCodes h;
  uint16_t code = 0;
  size_t k = 0;
  for (int len = 1; len <= 16; ++len) {
    for (int i = 0; i < s.bits[len - 1]; ++i, ++k) {
      h.code[s.values[k]] = code++;
      h.length[s.values[k]] = static_cast<uint8_t>(len);
    }
    code = static_cast<uint16_t>(code << 1);
  }
  return h;
}

// libjpeg's mapping of quality to a scale of the example tables, baseline
// limited to 8-bit entries.
std::array<uint8_t, 64> Scaled(const uint8_t* base, int quality) {
  // Keeps a quality of 0 from dividing by zero below.
  quality = std::clamp(quality, 1, 100);
  // Quality 25 gives 200, 50 gives 100 (the tables as they stand), 75 gives 50 and 100 gives 0.
  int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::array<uint8_t, 64> t{};
  // At quality 75 an entry of 16 becomes (16 * 50 + 50) / 100 = 8. At quality 100 each would be 0,
  // so the lower limit of 1 also protects the division in Block.
  for (int i = 0; i < 64; ++i) t[i] = static_cast<uint8_t>(std::clamp((base[i] * scale + 50) / 100, 1, 255));
  return t;
}

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void Byte(int b) { out_.push_back(static_cast<uint8_t>(b)); }
  // High byte first, as JPEG stores its numbers. Bytes and words bypass the bit accumulator, so
  // pending bits must be flushed before a marker is written.
  void Word(int w) {
    Byte(w >> 8);
    Byte(w & 0xff);
  }
  // Appends the low `n` bits of `value`, highest first. Fewer than 8 bits stay pending between
  // calls, so a code of up to 16 bits fits the 32-bit accumulator; bytes already written simply
  // shift out at the top.
  void Bits(uint32_t value, int n) {
    acc_ = (acc_ << n) | (value & ((1u << n) - 1));
    fill_ += n;
    while (fill_ >= 8) {
      int b = static_cast<int>((acc_ >> (fill_ - 8)) & 0xff);
      Byte(b);
      if (b == 0xff) Byte(0);  // a 0xFF in the data is followed by a zero, or it reads as a marker
      fill_ -= 8;
    }
  }
  // The last byte is padded with ones, as the standard asks.
  void Flush() {
    // At most seven bits are missing here, so seven ones are enough; on a byte boundary nothing is
    // added.
    if (fill_ > 0) Bits(0x7f, 8 - fill_);
  }

 private:
  std::vector<uint8_t>& out_;
  uint32_t acc_ = 0;
  int fill_ = 0;
};

void WriteHuffTable(Writer& w, int id, const HuffSpec& s) {
  w.Word(0xffc4);
  // The length counts its own two bytes but not the marker: 2 + 1 + 16 + 12 = 31 for DcLuma.
  w.Word(2 + 1 + 16 + static_cast<int>(s.values.size()));
  w.Byte(id);
  for (uint8_t b : s.bits) w.Byte(b);
  for (uint8_t v : s.values) w.Byte(v);
}

// cos((2x + 1) u pi / 16), scaled by C(u) / 2 so that one table serves both
// passes of the transform.
const std::array<float, 64>& DctBasis() {
  static const std::array<float, 64> basis = [] {
    std::array<float, 64> b{};
    const double pi = 3.14159265358979323846;
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x)
        b[u * 8 + x] = static_cast<float>((u == 0 ? std::sqrt(0.5) : 1.0) / 2.0 * std::cos((2 * x + 1) * u * pi / 16));
    return b;
  }();
  return basis;
}

// The number of bits in the magnitude of `v`: 0 for 0, 3 for both 5 and -5.
int Category(int v) {
  v = v < 0 ? -v : v;
  int n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

// Writes the `n` bits that follow a size symbol. A negative value goes out as the low bits of v -
// 1, so its first bit is 0: with n = 3, 5 is 101 and -5 is 010. Zero has size 0 and needs no bits.
void PutValue(Writer& w, int v, int n) {
  if (n) w.Bits(static_cast<uint32_t>(v < 0 ? v - 1 : v), n);
}

// One 8 x 8 block of samples (0 .. 255): transformed, quantised and written;
// `dc` carries the previous block's DC of the same component.
void Block(Writer& w, const float* samples, const std::array<uint8_t, 64>& q, const HuffCodes& dcCodes,
           const HuffCodes& acCodes, int& dc) {
  // The transform runs along the rows and then down the columns, which takes 1024 multiplications
  // instead of 4096 for the direct sum.
  const auto& b = DctBasis();
  float rows[64];
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      float s = 0;
      // Taking off 128 centres the samples on zero. A flat block of 200 ends with a DC of 8 * 72 =
      // 576 and zeros elsewhere; divided by a table entry of 8, that is stored as 72.
      for (int x = 0; x < 8; ++x) s += (samples[y * 8 + x] - 128.0f) * b[u * 8 + x];
      rows[y * 8 + u] = s;
    }
  int coef[64];
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      float s = 0;
      for (int y = 0; y < 8; ++y) s += rows[y * 8 + u] * b[v * 8 + y];
      coef[v * 8 + u] = static_cast<int>(std::lround(s / q[v * 8 + u]));
    }
  // Only the change from the previous block's DC is written, so `dc` must hold the quantised
  // value, the one a decoder rebuilds.
  int diff = coef[0] - dc;
  dc = coef[0];
  int n = Category(diff);
  w.Bits(dcCodes.code[n], dcCodes.length[n]);
  PutValue(w, diff, n);
  int run = 0;
  for (int k = 1; k < 64; ++k) {
    int c = coef[kZigzag[k]];
    if (c == 0) {
      ++run;
      continue;
    }
    // A symbol has four bits for the run, so each 16 zeros beyond that take a 0xf0 of their own.
    // With 20 zeros before a 3, one 0xf0 goes out, the run drops to 4 and the symbol is 0x42.
    while (run > 15) {
      w.Bits(acCodes.code[0xf0], acCodes.length[0xf0]);
      run -= 16;
    }
    int m = Category(c);
    int sym = (run << 4) | m;
    w.Bits(acCodes.code[sym], acCodes.length[sym]);
    PutValue(w, c, m);
    run = 0;
  }
  // Symbol 0 says the rest of the block is zero. It is left out when the last coefficient was
  // written, as the block is then already full.
  if (run) w.Bits(acCodes.code[0], acCodes.length[0]);
}

}  // namespace

std::vector<uint8_t> EncodeBaselineJpeg(const Pixels& px, int quality, std::string* error) {
  // The frame header stores each side in 16 bits, hence the limit of 65535. A failure returns an
  // empty vector, and `error` may be null.
  if (px.w <= 0 || px.h <= 0 || px.w > 65535 || px.h > 65535 ||
      px.rgb.size() != static_cast<size_t>(px.w) * px.h * 3) {
    if (error) *error = "no pixels to encode";
    return {};
  }
  std::array<uint8_t, 64> qy = Scaled(kLumaQ, quality), qc = Scaled(kChromaQ, quality);
  // These tables don't depend on quality, so their codes are built once and kept for later calls.
  static const HuffCodes dcY = Codes(DcLuma()), acY = Codes(AcLuma()), dcC = Codes(DcChroma()),
                         acC = Codes(AcChroma());
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(px.w) * px.h / 4 + 1024);
  Writer w(out);
  w.Word(0xffd8);
  // JFIF 1.01, no density, no thumbnail: says the colours are YCbCr.
  w.Word(0xffe0);
  w.Word(16);
  for (int c : {int{'J'}, int{'F'}, int{'I'}, int{'F'}, 0}) w.Byte(c);
  w.Word(0x0101);
  w.Byte(0);
  w.Word(1);
  w.Word(1);
  w.Word(0);
  for (int t = 0; t < 2; ++t) {
    const auto& q = t == 0 ? qy : qc;
    w.Word(0xffdb);
    w.Word(67);
    w.Byte(t);
    // The file wants zigzag order, while qy and qc stay in natural order for Block.
    for (int k = 0; k < 64; ++k) w.Byte(q[kZigzag[k]]);
  }
  w.Word(0xffc0);
  w.Word(17);
  w.Byte(8);
  // Height comes before width in this header.
  w.Word(px.h);
  w.Word(px.w);
  w.Byte(3);
  for (int c = 1; c <= 3; ++c) {
    w.Byte(c);
    // Luma is sampled 2 x 2 and chroma 1 x 1, which is why each macroblock below holds four luma
    // blocks and one of each chroma. The next byte picks the quantisation table, 0 for luma and 1
    // for chroma.
    w.Byte(c == 1 ? 0x22 : 0x11);
    w.Byte(c == 1 ? 0 : 1);
  }
  // The high half of the id is 0 for DC and 1 for AC, the low half is the table number that the
  // scan header below refers to.
  WriteHuffTable(w, 0x00, DcLuma());
  WriteHuffTable(w, 0x10, AcLuma());
  WriteHuffTable(w, 0x01, DcChroma());
  WriteHuffTable(w, 0x11, AcChroma());
  w.Word(0xffda);
  w.Word(12);
  w.Byte(3);
  for (int c = 1; c <= 3; ++c) {
    w.Byte(c);
    w.Byte(c == 1 ? 0x00 : 0x11);
  }
  // These three bytes say that one scan carries all coefficients, 0 to 63, at full precision, as
  // baseline requires.
  w.Byte(0);
  w.Byte(63);
  w.Byte(0);

  // One macroblock is 16 x 16 pixels: four luma blocks and one 2 x 2
  // averaged block of each chroma; edges repeat the last row and column.
  int dcLuma = 0, dcCb = 0, dcCr = 0;
  float y[256], cb[256], cr[256], block[64];
  for (int my = 0; my < px.h; my += 16)
    for (int mx = 0; mx < px.w; mx += 16) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          // In an image 20 wide, the second macroblock reads columns 16 to 19 and then column 19
          // twelve more times.
          const uint8_t* p = px.At(std::min(mx + i, px.w - 1), std::min(my + j, px.h - 1));
          float r = p[0], g = p[1], bl = p[2];
          y[j * 16 + i] = 0.299f * r + 0.587f * g + 0.114f * bl;
          cb[j * 16 + i] = -0.168736f * r - 0.331264f * g + 0.5f * bl + 128.0f;
          cr[j * 16 + i] = 0.5f * r - 0.418688f * g - 0.081312f * bl + 128.0f;
        }
      // Left to right, then top to bottom: decoders expect this order, and the DC differences run
      // through it.
      for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx) {
          for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) block[j * 8 + i] = y[(by * 8 + j) * 16 + bx * 8 + i];
          Block(w, block, qy, dcY, acY, dcLuma);
        }
      for (int c = 0; c < 2; ++c) {
        const float* src = c == 0 ? cb : cr;
        for (int j = 0; j < 8; ++j)
          for (int i = 0; i < 8; ++i) {
            // Rows of `src` are 16 long, so offsets 0, 1, 16 and 17 are the four neighbours to
            // average.
            const float* s = &src[(j * 2) * 16 + i * 2];
            block[j * 8 + i] = (s[0] + s[1] + s[16] + s[17]) * 0.25f;
          }
        // Each component keeps its own previous DC; sharing one would shift the colours of later
        // blocks.
        Block(w, block, qc, dcC, acC, c == 0 ? dcCb : dcCr);
      }
    }
  // Must come before the end marker, or the last bits would be lost.
  w.Flush();
  w.Word(0xffd9);
  return out;
}

}  // namespace ff::pack
