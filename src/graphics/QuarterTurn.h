#pragma once

#include "graphics/Color32.h"

namespace graphics {

// Copies a width x height pixel buffer turned by quarterTurns x 90 degrees clockwise into dest,
// which holds as many pixels (for odd turns dest is height pixels wide). Works on plain buffers
// so a caller can reuse one for many pictures; TBitmap32's quarter turns use it too.
void CopyRotated(const TColor32* source, int width, int height, int quarterTurns, TColor32* dest);

} // namespace graphics
