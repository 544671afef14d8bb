// JPEG encoding of the pack's photos with fixed settings: the same pixels
// always give the same bytes (integer DCT, optimised Huffman tables, no
// comment or time), whatever machine or thread writes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "packs/Image.h"

namespace ff::pack {

// Quality 82 with 4:2:0 colour: on the made-up portraits of tools/packs a
// 336 x 264 picture is 8 KB against 66 KB as PNG, with no difference to see
// on the board; photos with more fine detail come larger.
inline constexpr int kJpegQuality = 82;

// Empty on failure, with `error` set.
std::vector<uint8_t> EncodeJpeg(const Pixels& px, int quality = kJpegQuality, std::string* error = nullptr);

}  // namespace ff::pack
