/*
 * Builds the ghost image by making one styled copy of the cut picture, rendering each piece from
 * it and blending each piece onto a cleared canvas of the cut's size at the piece's home position.
 */
#include "app/GhostPicture.h"

#include "graphics/PlatformColor.h"

namespace app {

namespace {

graphics::TBitmap32 StyledCopy(const graphics::TBitmap32& cut, TGhostStyle style, uint32_t color)
{
    graphics::TBitmap32 styled = cut;
    // Style 3 matches neither branch and keeps the copy as it is.
    if (style == gsSolidColor) {
        styled.Clear(graphics::Color32FromPlatform(color));
    } else if (style == gsGreyPicture) {
        graphics::TColor32* pixel = styled.Bits();
        graphics::TColor32* const end = pixel + static_cast<size_t>(styled.Width()) * styled.Height();
        for (; pixel != end; ++pixel) {
            const graphics::TColor32 c = *pixel;
            // Pixels equal to zero stay as they are; others become opaque grey, the mean of the
            // three low bytes, so 0x80306090 gives (0x30+0x60+0x90)/3 = 0x60, written as
            // 0xFF606060.
            if (c == 0)
                continue;
            const uint32_t grey = (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
            *pixel = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        }
    }
    return styled;
}

} // namespace

graphics::TBitmap32 MakeGhostPicture(const engine::TPzJigsawPieceCollection& collection, TGhostStyle style,
                                     uint32_t color)
{
    const graphics::TBitmap32& cut = collection.CutPicture();
    const graphics::TBitmap32 styled = StyledCopy(cut, style, color);
    graphics::TBitmap32 ghost(cut.Width(), cut.Height());
    ghost.Clear();
    graphics::TBitmap32 piece;
    for (const engine::TPzPuzzlePieceItem& item : collection.PieceItems()) {
        collection.RenderPiece(styled, item, piece);
        piece.SetDrawMode(graphics::TDrawMode::Blend);
        ghost.Draw(item.HomeX, item.HomeY, piece);
    }
    return ghost;
}

} // namespace app
