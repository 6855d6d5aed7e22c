#pragma once

#include "graphics/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// Which pieces may cover a table point: the table cut into square buckets, each listing the
// pieces whose bounding rectangle reaches into it. A moved piece is only marked; its buckets
// are brought up to date at the next look-up, so a drag step costs nothing here. Points and
// pieces beyond the table fall into its edge buckets.
class TPieceIndex {
public:
    // Forgets everything: the next look-up builds the buckets anew for count pieces.
    void Reset(size_t count);
    // Piece i moved, turned, or was shown or hidden.
    void Moved(size_t i);

    // Brings the buckets up to date (bounds(i) gives piece i's rectangle, or an empty one for a
    // piece that cannot be hit) and returns the pieces whose rectangle may hold (x, y).
    template <class Bounds>
    const std::vector<uint32_t>& Candidates(int x, int y, int tableWidth, int tableHeight, Bounds&& bounds);

private:
    struct TCells {
        int Left = 0, Top = 0, Right = -1, Bottom = -1; // bucket columns and rows, inclusive
    };
    // Chooses the bucket size for pieces of the given largest side and lays the table out.
    void Build(int largestSide, int tableWidth, int tableHeight);
    int Column(int x) const;
    int Row(int y) const;
    TCells CellsOf(const graphics::TRect& r) const;
    void Insert(uint32_t i, const graphics::TRect& r);
    void Remove(uint32_t i);
    std::vector<uint32_t>& Bucket(int column, int row)
    {
        return buckets_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }

    std::vector<std::vector<uint32_t>> buckets_;
    std::vector<TCells> cells_; // where each piece is listed
    std::vector<uint8_t> moved_;
    std::vector<uint32_t> movedList_;
    size_t count_ = 0;
    bool valid_ = false;
    int cell_ = 1;
    int columns_ = 0, rows_ = 0;
    int tableWidth_ = 0, tableHeight_ = 0;
};

template <class Bounds>
const std::vector<uint32_t>& TPieceIndex::Candidates(int x, int y, int tableWidth, int tableHeight, Bounds&& bounds)
{
    if (!valid_ || tableWidth != tableWidth_ || tableHeight != tableHeight_) {
        std::vector<graphics::TRect> all(count_);
        int largest = 1;
        for (size_t i = 0; i < count_; ++i) {
            all[i] = bounds(i);
            largest = std::max({largest, all[i].Width(), all[i].Height()});
        }
        Build(largest, tableWidth, tableHeight);
        for (size_t i = 0; i < count_; ++i)
            Insert(static_cast<uint32_t>(i), all[i]);
        std::fill(moved_.begin(), moved_.end(), 0);
        valid_ = true;
    } else {
        for (const uint32_t i : movedList_) {
            Remove(i);
            Insert(i, bounds(i));
            moved_[i] = 0;
        }
    }
    movedList_.clear();
    return Bucket(Column(x), Row(y));
}

} // namespace engine
