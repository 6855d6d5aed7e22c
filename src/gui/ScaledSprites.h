#pragma once

#include "engine/PzJigsawTypes.h"
#include "graphics/Bitmap32.h"

#include <vector>

namespace gui {

// Piece images and shadows resampled to the board's zoom, made when a piece is first drawn at
// that zoom and kept until the zoom changes: a zoomed frame blends ready pixels as a 100%
// frame does, instead of resampling every piece again.
class TScaledSprites {
public:
    // Forgets every copy when the zoom or the piece count changed.
    void Prepare(double zoom, int pieceCount);
    // The scaled image of p's current rotation (index: p's row-major index), or none when p
    // has no image for it. shadow: the unscaled shadow pixels of that rotation.
    graphics::TBitmap32* Sprite(size_t index, const engine::TPiece& p);
    graphics::TBitmap32* Shadow(size_t index, const engine::TPiece& p, const std::vector<graphics::TColor32>& shadow);
    // The scaled size of a length of table pixels.
    int Scaled(int length) const;

private:
    struct TEntry {
        int spriteRotation = -1;
        int shadowRotation = -1;
        graphics::TBitmap32 sprite;
        graphics::TBitmap32 shadow;
    };
    // Resamples width x height pixels into target at the zoom.
    void ScaleInto(graphics::TBitmap32& target, const graphics::TColor32* pixels, int width, int height);

    double zoom_ = 0;
    std::vector<TEntry> entries_;
    graphics::TBitmap32 source_; // unscaled pixels, the resampler's input
};

} // namespace gui
