/*
 * Converts pieces to and from their stored records and writes them in a fixed little-endian
 * layout. Each record puts its fields in bytes 0 through 39 of a kSize-byte slot. A count of n
 * records is written in one buffer and read back in one buffer.
 */
#include "engine/JigsawDataType.h"

#include "rtl/Exceptions.h"

#include <string>

namespace engine {

namespace {

void PutInt(uint8_t* at, int32_t value)
{
    // The value is converted to unsigned so that the shifts are defined for negative numbers. -1
    // is written as four 0xFF bytes and reads back as -1.
    const auto v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

int32_t GetInt(const uint8_t* at)
{
    return static_cast<int32_t>(uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
                                (uint32_t(at[3]) << 24));
}

} // namespace

TJigsawPieceData PieceToRecord(const TPiece& piece)
{
    // Copies only the record part of the piece. Joined is normalised to 0 or 1 and Reserved is
    // zeroed.
    TJigsawPieceData r = piece;
    r.Joined = piece.Joined ? 1 : 0;
    r.Reserved = 0;
    return r;
}

void RecordToPiece(const TJigsawPieceData& r, TPiece& piece)
{
    // Overwrites just the record part of the piece; fields outside the record stay as they were.
    static_cast<TJigsawPieceData&>(piece) = r;
    piece.Joined = r.Joined != 0 ? 1 : 0;
    piece.Reserved = 0;
}

TJigsawArrayData PiecesToRecords(const TPieces& pieces)
{
    TJigsawArrayData records;
    records.reserve(static_cast<size_t>(pieces.Count()));
    for (const TPiece& piece : pieces)
        records.push_back(PieceToRecord(piece));
    return records;
}

void WriteRecords(const TJigsawArrayData& records, rtl::TStream& stream)
{
    // The zero fill keeps the reserved byte and any slot bytes past 39 at zero.
    std::vector<uint8_t> bytes(records.size() * TJigsawPieceData::kSize, 0);
    uint8_t* at = bytes.data();
    for (const TJigsawPieceData& r : records) {
        at[0] = r.LeftEdge;
        at[1] = r.TopEdge;
        at[2] = r.RightEdge;
        at[3] = r.BottomEdge;
        PutInt(at + 4, r.X);
        PutInt(at + 8, r.Y);
        PutInt(at + 12, r.HomeX);
        PutInt(at + 16, r.HomeY);
        PutInt(at + 20, r.StartX);
        PutInt(at + 24, r.StartY);
        PutInt(at + 28, r.Width);
        PutInt(at + 32, r.Height);
        at[36] = r.Rotation;
        at[37] = r.StartRotation;
        at[38] = r.Joined;
        at[39] = 0;
        at += TJigsawPieceData::kSize;
    }
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

TJigsawArrayData ReadRecords(rtl::TStream& stream, int64_t count)
{
    // Checks the claimed count against the bytes left before allocating anything. A negative
    // count, or one larger than the stream holds, throws EReadError and reads nothing.
    if (count < 0 || count > stream.Remaining() / TJigsawPieceData::kSize)
        throw rtl::EReadError("Stream read error: " + std::to_string(count) + " piece records claimed, " +
                              std::to_string(stream.Remaining() / TJigsawPieceData::kSize) + " in the file");
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * TJigsawPieceData::kSize);
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    TJigsawArrayData records(static_cast<size_t>(count));
    const uint8_t* at = bytes.data();
    for (TJigsawPieceData& r : records) {
        r.LeftEdge = at[0];
        r.TopEdge = at[1];
        r.RightEdge = at[2];
        r.BottomEdge = at[3];
        r.X = GetInt(at + 4);
        r.Y = GetInt(at + 8);
        r.HomeX = GetInt(at + 12);
        r.HomeY = GetInt(at + 16);
        r.StartX = GetInt(at + 20);
        r.StartY = GetInt(at + 24);
        r.Width = GetInt(at + 28);
        r.Height = GetInt(at + 32);
        r.Rotation = at[36];
        r.StartRotation = at[37];
        r.Joined = at[38];
        // Reserved is kept as stored here; RecordToPiece zeroes it on the piece.
        r.Reserved = at[39];
        at += TJigsawPieceData::kSize;
    }
    return records;
}

} // namespace engine
