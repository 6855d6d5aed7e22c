/*
 * The bucket grid behind TPieceIndex. Reset invalidates everything, so the next look-up measures
 * every piece, builds the grid and lists each piece. After that, Moved only queues pieces. A
 * look-up takes each queued piece out of the buckets recorded for it in cells_ and lists it again
 * under its new rectangle. cells_ must therefore always match the buckets that actually hold a
 * piece.
 */
#include "engine/PieceIndex.h"

namespace engine {

using graphics::TRect;

namespace {

// Buckets of about one piece each way keep a bucket's list short and a piece in at most four.
constexpr int kSmallestCell = 16;
// Beyond this many buckets a huge table gets larger ones instead.
constexpr int64_t kMostBuckets = 1 << 16;

// Rounds toward minus infinity, so points left of or above the table land in negative cells before
// clamping: -1/16 gives -1, not 0.
int FloorDiv(int a, int b)
{
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

} // namespace

void TPieceIndex::Reset(size_t count)
{
    count_ = count;
    cells_.assign(count, TCells{});
    moved_.assign(count, 0);
    movedList_.clear();
    valid_ = false;
}

void TPieceIndex::Moved(size_t i)
{
    // Moves before the first build are ignored because the build reads every piece anyway. The
    // flag keeps a piece from being listed twice.
    if (!valid_ || i >= count_ || moved_[i])
        return;
    moved_[i] = 1;
    movedList_.push_back(static_cast<uint32_t>(i));
}

void TPieceIndex::Build(int largestSide, int tableWidth, int tableHeight)
{
    tableWidth_ = tableWidth;
    tableHeight_ = tableHeight;
    cell_ = std::max(largestSide, kSmallestCell);
    const auto layout = [&] {
        columns_ = std::max(1, (std::max(tableWidth, 1) + cell_ - 1) / cell_);
        rows_ = std::max(1, (std::max(tableHeight, 1) + cell_ - 1) / cell_);
    };
    layout();
    // The cell doubles until the bucket count fits: a 20000x20000 table with 16-pixel cells starts
    // at 1250x1250 buckets, and after 32 and 64 it stops at 128 with 157x157 = 24649.
    while (int64_t(columns_) * rows_ > kMostBuckets) {
        cell_ *= 2;
        layout();
    }
    buckets_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    // The buckets were just emptied, so the old ranges are cleared too; otherwise Remove would
    // search lists that no longer hold the piece.
    cells_.assign(count_, TCells{});
}

int TPieceIndex::Column(int x) const
{
    return std::clamp(FloorDiv(x, cell_), 0, columns_ - 1);
}

int TPieceIndex::Row(int y) const
{
    return std::clamp(FloorDiv(y, cell_), 0, rows_ - 1);
}

TPieceIndex::TCells TPieceIndex::CellsOf(const TRect& r) const
{
    if (r.IsEmpty())
        return {};
    // Right and Bottom are exclusive, so the last covered pixel, one less, picks the last bucket.
    return {Column(r.Left), Row(r.Top), Column(r.Right - 1), Row(r.Bottom - 1)};
}

void TPieceIndex::Insert(uint32_t i, const TRect& r)
{
    const TCells c = CellsOf(r);
    cells_[i] = c;
    for (int row = c.Top; row <= c.Bottom; ++row)
        for (int column = c.Left; column <= c.Right; ++column)
            Bucket(column, row).push_back(i);
}

void TPieceIndex::Remove(uint32_t i)
{
    // Uses the range recorded when the piece was inserted, because its rectangle has changed
    // since. A default range has Right and Bottom at -1, so nothing is searched.
    const TCells c = cells_[i];
    for (int row = c.Top; row <= c.Bottom; ++row)
        for (int column = c.Left; column <= c.Right; ++column) {
            std::vector<uint32_t>& bucket = Bucket(column, row);
            const auto at = std::find(bucket.begin(), bucket.end(), i);
            if (at != bucket.end()) {
                *at = bucket.back();
                bucket.pop_back();
            }
        }
    cells_[i] = {};
}

} // namespace engine
