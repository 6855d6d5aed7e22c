#pragma once

// Pieces made by code for the board's tests and benchmarks: a grid of coloured cells whose inner
// sides carry a square tab (right and bottom) and the matching socket (left and top), with a
// one-pixel half-transparent fringe, coded for all four rotations the way the game keeps them.

#include "engine/PzJigsawTypes.h"
#include "engine/RLE.h"
#include "graphics/Bitmap32.h"

#include <cstdint>
#include <vector>

namespace boardtest {

struct TGridSpec {
    int Columns = 2;
    int Rows = 2;
    int CellWidth = 40;
    int CellHeight = 30;
    // Knob extent across the edge (the image reaches half of it beyond the cell); 0 makes plain
    // rectangles with straight sides.
    int Knob = 0;
    // Only image 0 when false (a game without rotation).
    bool AllRotations = true;
};

inline std::vector<uint8_t> EncodeImage(const graphics::TBitmap32& image)
{
    const size_t bytes = image.ByteCount();
    std::vector<uint8_t> out(engine::MaxEncodedSize(bytes) + 32);
    out.resize(engine::EncodeRuns(reinterpret_cast<const uint8_t*>(image.Bits()), bytes, out.data()));
    return out;
}

// The colour of the cell (column, row): opaque and different for every cell of a small grid.
inline graphics::TColor32 CellColor(int column, int row)
{
    return 0xFF000000u | (uint32_t((40 + column * 53) & 0xFF) << 16) | (uint32_t((40 + row * 71) & 0xFF) << 8) | 0x60u;
}

// The rotation-0 image of a piece already sized and given its edges.
inline graphics::TBitmap32 PieceImage(const engine::TPiece& p, const TGridSpec& g)
{
    graphics::TBitmap32 image(p.Width, p.Height);
    image.Clear(0);
    const int half = g.Knob / 2;
    const int lx = p.LeftEdge ? half : 0, ty = p.TopEdge ? half : 0;
    const graphics::TColor32 color = CellColor(p.Col, p.Row);
    const graphics::TColor32 fringe = (color & 0x00FFFFFFu) | 0xA0000000u;
    image.FillRect(graphics::TRect::FromSize(lx, ty, g.CellWidth, g.CellHeight), fringe);
    image.FillRect(graphics::TRect::FromSize(lx + 1, ty + 1, g.CellWidth - 2, g.CellHeight - 2), color);
    // Tabs out of the right and bottom sides, sockets in the left and top ones.
    const int tabY = ty + g.CellHeight / 3, tabH = g.CellHeight / 3;
    const int tabX = lx + g.CellWidth / 3, tabW = g.CellWidth / 3;
    if (p.RightEdge)
        image.FillRect(graphics::TRect::FromSize(lx + g.CellWidth, tabY, half, tabH), color);
    if (p.BottomEdge)
        image.FillRect(graphics::TRect::FromSize(tabX, ty + g.CellHeight, tabW, half), color);
    if (p.LeftEdge)
        image.FillRect(graphics::TRect::FromSize(lx, tabY, half, tabH), 0);
    if (p.TopEdge)
        image.FillRect(graphics::TRect::FromSize(tabX, ty, tabW, half), 0);
    return image;
}

// The grid with every piece at its home position, rotation 0, not joined.
inline engine::TPieces MakePieces(const TGridSpec& g)
{
    engine::TPieces pieces(g.Rows, g.Columns);
    const int half = g.Knob / 2;
    const uint8_t code = g.Knob > 0 ? 1 : 0;
    for (engine::TPiece& p : pieces) {
        p.LeftEdge = p.Col > 0 ? code : 0;
        p.RightEdge = p.Col + 1 < g.Columns ? code : 0;
        p.TopEdge = p.Row > 0 ? code : 0;
        p.BottomEdge = p.Row + 1 < g.Rows ? code : 0;
        p.LeftExtent = p.LeftEdge ? uint8_t(g.Knob) : 0;
        p.RightExtent = p.RightEdge ? uint8_t(g.Knob) : 0;
        p.TopExtent = p.TopEdge ? uint8_t(g.Knob) : 0;
        p.BottomExtent = p.BottomEdge ? uint8_t(g.Knob) : 0;
        p.Width = g.CellWidth + (p.LeftEdge ? half : 0) + (p.RightEdge ? half : 0);
        p.Height = g.CellHeight + (p.TopEdge ? half : 0) + (p.BottomEdge ? half : 0);
        p.HomeX = p.Col * g.CellWidth - (p.LeftEdge ? half : 0);
        p.HomeY = p.Row * g.CellHeight - (p.TopEdge ? half : 0);
        p.X = p.StartX = p.HomeX;
        p.Y = p.StartY = p.HomeY;
        p.PixelCount = p.Width * p.Height;
        const graphics::TBitmap32 image = PieceImage(p, g);
        for (int k = 0; k < (g.AllRotations ? 4 : 1); ++k) {
            graphics::TBitmap32 turned;
            image.RotateQuarterTurnsTo(turned, k);
            p.Images[static_cast<size_t>(k)] = EncodeImage(turned);
        }
    }
    return pieces;
}

} // namespace boardtest
