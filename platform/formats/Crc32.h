// CRC-32 as zip files and PNG chunks use it (reflected, polynomial
// 0xEDB88320): the pack archive's entries and the study file's check line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ff {

// Continues `crc` (0 to start) over `n` bytes.
uint32_t Crc32(const void* data, size_t n, uint32_t crc = 0);
inline uint32_t Crc32(std::string_view s, uint32_t crc = 0) { return Crc32(s.data(), s.size(), crc); }

}  // namespace ff
