#pragma once

#include "engine/PieceIndex.h"
#include "engine/PieceSet.h"
#include "engine/PzJigsawTypes.h"
#include "graphics/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

// The rules of the puzzle table, apart from drawing and input: the grid of pieces and their
// stacking order, groups, snapping, keeping pieces on the table, the solved test and the
// choice of the hint. Groups are not stored: two neighbours belong together when both are
// joined, turned alike and lie where the picture puts them, within Magnet pixels.
class TBoardModel {
public:
    // Takes the grid over and stacks it column by column.
    void SetPieces(TPieces pieces);
    void Clear();

    TPieces& Pieces() { return pieces_; }
    const TPieces& Pieces() const { return pieces_; }
    int Columns() const { return pieces_.Columns(); }
    int Rows() const { return pieces_.Rows(); }
    TPiece& At(int col, int row) { return pieces_.At(row, col); }
    const TPiece& At(int col, int row) const { return pieces_.At(row, col); }
    // The piece of a row-major index, as the sets hold them.
    TPiece& AtIndex(size_t i) { return pieces_.begin()[static_cast<std::ptrdiff_t>(i)]; }
    const TPiece& AtIndex(size_t i) const { return pieces_.begin()[static_cast<std::ptrdiff_t>(i)]; }
    size_t IndexOf(const TPiece& p) const { return static_cast<size_t>(p.Row) * static_cast<size_t>(Columns()) + p.Col; }

    // The cut's cell size and the snapping tolerance.
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    uint8_t Magnet = 6;
    // The table the pieces are kept on, in table pixels from (0, 0).
    int32_t TableWidth = 0;
    int32_t TableHeight = 0;

    // ---- stacking order: index 0 is on top
    const TZPos& ZPos() const { return zpos_; }
    TPiece& AtZ(size_t index) { return At(zpos_[index].Col, zpos_[index].Row); }
    const TPiece& AtZ(size_t index) const { return At(zpos_[index].Col, zpos_[index].Row); }
    // Column by column, so (0, 0) starts on top and the last row of the last column at the bottom.
    void BuildStackingOrder();
    void BringToFront(const TPiece& p);

    // ---- the pieces the player holds (they follow the pointer) and has selected
    TPieceSet& Held() { return held_; }
    const TPieceSet& Held() const { return held_; }
    TPieceSet& Selected() { return selected_; }
    const TPieceSet& Selected() const { return selected_; }
    bool IsHeld(const TPiece& p) const { return held_.Contains(IndexOf(p)); }
    bool IsSelected(const TPiece& p) const { return selected_.Contains(IndexOf(p)); }
    // Pieces moving by themselves (hint, solve): no snapping target while they move.
    TPieceSet& Moving() { return moving_; }
    const TPieceSet& Moving() const { return moving_; }
    bool IsMoving(const TPiece& p) const { return moving_.Contains(IndexOf(p)); }

    // ---- finding pieces by position
    // Every move, turn, showing or hiding of a piece made outside the model's rules is told
    // here, so that look-ups by position stay exact: one piece, or all of them.
    void Moved(const TPiece& p) { index_.Moved(IndexOf(p)); }
    void PiecesChanged() { index_.Reset(static_cast<size_t>(pieces_.Count())); }
    // The stacking-order index of the top-most visible piece whose rectangle holds the table
    // point (x, y) and for which opaque(piece, x - piece.X, y - piece.Y) is true; -1 when none.
    template <class Opaque>
    int TopmostAt(int x, int y, Opaque&& opaque) const;

    // ---- geometry of the picture
    bool Adjacent(const TPiece& a, const TPiece& b) const;
    // The piece's rectangle in the solved picture.
    graphics::TRect CanonicalRect(int col, int row) const;
    // The top-left corner of the piece's rectangle in the picture turned like the piece.
    graphics::TPoint PieceOffset(int col, int row, int rotation) const;
    // Where p lies next to n when both are placed as in the picture.
    graphics::TPoint PlaceNextTo(const TPiece& p, const TPiece& n) const;
    bool IsConnected(const TPiece& a, const TPiece& b) const;

    // ---- groups
    // The one group walk: enters `start`, then, depth first and in the neighbour order up,
    // down, left, right, every neighbour n of an entered joined piece q with follow(q, n);
    // each piece at most once. leave(q) runs when q's neighbours are done.
    template <class Follow, class Enter, class Leave>
    void Walk(TPiece& start, Follow&& follow, Enter&& enter, Leave&& leave);
    // Every piece of p's group (p first), each once.
    template <class F>
    void ForEachInGroup(TPiece& p, F&& f)
    {
        Walk(p, [this](const TPiece& q, const TPiece& n) { return IsConnected(q, n); }, f, [](TPiece&) {});
    }
    std::vector<TPiece*> GroupOf(TPiece& p);

    // ---- rules
    // Joins p to the first neighbour (up, left, right, down) of its rotation, neither held
    // nor moving by itself, whose place for p is within Magnet; that place, or none.
    std::optional<graphics::TPoint> FindSnap(TPiece& p);
    // After every drop, turn step and arrival: loose pieces are kept half on the table,
    // groups brought back when wholly off it, and joined pieces aligned with their neighbours.
    // Held pieces stay held but others may snap to them meanwhile.
    void Settle();
    // A group wholly off the table comes back with one piece size of it inside.
    void KeepGroupInside(TPiece& p);
    // After the table shrank: every group is moved wholly onto the table where it fits, else
    // to the table's top or left edge. True when any group moved.
    bool BringInside();
    // Every piece is in the group of the top piece.
    bool IsSolved();

    // The hint: the piece to move and the neighbour it goes next to. The last picked piece
    // when it is loose, else random draws (random(n) in 0 .. n - 1), else the last loose piece
    // in grid order; the partner is the lower neighbour, else the right, left or upper one.
    struct THint {
        TPiece* Piece = nullptr;
        TPiece* Partner = nullptr;
    };
    std::optional<THint> ChooseHint(int lastCol, int lastRow, const std::function<int(int)>& random);

private:
    // A fresh stamp for the visited marks of one walk.
    uint32_t NextStamp();
    void ShiftGroup(const std::vector<TPiece*>& group, int dx, int dy);
    void MoveTo(TPiece& p, int x, int y);

    TPieces pieces_;
    TZPos zpos_;
    TPieceSet held_;
    TPieceSet selected_;
    TPieceSet moving_;
    std::vector<uint32_t> rank_; // each piece's stacking-order index, by row-major index
    mutable TPieceIndex index_;  // brought up to date by look-ups
    mutable std::vector<uint32_t> hits_;
    std::vector<uint32_t> visited_;
    uint32_t stamp_ = 0;
};

template <class Opaque>
int TBoardModel::TopmostAt(int x, int y, Opaque&& opaque) const
{
    const auto first = pieces_.begin();
    const std::vector<uint32_t>& candidates = index_.Candidates(x, y, TableWidth, TableHeight, [first](size_t i) {
        const TPiece& p = first[static_cast<std::ptrdiff_t>(i)];
        return p.Visible ? graphics::TRect::FromSize(p.X, p.Y, p.RotatedWidth(p.Rotation), p.RotatedHeight(p.Rotation))
                         : graphics::TRect{};
    });
    hits_.clear();
    for (const uint32_t i : candidates) {
        const TPiece& p = first[static_cast<std::ptrdiff_t>(i)];
        const bool turned = (p.Rotation & 1) != 0;
        const int w = turned ? p.Height : p.Width, h = turned ? p.Width : p.Height;
        if (p.Visible && x >= p.X && x < p.X + w && y >= p.Y && y < p.Y + h)
            hits_.push_back(rank_[i]);
    }
    // Top-most first; a transparent pixel lets the point fall through to the pieces below.
    std::sort(hits_.begin(), hits_.end());
    for (const uint32_t z : hits_) {
        const TPiece& p = AtZ(z);
        if (opaque(p, x - p.X, y - p.Y))
            return static_cast<int>(z);
    }
    return -1;
}

template <class Follow, class Enter, class Leave>
void TBoardModel::Walk(TPiece& start, Follow&& follow, Enter&& enter, Leave&& leave)
{
    // Depth first with an explicit stack of (piece, next neighbour to look at), so that pieces
    // are entered and left in the order a recursive walk would take.
    struct Frame {
        TPiece* piece;
        int next;
    };
    const uint32_t stamp = NextStamp();
    std::vector<Frame> stack;
    visited_[IndexOf(start)] = stamp;
    enter(start);
    stack.push_back({&start, 0});
    const int columns = Columns(), rows = Rows();
    while (!stack.empty()) {
        Frame& top = stack.back();
        TPiece& q = *top.piece;
        TPiece* n = nullptr;
        while (!n && q.Joined && top.next < 4) {
            switch (top.next++) {
            case 0: n = q.Row > 0 ? &At(q.Col, q.Row - 1) : nullptr; break;
            case 1: n = q.Row + 1 < rows ? &At(q.Col, q.Row + 1) : nullptr; break;
            case 2: n = q.Col > 0 ? &At(q.Col - 1, q.Row) : nullptr; break;
            default: n = q.Col + 1 < columns ? &At(q.Col + 1, q.Row) : nullptr; break;
            }
            if (n && (visited_[IndexOf(*n)] == stamp || !follow(q, *n)))
                n = nullptr;
        }
        if (!n) {
            leave(q);
            stack.pop_back();
            continue;
        }
        visited_[IndexOf(*n)] = stamp;
        enter(*n);
        stack.push_back({n, 0});
    }
}

} // namespace engine
