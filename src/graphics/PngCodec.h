#pragma once

#include "graphics/Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

class EPNGError : public EGraphicsError {
public:
    using EGraphicsError::EGraphicsError;
};

// Decodes a PNG file; the size in its header is checked before anything is allocated.
TBitmap32 DecodePNG(std::span<const uint8_t> data);
std::vector<uint8_t> EncodePNG(const TBitmap32& bitmap);

// True when data starts with the PNG signature.
bool IsPNG(std::span<const uint8_t> data);

} // namespace graphics
