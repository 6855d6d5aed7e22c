#pragma once

#include "graphics/Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

class EICOError : public EGraphicsError {
public:
    using EGraphicsError::EGraphicsError;
};

// Decodes every picture of an icon (or cursor) file, in the order of its directory; each
// entry is a PNG file or a device-independent bitmap with its mask. Damaged data raises
// EICOError (or the error of the entry's codec).
std::vector<TBitmap32> DecodeICO(std::span<const uint8_t> data);
// The largest picture of an icon file.
TBitmap32 DecodeLargestICO(std::span<const uint8_t> data);

} // namespace graphics
