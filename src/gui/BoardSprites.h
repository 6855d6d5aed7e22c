#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Color32.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gui {

// Drawing and probing of run-length coded piece images without decoding them first: the board
// draws hundreds of pieces per frame, and a transparent run costs nothing here while a literal
// run is blended straight from the coded words. The coding is the engine's (a count, then the
// word 0 for a transparent run or the run's non-zero pixels); a record that would read past the
// coded bytes or run past width x height pixels ends the walk.

// Blends the coded image of width x height pixels onto target with its top-left corner at
// (x, y), clipped to `within` (which lies inside target); masterAlpha (0..255) scales every
// pixel's weight. It writes only rows of `within` and records no change in target, so bands of
// rows may be drawn at once; the caller marks what changed.
void DrawRuns(graphics::TBitmap32& target, const graphics::TRect& within, int x, int y,
              std::span<const uint8_t> runs, int width, int height, uint32_t masterAlpha);

// The pixel at index (row x width + column) of a coded image; 0 beyond its end.
graphics::TColor32 RunPixel(std::span<const uint8_t> runs, size_t index);

// Blends width x height plain pixels onto target with their top-left corner at (x, y), clipped.
void DrawPixels(graphics::TBitmap32& target, int x, int y, const graphics::TColor32* pixels, int width, int height);

} // namespace gui
