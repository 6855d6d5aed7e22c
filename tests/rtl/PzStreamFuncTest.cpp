/*
 * Exercises the shared stream helpers: little-endian integers, length-prefixed strings and blocks,
 * zlib compression with an inflate limit, and Base64. Reads that would run past the data raise
 * EReadError, while decompression failures leave the target empty instead of throwing.
 */
#include "rtl/Exceptions.h"
#include "rtl/PzStreamFunc.h"

#include "support/ZlibBomb.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

// Narrows each int to a byte, so test data can be written as plain numbers such as 0xFF.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7) ^ (i >> 8));
    return v;
}

} // namespace

TEST(PzStreamFunc, IntegersAreLittleEndianAndShortReadsRaise)
{
    const TPzStreamFunc& f = StreamFunc();
    TMemoryStream s;
    f.WriteByte(0xAB, s);
    f.WriteWord(0x1234, s);
    f.WriteInteger(-2, s);
    // -2 is 0xFFFFFFFE, written low byte first as FE FF FF FF.
    EXPECT_EQ(s.Bytes(), Bytes({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
    s.SetPosition(0);
    EXPECT_EQ(f.ReadByte(s), 0xAB);
    EXPECT_EQ(f.ReadWord(s), 0x1234);
    EXPECT_EQ(f.ReadInteger(s), -2);
    // All seven bytes have been read, so one more byte is a short read.
    EXPECT_THROW(f.ReadByte(s), EReadError);

    TMemoryStream three(Bytes({1, 2, 3}));
    EXPECT_THROW(f.ReadInteger(three), EReadError);
}

TEST(PzStreamFunc, Strings)
{
    const TPzStreamFunc& f = StreamFunc();
    TMemoryStream s;
    f.WriteString("abc", s);
    // A string is a 4-byte length followed by its bytes, with no terminator.
    EXPECT_EQ(s.Bytes(), Bytes({3, 0, 0, 0, 'a', 'b', 'c'}));
    s.SetPosition(0);
    EXPECT_EQ(f.ReadString(s), "abc");

    TMemoryStream negative(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'x'}));
    EXPECT_EQ(f.ReadString(negative), "");
    // A negative length reads as the empty string and consumes only the length, leaving the 'x'
    // unread.
    EXPECT_EQ(negative.Position(), 4);

    // A length beyond the data is refused before anything is allocated.
    TMemoryStream huge(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'x'}));
    EXPECT_THROW(f.ReadString(huge), EReadError);
}

TEST(PzStreamFunc, BlocksCopyAcrossChunkBoundaries)
{
    const TPzStreamFunc& f = StreamFunc();
    TMemoryStream source(Pattern(25000));
    source.SetPosition(123); // the whole source is written whatever its position
    TMemoryStream s;
    f.WriteBlock(&source, s);
    // The block is its 4-byte length plus the 25000 bytes, 25004 in all.
    ASSERT_EQ(s.Size(), 25004);
    s.SetPosition(0);
    EXPECT_EQ(f.ReadInteger(s), 25000);

    s.SetPosition(0);
    TMemoryStream target;
    f.ReadBlock(target, s);
    EXPECT_EQ(target.Bytes(), source.Bytes());
    // ReadBlock leaves the target rewound to its start.
    EXPECT_EQ(target.Position(), 0);

    TMemoryStream none;
    f.WriteBlock(nullptr, none);
    // A null source writes only a zero length.
    EXPECT_EQ(none.Bytes(), Bytes({0, 0, 0, 0}));

    TMemoryStream truncated(Bytes({10, 0, 0, 0, 1, 2}));
    // The length says 10 bytes but only 2 follow.
    EXPECT_THROW(f.ReadBlock(target, truncated), EReadError);
}

TEST(PzStreamFunc, CompressionRoundTripAndFailuresLeaveTargetEmpty)
{
    const TPzStreamFunc& f = StreamFunc();
    TMemoryStream source(Pattern(100000));
    TMemoryStream packed;
    f.CompressStream(source, packed);
    ASSERT_GT(packed.Size(), 2);
    EXPECT_EQ(packed.Memory()[0], 0x78); // a zlib header
    // The packed stream is rewound, so it can be decompressed straight away.
    EXPECT_EQ(packed.Position(), 0);

    TMemoryStream unpacked;
    f.DecompressStream(packed, unpacked);
    EXPECT_EQ(unpacked.Bytes(), source.Bytes());
    EXPECT_EQ(unpacked.Position(), 0);

    TMemoryStream empty, packedEmpty, back;
    f.CompressStream(empty, packedEmpty);
    f.DecompressStream(packedEmpty, back);
    EXPECT_EQ(back.Size(), 0);

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"not zlib", Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"truncated", std::vector<uint8_t>(packed.Bytes().begin(), packed.Bytes().begin() + packed.Size() / 2)},
        {"empty", {}},
    };
    for (const auto& c : bad) {
        // The target starts with two bytes, so the check proves that decompression clears it
        // rather than merely writing nothing.
        TMemoryStream in(c.bytes), out(Bytes({9, 9}));
        f.DecompressStream(in, out);
        EXPECT_EQ(out.Size(), 0) << c.name;
    }

    // Inflating beyond the limit is refused like corrupt data; exactly the limit is fine.
    TMemoryStream zeros(std::vector<uint8_t>(1 << 20)), packedZeros, limited;
    f.CompressStream(zeros, packedZeros);
    f.DecompressStream(packedZeros, limited, 1000);
    EXPECT_EQ(limited.Size(), 0);
    // One byte short of the 1 MiB output is refused, so output may reach the limit but not pass
    // it.
    f.DecompressStream(packedZeros, limited, (1 << 20) - 1);
    EXPECT_EQ(limited.Size(), 0);
    f.DecompressStream(packedZeros, limited, 1 << 20);
    EXPECT_EQ(limited.Bytes(), zeros.Bytes());
}

TEST(PzStreamFunc, ABombIsRefusedAtTheLimit)
{
    const TMemoryStream small(testing_support::ZlibOfZeros(3));
    TMemoryStream out;
    StreamFunc().DecompressStream(small, out);
    // Without a limit argument the 3 MiB output is accepted.
    EXPECT_EQ(out.Bytes(), std::vector<uint8_t>(3 << 20)); // the stream itself is sound

    // 64 MiB of zeros from 64 KiB of zlib, beyond a 32 MiB limit.
    const TMemoryStream bomb(testing_support::ZlibOfZeros(64));
    // Prefilled, so the empty result shows the target was cleared.
    out = TMemoryStream(Bytes({1}));
    StreamFunc().DecompressStream(bomb, out, 32 << 20);
    EXPECT_EQ(out.Size(), 0);
}

TEST(PzStreamFunc, Base64)
{
    const TPzStreamFunc& f = StreamFunc();
    const struct {
        std::string bytes, text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {std::string("\xFF\xFE\x00", 3), "//4A"}};
    // The padding follows the input length: one byte gives two characters and "==", two bytes one
    // "=", three bytes none.
    for (const auto& c : cases) {
        TMemoryStream s(c.bytes.data(), c.bytes.size());
        s.SetPosition(s.Size()); // encoding starts at 0 whatever the position
        EXPECT_EQ(f.EncodeBase64(s), c.text);
        // The one-byte prefill must be replaced, not appended to.
        TMemoryStream back(Bytes({7}));
        EXPECT_TRUE(f.DecodeBase64(c.text, back)) << c.text;
        EXPECT_EQ(std::string(back.Bytes().begin(), back.Bytes().end()), c.bytes) << c.text;
    }
}

TEST(PzStreamFunc, Base64DecodingKeepsItsQuirks)
{
    const TPzStreamFunc& f = StreamFunc();
    TMemoryStream s;
    EXPECT_TRUE(f.DecodeBase64("AQ==", s));
    EXPECT_EQ(s.Bytes(), Bytes({0x01}));
    // Without padding the last byte decodes wrongly, but the call succeeds.
    EXPECT_TRUE(f.DecodeBase64("AQ", s));
    EXPECT_EQ(s.Bytes(), Bytes({0x00}));
    // A single dangling data character fails.
    EXPECT_FALSE(f.DecodeBase64("A", s));
    // A character outside the alphabet fails at once; what came before stays.
    EXPECT_FALSE(f.DecodeBase64("Zm9v*Zm9v", s));
    EXPECT_EQ(s.Bytes(), Bytes({'f', 'o', 'o'}));
    // A line break is outside the alphabet too, so it fails like '*'.
    EXPECT_FALSE(f.DecodeBase64("Zm9v\n", s));
}
