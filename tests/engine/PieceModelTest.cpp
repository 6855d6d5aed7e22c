/*
 * Tests for the piece model. They check the defaults of a new TPiece and how its size turns with
 * rotation. They check that a TPieces grid records each piece's row and column and copies its
 * images deeply. They check that a piece written with WriteRecords has a fixed 40-byte
 * little-endian layout and survives ReadRecords and RecordToPiece unchanged. They also check that
 * ReadRecords refuses a count that the remaining bytes cannot hold.
 */
#include "engine/JigsawDataType.h"
#include "engine/PzJigsawTypes.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(PieceModel, NewPieceDefaultsAndRotatedSize)
{
    TPiece piece;
    EXPECT_TRUE(piece.Visible);
    EXPECT_EQ(piece.ImageSizes(0), 0);
    piece.Width = 80;
    piece.Height = 60;
    // Odd rotations swap the sides, so an 80 x 60 piece at rotation 1 is 60 wide and 80 high;
    // rotation 2 keeps 80 wide.
    EXPECT_EQ(piece.RotatedWidth(1), 60);
    EXPECT_EQ(piece.RotatedHeight(1), 80);
    EXPECT_EQ(piece.RotatedWidth(2), 80);
}

TEST(PieceModel, GridKnowsPositionsAndCopiesDeeply)
{
    TPieces grid(2, 3);
    EXPECT_EQ(grid.Count(), 6);
    EXPECT_EQ(grid[1][2].Row, 1);
    EXPECT_EQ(grid[1][2].Col, 2);
    EXPECT_EQ(&grid.At(1, 0), &grid[1][0]);
    grid[0][1].Images[0] = {1, 2, 3, 4};
    // The copy owns its own image bytes, so changing the copy leaves the original's first byte at
    // 1.
    TPieces copy = grid;
    copy[0][1].Images[0][0] = 9;
    EXPECT_EQ(grid[0][1].Images[0][0], 1);
    // A negative dimension throws instead of producing an empty grid.
    EXPECT_THROW(TPieces(-1, 2), std::invalid_argument);
}

TEST(PieceModel, RecordRoundTripHasFixedLayout)
{
    TPiece piece;
    piece.LeftEdge = 1;
    piece.TopEdge = 2;
    piece.RightEdge = 3;
    piece.BottomEdge = 4;
    piece.X = -5;
    piece.Y = 0x01020304;
    piece.HomeX = 7;
    piece.HomeY = 8;
    piece.StartX = 9;
    piece.StartY = 10;
    piece.Width = 80;
    piece.Height = 60;
    piece.Rotation = 3;
    piece.StartRotation = 1;
    piece.Joined = true;
    TJigsawArrayData records{PieceToRecord(piece)};
    // Byte 39 is still expected to be 0 below, which shows that Reserved is not serialised.
    records[0].Reserved = 0x55; // never written

    rtl::TMemoryStream stream;
    WriteRecords(records, stream);
    const std::vector<uint8_t>& b = stream.Bytes();
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    // Bytes 0 to 3 hold the four edges, one byte each. X = -5 is stored as the two's complement FB
    // FF FF FF, and Y = 0x01020304 is stored as 04 03 02 01, so the integers are little-endian.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 4, b.begin() + 12), (std::vector<uint8_t>{0xFB, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    EXPECT_EQ(b[28], 80);
    EXPECT_EQ(b[32], 60);
    EXPECT_EQ(b[36], 3);
    EXPECT_EQ(b[37], 1);
    EXPECT_EQ(b[38], 1);
    EXPECT_EQ(b[39], 0);

    stream.SetPosition(0);
    const TJigsawArrayData back = ReadRecords(stream, 1);
    TPiece restored;
    RecordToPiece(back[0], restored);
    // Comparing the two records checks every serialised field at once.
    EXPECT_EQ(PieceToRecord(restored), PieceToRecord(piece));
}

TEST(PieceModel, ReadingRecordsChecksTheBytesFirst)
{
    // 79 bytes hold one 40-byte record but not two. A huge count and a negative count must also
    // fail the size check before anything is read.
    rtl::TMemoryStream stream(std::vector<uint8_t>(79, 0));
    EXPECT_THROW(ReadRecords(stream, 2), rtl::EReadError);
    EXPECT_THROW(ReadRecords(stream, int64_t(1) << 40), rtl::EReadError);
    EXPECT_THROW(ReadRecords(stream, -1), rtl::EReadError);
    EXPECT_EQ(ReadRecords(stream, 1).size(), 1u);
}
