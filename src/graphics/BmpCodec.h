#pragma once

#include "graphics/Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

class EBMPError : public EGraphicsError {
public:
    using EGraphicsError::EGraphicsError;
};

// Reads a Windows bitmap file: 1, 4, 8, 24 or 32 bits per pixel, uncompressed or with bit
// fields, rows bottom-up or top-down. A 32-bit picture keeps its alpha channel unless every
// alpha byte is 0, which means the file has none. Damaged data raises EBMPError.
TBitmap32 DecodeBMP(std::span<const uint8_t> data);

// Reads a device-independent bitmap without file header, as icons hold them: the header
// states twice the picture's height, and a 1-bit mask follows the colours; the mask makes
// pixels transparent unless a 32-bit picture has alpha of its own.
TBitmap32 DecodeIconDIB(std::span<const uint8_t> data);

// Writes a bitmap file with a 14-byte file header and a 40-byte info header, rows
// bottom-up; 24 bits (colour only, rows padded to 4 bytes) or 32 bits (with alpha).
std::vector<uint8_t> EncodeBMP(const TBitmap32& bitmap, int bitsPerPixel = 24);

} // namespace graphics
