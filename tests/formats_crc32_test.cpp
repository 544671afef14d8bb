// CRC-32 as zip and PNG read it: known check values, and the table-driven
// code against the polynomial worked bit by bit, at every length, offset
// and split a slice boundary can fall on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/formats/Crc32.h"

namespace ff {
namespace {

uint32_t BitByBit(const unsigned char* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

TEST(Crc32, KnownValues) {
  struct Case {
    std::string text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(32, '\0'), 0x190A55ADu},
      {std::string(32, '\xFF'), 0xFF6CAB0Bu},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc32(c.text), c.crc) << '"' << c.text << '"';
}

TEST(Crc32, AgreesWithTheBitwiseFormAtEveryLengthOffsetAndSplit) {
  std::vector<unsigned char> data(300);
  uint32_t x = 12345;
  for (auto& b : data) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 16);
  for (size_t start = 0; start < 9; ++start)
    for (size_t n = 0; start + n <= data.size(); ++n) {
      const uint32_t want = BitByBit(&data[start], n);
      ASSERT_EQ(Crc32(&data[start], n), want) << "offset " << start << ", length " << n;
      // Continued across a split, as a copy in slices computes it.
      const size_t cut = n / 3;
      ASSERT_EQ(Crc32(&data[start + cut], n - cut, Crc32(&data[start], cut)), want)
          << "offset " << start << ", length " << n << ", split at " << cut;
    }
}

}  // namespace
}  // namespace ff
