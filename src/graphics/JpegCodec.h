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

// The most pixels a JPEG may have: 16384 x 8192, more than any camera's photograph.
constexpr int64_t kMaxJpegPixels = int64_t(1) << 27;

// Decodes a JPEG file (baseline or progressive; grey, colour or CMYK) into an opaque bitmap.
// Damaged or cut-off data, or a picture of more than kMaxJpegPixels, raises EJPEGError.
TBitmap32 DecodeJPEG(std::span<const uint8_t> data);
// The same, decoded at the smallest of libjpeg's scales 1, 1/2, 1/4 and 1/8 whose picture is
// still at least minWidth wide or minHeight high, so a huge picture never exists whole in
// memory when a smaller one is all that is needed.
TBitmap32 DecodeJPEG(std::span<const uint8_t> data, int minWidth, int minHeight);
// Encodes the bitmap's colour (alpha is dropped) as a baseline JPEG of quality 1..100.
std::vector<uint8_t> EncodeJPEG(const TBitmap32& bitmap, int quality = 90);

} // namespace graphics
