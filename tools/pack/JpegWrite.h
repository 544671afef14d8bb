// JPEG encoding of the pack's photos with fixed settings: the same pixels
// always give the same bytes (integer DCT, optimised Huffman tables, no
// comment or time), whatever machine or thread writes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack/Image.h"

namespace ff::pack {

// Measured on photo-like portraits at 336 x 264 (docs/pack.md): quality 82
// with 4:2:0 colour keeps skin, hair and edges clean at about a fifth of the
// PNG's bytes; higher qualities grow fast for no difference at board size.
inline constexpr int kJpegQuality = 82;

// Empty on failure, with `error` set.
std::vector<uint8_t> EncodeJpeg(const Pixels& px, int quality = kJpegQuality, std::string* error = nullptr);

}  // namespace ff::pack
