// PNG encoding with fixed settings: the same pixels always give the same
// bytes (no time, no text, no gamma chunks; one zlib level and filter rule).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "packs/Image.h"

namespace ff::pack {

// Empty on failure, with `error` set.
std::vector<uint8_t> EncodePng(const Pixels& px, std::string* error = nullptr);

}  // namespace ff::pack
