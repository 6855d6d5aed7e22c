#pragma once

#include "engine/PzJigsawTypes.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <vector>

namespace engine {

// The saved form of one piece: a fixed 40-byte little-endian record, the unit of saved games
// and of the pre-cut layouts a package can carry.
struct TJigsawPieceData {
    uint8_t LeftEdge = 0;
    uint8_t TopEdge = 0;
    uint8_t RightEdge = 0;
    uint8_t BottomEdge = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t HomeX = 0;
    int32_t HomeY = 0;
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t Rotation = 0;
    uint8_t StartRotation = 0;
    uint8_t Joined = 0;
    uint8_t Reserved = 0;

    static constexpr int kSize = 40;

    friend bool operator==(const TJigsawPieceData&, const TJigsawPieceData&) = default;
};

// One record per piece, row-major (index = row x columns + column).
using TJigsawArrayData = std::vector<TJigsawPieceData>;

// The record of a piece; images, shadows, transient flags, extents and grid position are not
// part of it, and the reserved byte is 0.
TJigsawPieceData PieceToRecord(const TPiece& piece);
// Copies the record's fields into the piece; everything else is left as it is.
void RecordToPiece(const TJigsawPieceData& record, TPiece& piece);
// The records of a grid, row-major.
TJigsawArrayData PiecesToRecords(const TPieces& pieces);

void WriteRecords(const TJigsawArrayData& records, rtl::TStream& stream);
// Reads count records; the bytes are checked against what remains before anything is
// allocated (EReadError otherwise).
TJigsawArrayData ReadRecords(rtl::TStream& stream, int64_t count);

} // namespace engine
