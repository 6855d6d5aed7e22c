#pragma once

#include "engine/PieceRecord.h"
#include "graphics/Color32.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// One puzzle piece, from the cut until the game is saved or thrown away: the saved record
// (edges, positions, size, rotations, joined) and what is made again from it. Positions are
// board pixels; the stored (X, Y) is the top-left corner of the current rotation's image. A
// piece owns its compressed images and shadows, so copying a piece copies them (the board keeps
// its own deep copy of the application's grid).
class TPiece : public TJigsawPieceData {
public:
    bool Visible = true;
    // Run-length coded ARGB pixels of each rotation's image; empty for a rotation not made.
    std::array<std::vector<uint8_t>, 4> Images;
    // Shadow pixels of each rotation (PixelCount values); empty until first needed.
    std::array<std::vector<graphics::TColor32>, 4> Shadows;
    // Rotations (bit k for rotation k) whose shadow is blurred from a clean copy of the image
    // when first needed: the start rotation, and every rotation of a piece joined when it was
    // made. The others are blurred in place, which drags them a little to the bottom right.
    uint8_t CleanShadows = 0;
    int32_t PixelCount = 0;
    // Knob extents: the size across the edge of each side's template, 0 for a straight side.
    uint8_t TopExtent = 0;
    uint8_t RightExtent = 0;
    uint8_t BottomExtent = 0;
    uint8_t LeftExtent = 0;
    int32_t Col = 0;
    int32_t Row = 0;

    int32_t ImageSizes(int rotation) const { return static_cast<int32_t>(Images[rotation & 3].size()); }
    // On-screen size of the image of a rotation: turned sides swap width and height.
    int32_t RotatedWidth(int rotation) const { return (rotation & 1) ? Height : Width; }
    int32_t RotatedHeight(int rotation) const { return (rotation & 1) ? Width : Height; }
};

// The [row][column] grid of a puzzle's pieces. Whoever holds a grid owns its pieces.
class TPieces {
public:
    TPieces() = default;
    // Default pieces with Row and Col set.
    TPieces(int rows, int columns);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    bool Empty() const { return pieces_.empty(); }
    int Count() const { return static_cast<int>(pieces_.size()); }

    std::span<TPiece> operator[](int row) { return {pieces_.data() + static_cast<size_t>(row) * columns_, static_cast<size_t>(columns_)}; }
    std::span<const TPiece> operator[](int row) const
    {
        return {pieces_.data() + static_cast<size_t>(row) * columns_, static_cast<size_t>(columns_)};
    }
    TPiece& At(int row, int column) { return pieces_[static_cast<size_t>(row) * columns_ + column]; }
    const TPiece& At(int row, int column) const { return pieces_[static_cast<size_t>(row) * columns_ + column]; }

    // Row-major traversal.
    std::vector<TPiece>::iterator begin() { return pieces_.begin(); }
    std::vector<TPiece>::iterator end() { return pieces_.end(); }
    std::vector<TPiece>::const_iterator begin() const { return pieces_.begin(); }
    std::vector<TPiece>::const_iterator end() const { return pieces_.end(); }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<TPiece> pieces_;
};

// One entry of the board's stacking order.
struct TZPosEntry {
    uint16_t Col = 0;
    uint16_t Row = 0;

    friend bool operator==(const TZPosEntry&, const TZPosEntry&) = default;
};

// The board's stacking order: index 0 is the piece on top (drawn last, hit first).
using TZPos = std::vector<TZPosEntry>;

} // namespace engine
