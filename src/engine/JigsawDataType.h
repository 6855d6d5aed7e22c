#pragma once

#include "engine/PieceRecord.h"
#include "engine/PzJigsawTypes.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <vector>

namespace engine {

// One record per piece, row-major (index = row x columns + column).
using TJigsawArrayData = std::vector<TJigsawPieceData>;

// The record a piece embeds, with joined 0 or 1 and the reserved byte 0.
TJigsawPieceData PieceToRecord(const TPiece& piece);
// Puts the record into the piece (joined as 0 or 1); everything else is left as it is.
void RecordToPiece(const TJigsawPieceData& record, TPiece& piece);
// The records of a grid, row-major.
TJigsawArrayData PiecesToRecords(const TPieces& pieces);

void WriteRecords(const TJigsawArrayData& records, rtl::TStream& stream);
// Reads count records; the bytes are checked against what remains before anything is
// allocated (EReadError otherwise).
TJigsawArrayData ReadRecords(rtl::TStream& stream, int64_t count);

} // namespace engine
