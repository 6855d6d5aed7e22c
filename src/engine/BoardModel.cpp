/*
 * Keeps the puzzle's piece grid together with its stacking order, hit index, player sets and
 * visited marks, and applies the table rules to them. SetPieces installs a grid and rebuilds every
 * derived structure, so it must run before anything else uses the grid. Groups are found on demand
 * by Walk through IsConnected, which compares each piece's position with PlaceNextTo, built from
 * PieceOffset and CanonicalRect. Settle, KeepGroupInside and BringInside move pieces only through
 * MoveTo or ShiftGroup, so that Moved keeps the position index current.
 */
#include "engine/BoardModel.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

using graphics::TPoint;
using graphics::TRect;

void TBoardModel::SetPieces(TPieces pieces)
{
    pieces_ = std::move(pieces);
    // The sets hold row-major indices into the old grid, so they are emptied before the new grid
    // is used.
    held_.Clear();
    selected_.Clear();
    moving_.Clear();
    // One visited mark per piece; with stamp_ at 0 the first NextStamp returns 1, which no zeroed
    // mark equals.
    visited_.assign(static_cast<size_t>(pieces_.Count()), 0);
    stamp_ = 0;
    PiecesChanged();
    BuildStackingOrder();
}

void TBoardModel::MoveTo(TPiece& p, int x, int y)
{
    p.X = x;
    p.Y = y;
    // Every move made by the model ends here, so the position index is told of each one.
    Moved(p);
}

void TBoardModel::ShiftGroup(const std::vector<TPiece*>& group, int dx, int dy)
{
    // A zero shift returns early and tells the index nothing.
    if (dx == 0 && dy == 0)
        return;
    for (TPiece* q : group)
        MoveTo(*q, q->X + dx, q->Y + dy);
}

void TBoardModel::Clear()
{
    SetPieces(TPieces());
}

void TBoardModel::BuildStackingOrder()
{
    zpos_.clear();
    zpos_.reserve(static_cast<size_t>(pieces_.Count()));
    // The order runs column by column, while rank_ is indexed row-major. With 3 columns and 2
    // rows, zpos_ is (0,0),(0,1),(1,0),(1,1),(2,0),(2,1), so the piece at column 1, row 0
    // (row-major index 1) gets rank 2.
    for (int c = 0; c < Columns(); ++c)
        for (int r = 0; r < Rows(); ++r)
            zpos_.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(r)});
    rank_.assign(zpos_.size(), 0);
    for (size_t z = 0; z < zpos_.size(); ++z)
        rank_[static_cast<size_t>(zpos_[z].Row) * static_cast<size_t>(Columns()) + zpos_[z].Col] =
            static_cast<uint32_t>(z);
}

void TBoardModel::BringToFront(const TPiece& p)
{
    const TZPosEntry entry{static_cast<uint16_t>(p.Col), static_cast<uint16_t>(p.Row)};
    const auto at = std::find(zpos_.begin(), zpos_.end(), entry);
    if (at == zpos_.end())
        return;
    // Moves the entry to index 0 and shifts the entries above it down by one. Entries after `at`
    // keep their index, so only ranks up to `at` are rewritten.
    std::rotate(zpos_.begin(), at, at + 1);
    for (auto z = zpos_.begin(); z <= at; ++z)
        rank_[static_cast<size_t>(z->Row) * static_cast<size_t>(Columns()) + z->Col] =
            static_cast<uint32_t>(z - zpos_.begin());
}

bool TBoardModel::Adjacent(const TPiece& a, const TPiece& b) const
{
    // A Manhattan distance of exactly 1, so diagonal pieces and the piece itself are not adjacent.
    return std::abs(a.Col - b.Col) + std::abs(a.Row - b.Row) == 1;
}

TRect TBoardModel::CanonicalRect(int col, int row) const
{
    const TPiece& p = At(col, row);
    // A nonzero edge moves the rectangle back by half its extent. With col 2, CellWidth 50 and
    // LeftExtent 20, left is 100 - 10 = 90.
    const int left = col * CellWidth - (p.LeftEdge != 0 ? p.LeftExtent / 2 : 0);
    const int top = row * CellHeight - (p.TopEdge != 0 ? p.TopExtent / 2 : 0);
    return {left, top, left + p.Width, top + p.Height};
}

TPoint TBoardModel::PieceOffset(int col, int row, int rotation) const
{
    const TRect r = CanonicalRect(col, row);
    // Only the low two bits count, so rotation 5 acts as 1. Turns 1 and 3 swap the axes, and a
    // coordinate measured from the far side uses the last row's or the last column's rectangle as
    // that side.
    switch (rotation & 3) {
    case 1: return {CanonicalRect(col, Rows() - 1).Bottom - r.Bottom, r.Left};
    case 2: return {CanonicalRect(Columns() - 1, row).Right - r.Right, CanonicalRect(col, Rows() - 1).Bottom - r.Bottom};
    case 3: return {r.Top, CanonicalRect(Columns() - 1, row).Right - r.Right};
    default: return {r.Left, r.Top};
    }
}

TPoint TBoardModel::PlaceNextTo(const TPiece& p, const TPiece& n) const
{
    const TPoint op = PieceOffset(p.Col, p.Row, p.Rotation);
    const TPoint on = PieceOffset(n.Col, n.Row, n.Rotation);
    // Keeps n where it is and applies the offset difference of the two turned pictures: with op.X
    // 120, on.X 60 and n.X 300, p belongs at X 360.
    return {n.X + op.X - on.X, n.Y + op.Y - on.Y};
}

bool TBoardModel::IsConnected(const TPiece& a, const TPiece& b) const
{
    // Pieces turned differently are never connected, even when they touch.
    if (!Adjacent(a, b) || !a.Joined || !b.Joined || a.Rotation != b.Rotation)
        return false;
    const TPoint place = PlaceNextTo(a, b);
    return std::abs(a.X - place.X) <= Magnet && std::abs(a.Y - place.Y) <= Magnet;
}

uint32_t TBoardModel::NextStamp()
{
    if (++stamp_ == 0) {
        // When the stamp wraps to 0, every mark is cleared and counting restarts at 1, so a mark
        // left from an older walk cannot equal a new stamp.
        std::fill(visited_.begin(), visited_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

std::vector<TPiece*> TBoardModel::GroupOf(TPiece& p)
{
    std::vector<TPiece*> group;
    ForEachInGroup(p, [&](TPiece& q) { group.push_back(&q); });
    return group;
}

std::optional<TPoint> TBoardModel::FindSnap(TPiece& p)
{
    // The neighbours in grid order: up, left, right, down.
    TPiece* candidates[4] = {p.Row > 0 ? &At(p.Col, p.Row - 1) : nullptr, p.Col > 0 ? &At(p.Col - 1, p.Row) : nullptr,
                             p.Col + 1 < Columns() ? &At(p.Col + 1, p.Row) : nullptr,
                             p.Row + 1 < Rows() ? &At(p.Col, p.Row + 1) : nullptr};
    for (TPiece* n : candidates) {
        if (!n || n->Rotation != p.Rotation || IsMoving(*n) || IsHeld(*n))
            continue;
        // Only the returned place is computed here; Settle does the move.
        const TPoint at = PlaceNextTo(p, *n);
        if (std::abs(p.X - at.X) <= Magnet && std::abs(p.Y - at.Y) <= Magnet) {
            // Both pieces are joined even when p already sits exactly on the place.
            n->Joined = p.Joined = true;
            return at;
        }
    }
    return std::nullopt;
}

void TBoardModel::Settle()
{
    // Others may snap to held pieces meanwhile.
    TPieceSet held;
    // With held_ empty for the pass, IsHeld is false everywhere, so FindSnap may use held pieces
    // as targets. The set is put back at the end.
    std::swap(held, held_);
    // Groups already brought inside during this pass (a group's extent does not change until
    // something moves and the pass starts again).
    std::vector<uint8_t> inside(static_cast<size_t>(pieces_.Count()), 0);
    // Every restart aligns one piece exactly with a neighbour; the bound only guards against
    // pieces that keep trading places.
    size_t restarts = 8 * zpos_.size() + 64;
    for (size_t i = 0; i < zpos_.size(); ++i) {
        TPiece& p = AtZ(i);
        if (!p.Joined) {
            // A loose piece may hang off the table by up to half its size. With Width 40, hw is
            // 20, and an X of -30 becomes -20.
            const int hw = p.Width / 2, hh = p.Height / 2;
            int x = p.X, y = p.Y;
            if (x < -hw)
                x = -hw;
            if (x > TableWidth)
                x = TableWidth - hw;
            if (y < -hh)
                y = -hh;
            if (y > TableHeight)
                y = TableHeight - hh;
            if (x != p.X || y != p.Y)
                MoveTo(p, x, y);
            continue;
        }
        // Each group is brought inside once per pass, and all its members are marked, so the later
        // members skip this step.
        if (!inside[IndexOf(p)]) {
            KeepGroupInside(p);
            ForEachInGroup(p, [&](TPiece& q) { inside[IndexOf(q)] = 1; });
        }
        const std::optional<TPoint> place = FindSnap(p);
        if (place && (place->X != p.X || place->Y != p.Y) && restarts > 0) {
            MoveTo(p, place->X, place->Y);
            --restarts;
            std::fill(inside.begin(), inside.end(), 0);
            // The index wraps to 0 at the loop's ++i. Earlier pieces may now snap to the moved
            // one, so the pass restarts and the group marks are cleared.
            i = static_cast<size_t>(-1); // again from the top
        }
    }
    held_ = std::move(held);
}

void TBoardModel::KeepGroupInside(TPiece& p)
{
    // The extent uses unrotated sizes. The group is never empty, since it holds p.
    int minX = 2 * TableWidth, minY = 2 * TableHeight, maxX = -65535, maxY = -65535;
    const std::vector<TPiece*> group = GroupOf(p);
    for (const TPiece* q : group) {
        minX = std::min(minX, q->X);
        minY = std::min(minY, q->Y);
        maxX = std::max(maxX, q->X + q->Width);
        maxY = std::max(maxY, q->Y + q->Height);
    }
    int dx = 0, dy = 0;
    // A group wholly above the table is moved down until its bottom is p.Height inside: maxY -10
    // with Height 40 gives dy 50.
    if (maxY < 0)
        dy += p.Height - maxY;
    if (maxX < 0)
        dx += p.Width - maxX;
    if (minX > TableWidth)
        dx -= (minX - TableWidth) + p.Width;
    if (minY > TableHeight)
        dy -= (minY - TableHeight) + p.Height;
    ShiftGroup(group, dx, dy);
}

bool TBoardModel::BringInside()
{
    bool moved = false;
    std::vector<uint8_t> done(static_cast<size_t>(pieces_.Count()), 0);
    // done holds row-major indices, so every group is measured and shifted once, through whichever
    // member comes first.
    for (TPiece& p : pieces_) {
        if (done[IndexOf(p)])
            continue;
        const std::vector<TPiece*> group = GroupOf(p);
        TRect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const TPiece* q : group) {
            done[IndexOf(*q)] = 1;
            box = box.Union(TRect::FromSize(q->X, q->Y, q->RotatedWidth(q->Rotation), q->RotatedHeight(q->Rotation)));
        }
        const auto shift = [](int low, int high, int size) {
            // A box past the far edge is pulled back by its overhang. If that pushes its low side
            // below 0 (the group is wider than the table), it is aligned to 0 instead. With size
            // 1000: Left 900, Right 1100 gives -100; Left 100, Right 1300 gives -100 as well,
            // putting Left at 0.
            int d = high > size ? size - high : 0;
            return low + d < 0 ? -low : d;
        };
        const int dx = shift(box.Left, box.Right, TableWidth), dy = shift(box.Top, box.Bottom, TableHeight);
        ShiftGroup(group, dx, dy);
        moved = moved || dx != 0 || dy != 0;
    }
    return moved;
}

bool TBoardModel::IsSolved()
{
    // An empty board does not count as solved.
    if (zpos_.empty())
        return false;
    int count = 0;
    ForEachInGroup(AtZ(0), [&](TPiece&) { ++count; });
    return count == pieces_.Count();
}

std::optional<TBoardModel::THint> TBoardModel::ChooseHint(int lastCol, int lastRow,
                                                          const std::function<int(int)>& random)
{
    if (pieces_.Empty())
        return std::nullopt;
    const int columns = Columns(), rows = Rows();
    TPiece* p = nullptr;
    if (lastCol >= 0 && lastCol < columns && lastRow >= 0 && lastRow < rows && !At(lastCol, lastRow).Joined) {
        p = &At(lastCol, lastRow);
    } else {
        // Random draws are capped at 500. After that, the scan below keeps overwriting p, so the
        // last loose piece in grid order wins. If every piece is joined, there is no hint.
        for (int draws = 0; draws < 500 && !p; ++draws) {
            const int c = random(columns);
            const int r = random(rows);
            if (!At(c, r).Joined)
                p = &At(c, r);
        }
        if (!p)
            for (TPiece& q : pieces_)
                if (!q.Joined)
                    p = &q;
        if (!p)
            return std::nullopt;
    }
    TPiece* n = nullptr;
    if (p->Row + 1 < rows)
        n = &At(p->Col, p->Row + 1);
    else if (p->Col + 1 < columns)
        n = &At(p->Col + 1, p->Row);
    else if (p->Col > 0)
        n = &At(p->Col - 1, p->Row);
    else if (p->Row > 0)
        n = &At(p->Col, p->Row - 1);
    // Only a 1x1 grid has no neighbour at all.
    if (!n)
        return std::nullopt;
    return THint{p, n};
}

} // namespace engine
