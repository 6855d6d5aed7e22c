#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Color32.h"

#include <cstdint>

namespace engine {

// The soft shadow under a held piece: every pixel grey (grey, grey, grey) with the alpha of the
// source blurred by a 5 x 5 box (pixels outside count 0): the sum of the 25 alphas div 25,
// computed by an exact multiplication rather than a lookup table. The copy form leaves the
// source as it is; dest must be another buffer.
void MakeShadow(const graphics::TColor32* source, graphics::TColor32* dest, int width, int height, uint8_t grey);

// The same in place: pixels above and to the left of a pixel have already been blurred when
// it is computed, which drags the shadow a little towards the bottom right.
void MakeShadowInPlace(graphics::TColor32* pixels, int width, int height, uint8_t grey);

// A shadow cast by source, offset pixels down and right, into target (sized source + offset).
// Shape mode follows the opaque pixels of source (pixels of backColour's RGB count as empty);
// box mode (shapeMode 0) casts the whole rectangle.
void DropShadow(const graphics::TBitmap32& source, graphics::TBitmap32& target, uint8_t shapeMode,
                graphics::TColor32 backColour, uint8_t offset);

} // namespace engine
