// Photos in and out of memory: decoded from JPEG or PNG files. The pixels,
// limits and checks are platform/formats/Pixels.h; the decoders themselves
// (DecodePhoto, DecodePhotoBytes) are libjpeg and libpng, in the native
// builds only; the browser decodes with its own and hands the builder the
// pixels.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/formats/Pixels.h"

namespace ff::pack {

// Reads a JPEG or PNG by its content, not its extension. JPEG orientation
// tags are applied; a transparent PNG is laid on white. A JPEG may be decoded
// reduced by 2, 4 or 8 when the centre crop to the quarter's aspect stays at
// least minW x minH, which is what a big camera photo needs to be quick.
// With `keepSide`, the reduction also leaves the whole photo at least that
// many pixels on its long side (Reduction), for a photo kept beside its
// picture.
Decoded DecodePhoto(const std::string& path, int minW, int minH, int keepSide = 0);

// The same, from bytes already read.
Decoded DecodePhotoBytes(const std::vector<uint8_t>& bytes, int minW, int minH, int keepSide = 0);

// Reads a regular file of at most `limit` bytes into `out`; why not, else
// empty. A FIFO, a device or a link to one (/dev/zero) is refused unread.
std::string ReadSmallFile(const std::filesystem::path& path, uintmax_t limit, std::string& out);

}  // namespace ff::pack
