/*
 * Keeps one resampled copy of each piece's image and shadow for the current zoom. Prepare must run
 * first because it sizes entries_, which Sprite and Shadow index. Clearing the entries resets both
 * rotations to -1, so every piece is rebuilt on its next draw. Sprite decodes the piece's
 * run-length image and Shadow takes ready pixels; both pass through ScaleInto, which reuses
 * source_ as scratch.
 */
#include "gui/ScaledSprites.h"

#include "engine/RLE.h"
#include "graphics/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gui {

using graphics::TBitmap32;
using graphics::TColor32;

void TScaledSprites::Prepare(double zoom, int pieceCount)
{
    if (zoom == zoom_ && entries_.size() == static_cast<size_t>(pieceCount))
        return;
    zoom_ = zoom;
    entries_.clear();
    entries_.resize(static_cast<size_t>(pieceCount));
}

int TScaledSprites::Scaled(int length) const
{
    // lround rounds halves away from zero, and max keeps every length at least one pixel: 101 at
    // zoom 0.5 gives 51, while 10 at zoom 0.04 gives 0, raised to 1.
    return std::max(1, static_cast<int>(std::lround(length * zoom_)));
}

void TScaledSprites::ScaleInto(TBitmap32& target, const TColor32* pixels, int width, int height)
{
    source_.SetSize(width, height);
    // Copies a full width x height block, so pixels must hold that many.
    std::memcpy(source_.Bits(), pixels, source_.ByteCount());
    source_.SetDrawMode(graphics::TDrawMode::Opaque);
    // Shrinking averages (a triangle filter), enlarging interpolates.
    source_.SetResampler(graphics::TResamplerKind::Linear);
    target.SetSize(Scaled(width), Scaled(height));
    target.Clear(0);
    graphics::StretchTransfer(target, target.BoundsRect(), source_, source_.BoundsRect());
    target.SetDrawMode(graphics::TDrawMode::Blend);
}

TBitmap32* TScaledSprites::Sprite(size_t index, const engine::TPiece& p)
{
    TEntry& entry = entries_[index];
    if (entry.spriteRotation == p.Rotation)
        return &entry.sprite;
    const std::vector<uint8_t>& image = p.Images[p.Rotation];
    // spriteRotation stays as it was, so a later call tries again.
    if (image.empty())
        return nullptr;
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    std::vector<TColor32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    engine::DecodeRuns(image.data(), image.size(), reinterpret_cast<uint8_t*>(pixels.data()),
                       pixels.size() * sizeof(TColor32));
    ScaleInto(entry.sprite, pixels.data(), w, h);
    entry.spriteRotation = p.Rotation;
    return &entry.sprite;
}

TBitmap32* TScaledSprites::Shadow(size_t index, const engine::TPiece& p, const std::vector<TColor32>& shadow)
{
    TEntry& entry = entries_[index];
    if (entry.shadowRotation == p.Rotation)
        return &entry.shadow;
    const int w = p.RotatedWidth(p.Rotation), h = p.RotatedHeight(p.Rotation);
    if (shadow.size() != static_cast<size_t>(w) * static_cast<size_t>(h) || shadow.empty())
        return nullptr;
    ScaleInto(entry.shadow, shadow.data(), w, h);
    entry.shadowRotation = p.Rotation;
    return &entry.shadow;
}

} // namespace gui
