#pragma once

#include "graphics/Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

class EJPEGError : public EGraphicsError {
public:
    using EGraphicsError::EGraphicsError;
};

// Decodes a JPEG file (baseline or progressive; grey, colour or CMYK) into an opaque bitmap.
// Damaged or cut-off data raises EJPEGError.
TBitmap32 DecodeJPEG(std::span<const uint8_t> data);
// Encodes the bitmap's colour (alpha is dropped) as a baseline JPEG of quality 1..100.
std::vector<uint8_t> EncodeJPEG(const TBitmap32& bitmap, int quality = 90);

} // namespace graphics
