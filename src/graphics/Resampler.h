#pragma once

#include "graphics/Bitmap32.h"

namespace graphics {

// Draws srcRect of source resampled into dstRect of target with the source's resampler,
// combined through the source's draw mode and master alpha. Nearest picks one pixel; Linear
// (bilinear when enlarging, a triangle filter when shrinking) and Lanczos (three lobes) weigh
// colours by alpha, so transparent pixels lend no colour to their neighbours. Samples beyond
// the edge of srcRect repeat its edge.
void StretchTransfer(TBitmap32& target, const TRect& dstRect, const TBitmap32& source, const TRect& srcRect);

} // namespace graphics
