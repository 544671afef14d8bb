// A JPEG encoder with no library under it, for builds that have no libjpeg
// (the browser's): baseline, 4:2:0 colour, the standard Huffman tables and
// the IJG quality scale, so a picture of a given quality comes out close to
// what libjpeg writes at that quality. Deterministic: the same pixels give
// the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/formats/Pixels.h"

namespace ff::pack {

// Empty on failure, with `error` set.
std::vector<uint8_t> EncodeBaselineJpeg(const Pixels& px, int quality, std::string* error = nullptr);

}  // namespace ff::pack
