#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Color32.h"

namespace engine {

// Copies a width x height pixel buffer turned by quarterTurns x 90 degrees clockwise into dest,
// which holds as many pixels (for odd turns dest is height pixels wide). Unlike the bitmap's own
// turn it writes into a buffer the caller reuses, so making a piece's four images allocates
// nothing per image.
void CopyRotated(const graphics::TColor32* source, int width, int height, int quarterTurns,
                 graphics::TColor32* dest);

// Resamples the whole of source into target at target's size: bilinear (the four nearest
// pixels, edges repeated), as the cut of a picture asks for. Shrinking to less than half
// needs every source pixel to count, so it goes through the bitmap library's linear filter.
void StretchBilinear(const graphics::TBitmap32& source, graphics::TBitmap32& target);

} // namespace engine
