#pragma once

#include "engine/PzJigsawCreator.h"
#include "graphics/Bitmap32.h"

#include <cstdint>

namespace app {

enum TGhostStyle : uint8_t { gsSolidColor = 1, gsGreyPicture = 2, gsFullPicture = 3 };

// The finished puzzle as the ghost shows it, piece outlines included: every piece of the cut
// rendered at its home position from the cut picture filled with a colour (1), turned grey
// (2) or as it is (3). color is a platform colour.
graphics::TBitmap32 MakeGhostPicture(const engine::TPzJigsawPieceCollection& collection, TGhostStyle style,
                                     uint32_t color);

} // namespace app
