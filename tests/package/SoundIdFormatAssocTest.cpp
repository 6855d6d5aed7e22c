/*
 * Tests TSoundIDFormatAssoc, a list of sound ID and format pairs kept in a chunked stream. It
 * checks the exact bytes of one saved pair and reading them back into an object that already had
 * entries. It also checks skipping of unknown chunks and extra payload, and rtl::EReadError on
 * empty, truncated, negatively sized and overlong streams.
 */
#include "package/SoundIdFormatAssoc.h"
#include "package/StreamIO.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

using namespace package;
using rtl::TMemoryStream;

TEST(SoundIdFormatAssoc, OnePairIsTwentyBytesAndReadsBack)
{
    TSoundIDFormatAssoc assoc;
    assoc.Add(5, TPzSoundFormat::pzsfMP3);
    TMemoryStream s;
    assoc.SaveToStream(s);
    // 20 bytes: an 8-byte chunk header, the 8-byte pair of ID 5 and its format, and a final 4-byte
    // word.
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0xA1, 0xAD, 0, 0, 8, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 0xA0, 0xAD, 0, 0}));

    TSoundIDFormatAssoc read;
    read.Add(99, TPzSoundFormat::pzsfWAV); // replaced
    read.LoadFromStream(s);                // reads from the start whatever the position
    // The pair from the stream replaces the entry added before, and Get gives nullptr for any
    // index outside 0 to Count - 1.
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(*read.Get(0), (TSoundIDFormat{5, TPzSoundFormat::pzsfMP3}));
    EXPECT_EQ(read.Get(1), nullptr);
    EXPECT_EQ(read.Get(-1), nullptr);
}

TEST(SoundIdFormatAssoc, SkipsUnknownChunksAndExtraPayload)
{
    TMemoryStream s;
    // A chunk of size 10: the 4-byte ID 7, format byte 2 and three zero bytes make the 8 a pair
    // takes, leaving 0xEE 0xEE for the loader to skip.
    io::WriteI32(s, 44449), io::WriteI32(s, 10), io::WriteI32(s, 7), io::WriteU8(s, 2);
    io::WriteBytes(s, {0, 0, 0, 0xEE, 0xEE}); // two bytes more than a pair needs
    // A chunk with tag 1234 and 3 bytes, skipped by its size.
    io::WriteI32(s, 1234), io::WriteI32(s, 3), io::WriteBytes(s, {1, 2, 3});
    // A second pair for the same ID 7 with format byte 1; both are kept, so Count is 2.
    io::WriteI32(s, 44449), io::WriteI32(s, 8), io::WriteI32(s, 7), io::WriteU8(s, 1), io::WriteBytes(s, {0, 0, 0});
    // Tag 44448 with size 0 ends the stream.
    io::WriteI32(s, 44448), io::WriteI32(s, 0);
    TSoundIDFormatAssoc assoc;
    assoc.LoadFromStream(s);
    ASSERT_EQ(assoc.Count(), 2);
    EXPECT_EQ(assoc.FormatOf(7), TPzSoundFormat::pzsfMIDI); // the first pair wins
    EXPECT_EQ(assoc.FormatOf(8), TPzSoundFormat::pzsfUnknown);
}

TEST(SoundIdFormatAssoc, BadStreamsRaiseReadError)
{
    const std::vector<std::vector<uint8_t>> cases{
        {},                                           // no end tag
        {0xA1, 0xAD, 0, 0, 8, 0, 0, 0, 5, 0},         // truncated pair
        {1, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF},         // negative size
        {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},   // size beyond the end
    };
    for (const auto& bytes : cases) {
        TMemoryStream s(bytes);
        TSoundIDFormatAssoc assoc;
        EXPECT_THROW(assoc.LoadFromStream(s), rtl::EReadError);
    }
}
