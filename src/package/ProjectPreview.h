#pragma once

#include "graphics/Bitmap32.h"

namespace package {

class TJigsawProject2;

struct TPreviewSize {
    int width = 0;
    int height = 0;
};

// A picture is shown as is up to 64 x 64; a larger one shrinks by steps of 0.95 until both
// rounded sides are below 64.
TPreviewSize PreviewSize(int width, int height);
// The picture resized to its preview size with linear resampling.
graphics::TBitmap32 MakePreviewThumbnail(const graphics::TBitmap32& picture);
// The preview thumbnail from the first puzzle picture, and its grid for the picture's
// piece-count range (0 x 0 without one); a project without a puzzle picture keeps them.
void UpdatePreview(TJigsawProject2& project);

} // namespace package
