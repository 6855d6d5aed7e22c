/*
 * Builds a rows x columns grid of default pieces, stored row-major, each stamped with its own row
 * and column; negative sizes throw before any member changes.
 */
#include "engine/PzJigsawTypes.h"

#include <stdexcept>

namespace engine {

TPieces::TPieces(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        throw std::invalid_argument("negative piece grid size");
    rows_ = rows;
    columns_ = columns;
    pieces_.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            TPiece& piece = At(r, c);
            piece.Row = r;
            piece.Col = c;
        }
}

} // namespace engine
