/*
 * Builds test boards: a grid of pieces sized from a 40 x 30 cell, with knob extents on each side
 * that has a neighbour, placed at home, unrotated, and optionally all joined.
 */
#pragma once

#include "engine/BoardModel.h"

#include <utility>

namespace boardtest {

constexpr int kCellW = 40, kCellH = 30, kKnob = 10;

// A columns x rows board of pieces at their home positions, rotation 0, on a 400 x 300 table.
inline engine::TBoardModel MakeModel(int columns, int rows, bool joined = false)
{
    engine::TPieces pieces(rows, columns);
    const int half = kKnob / 2;
    for (engine::TPiece& p : pieces) {
        p.LeftEdge = p.Col > 0 ? 1 : 0;
        p.RightEdge = p.Col + 1 < columns ? 1 : 0;
        p.TopEdge = p.Row > 0 ? 1 : 0;
        p.BottomEdge = p.Row + 1 < rows ? 1 : 0;
        p.LeftExtent = p.LeftEdge ? kKnob : 0;
        p.RightExtent = p.RightEdge ? kKnob : 0;
        p.TopExtent = p.TopEdge ? kKnob : 0;
        p.BottomExtent = p.BottomEdge ? kKnob : 0;
        // Half a knob is added for each inner side: piece (0, 0) of a 2 x 1 board is 40 + 5 = 45
        // wide, and a middle column is 50.
        p.Width = kCellW + (p.LeftEdge ? half : 0) + (p.RightEdge ? half : 0);
        p.Height = kCellH + (p.TopEdge ? half : 0) + (p.BottomEdge ? half : 0);
        // The piece is pulled back by half a knob so the cells tile: column 1 starts at 40 - 5 =
        // 35.
        p.HomeX = p.X = p.Col * kCellW - (p.LeftEdge ? half : 0);
        p.HomeY = p.Y = p.Row * kCellH - (p.TopEdge ? half : 0);
        p.Joined = joined;
    }
    engine::TBoardModel model;
    model.SetPieces(std::move(pieces));
    model.CellWidth = kCellW;
    model.CellHeight = kCellH;
    model.TableWidth = 400;
    model.TableHeight = 300;
    return model;
}

} // namespace boardtest
