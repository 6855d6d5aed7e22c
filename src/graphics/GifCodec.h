#pragma once

#include "graphics/Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

class EGIFError : public EGraphicsError {
public:
    using EGraphicsError::EGraphicsError;
};

// One frame as stored: its own picture, placed at (X, Y) of the logical screen.
struct TGifFrame {
    TBitmap32 Bitmap;  // pixels of the transparent index have alpha 0 and keep their colour
    int X = 0;
    int Y = 0;
    int Delay = 0;        // in hundredths of a second
    uint8_t Disposal = 0; // 0 unspecified, 1 keep, 2 restore background, 3 restore previous
    bool HasTransparentColor = false;
    TColor32 TransparentColor = 0; // opaque colour of the transparent index
};

struct TGifPicture {
    int Width = 0; // the logical screen
    int Height = 0;
    TColor32 BackgroundColor = clBlack32;
    std::vector<TGifFrame> Frames;
};

// Decodes every frame of a GIF file. Damaged or cut-off data raises EGIFError; frame sizes
// are checked before their pixels are allocated, and all frames together are held to the
// pixel limit of one bitmap.
TGifPicture DecodeGIF(std::span<const uint8_t> data);

} // namespace graphics
