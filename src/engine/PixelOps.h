#pragma once

#include "graphics/Bitmap32.h"

namespace engine {

// Resamples the whole of source into target at target's size: bilinear (the four nearest
// pixels, edges repeated), as the cut of a picture asks for. Shrinking to less than half
// needs every source pixel to count, so it goes through the bitmap library's linear filter.
void StretchBilinear(const graphics::TBitmap32& source, graphics::TBitmap32& target);

} // namespace engine
