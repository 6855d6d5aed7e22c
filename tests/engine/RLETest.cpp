/*
 * Tests the run-length coding of 32-bit words. A record is a count followed either by one zero
 * word (a transparent run) or by that many non-zero words (a literal). Any 1 to 3 trailing bytes
 * are copied unchanged after the records. The tests check exact codings, random round trips,
 * ReverseRuns against coding the reversed words, decoding that stops at the first record that does
 * not fit, and the TRLE wrapper that keeps its results between calls.
 */
#include "engine/RLE.h"

#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace engine;

namespace {

// Packs the words in host byte order and appends the raw tail. The memcpy is skipped for an empty
// vector, whose data() may be null.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& words, std::vector<uint8_t> tail = {})
{
    std::vector<uint8_t> bytes(words.size() * 4);
    if (!words.empty())
        std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& plain)
{
    // The buffer is allocated at the worst case and then cut down to the byte count that
    // EncodeRuns returns.
    std::vector<uint8_t> out(MaxEncodedSize(plain.size()));
    out.resize(EncodeRuns(plain.data(), plain.size(), out.data()));
    return out;
}

} // namespace

TEST(RLE, EncodesTheDocumentedRecords)
{
    // Any non-zero word goes into a literal, whatever its top bits.
    const uint32_t A = 0xFF102030, B = 0x80000001;
    struct Case {
        std::vector<uint8_t> plain, encoded;
    } cases[] = {
        {Bytes({0, 0, 0, 0, 0}), Bytes({5, 0})},
        {Bytes({A, B, A}), Bytes({3, A, B, A})},
        {Bytes({0, 0, 0, A, B, 0}), Bytes({3, 0, 2, A, B, 1, 0})},
        {Bytes({A}, {7, 8}), Bytes({1, A}, {7, 8})},
        {Bytes({}, {1, 2, 3}), Bytes({}, {1, 2, 3})},
        {Bytes({0, A, 0, A}), Bytes({1, 0, 1, A, 1, 0, 1, A})},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> encoded = Encode(c.plain);
        EXPECT_EQ(encoded, c.encoded);
        EXPECT_LE(encoded.size(), MaxEncodedSize(c.plain.size()));
        // 16 spare bytes filled with 0xEE sit after the plain size, and the limit passed in is the
        // plain size. Writing anywhere except the first plain.size() bytes would therefore show up
        // as a wrong count or wrong bytes.
        std::vector<uint8_t> decoded(c.plain.size() + 16, 0xEE);
        EXPECT_EQ(DecodeRuns(encoded.data(), encoded.size(), decoded.data(), c.plain.size()), c.plain.size());
        decoded.resize(c.plain.size());
        EXPECT_EQ(decoded, c.plain);
    }
}

TEST(RLE, RandomPicturesRoundTrip)
{
    rtl::TRandom random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<uint32_t> words(static_cast<size_t>(random.Next(400)));
        for (size_t i = 0; i < words.size();) {
            // Runs are 1 to 20 words long, clipped to the words that are left. Literal words are 1
            // + random, so they are never zero and never merge into a clear run.
            const size_t run = std::min(words.size() - i, size_t(1 + random.Next(20)));
            const bool clear = random.Next(2) == 0;
            for (size_t k = 0; k < run; ++k, ++i)
                words[i] = clear ? 0 : 1 + uint32_t(random.Next(1 << 30));
        }
        // A tail of 0 to 3 bytes exercises the bytes that fall outside whole words.
        std::vector<uint8_t> tail(static_cast<size_t>(random.Next(4)), 0x5A);
        const std::vector<uint8_t> plain = Bytes(words, tail);
        const std::vector<uint8_t> encoded = Encode(plain);
        std::vector<uint8_t> decoded(plain.size());
        ASSERT_EQ(DecodeRuns(encoded.data(), encoded.size(), decoded.data(), decoded.size()), plain.size());
        EXPECT_EQ(decoded, plain);
    }
}

TEST(RLE, ReversedCodingIsTheCodingOfTheReversedPixels)
{
    rtl::TRandom random(9);
    for (int round = 0; round < 30; ++round) {
        std::vector<uint32_t> words(static_cast<size_t>(1 + random.Next(300)));
        for (uint32_t& w : words)
            w = random.Next(3) == 0 ? 0 : 1 + uint32_t(random.Next(1000));
        const std::vector<uint8_t> encoded = Encode(Bytes(words));
        std::vector<uint32_t> backwards(words.rbegin(), words.rend());
        std::vector<uint8_t> reversed(encoded.size());
        // The reversed coding has the same size as the input. For example, {3,0,2,A,B} reversed
        // becomes {2,B,A,3,0}.
        ASSERT_TRUE(ReverseRuns(encoded.data(), encoded.size(), reversed.data()));
        EXPECT_EQ(reversed, Encode(Bytes(backwards)));
    }
    // Malformed codings stop without writing outside: a literal longer than the rest, a lone
    // count, a tail.
    for (const std::vector<uint8_t>& bad : {Bytes({5, 1}), Bytes({1, 0, 2}), Bytes({1, 0}, {1})}) {
        // The output is exactly as large as the bad input, so any write past it leaves the vector.
        std::vector<uint8_t> out(bad.size());
        EXPECT_FALSE(ReverseRuns(bad.data(), bad.size(), out.data()));
    }
}

TEST(RLE, DecodingNeverLeavesItsBuffers)
{
    const uint32_t A = 0xFF000001;
    struct Case {
        const char* what;
        std::vector<uint8_t> encoded;
        size_t destSize;
        size_t written;
    } cases[] = {
        {"transparent run longer than dest", Bytes({2, 0, 5, 0}), 16, 8},
        {"literal longer than dest", Bytes({3, A, A, A}), 8, 0},
        {"literal longer than the input", Bytes({1, A, 4, A, A}), 64, 4},
        {"count without a word after it", Bytes({1, A, 7}), 64, 4},
        {"huge count", Bytes({0xFFFFFFFF, 0}), 64, 0},
        {"huge literal", Bytes({0x40000000, A}), 64, 0},
        {"tail that does not fit", Bytes({1, A}, {9, 9}), 5, 4},
    };
    for (const Case& c : cases) {
        // Exactly destSize bytes, so the sanitizer sees any write past the end.
        std::vector<uint8_t> dest(c.destSize);
        // A record that does not fit writes nothing, and decoding stops there. For example,
        // {2,0,5,0} into 16 bytes writes the first run's 8 bytes, and the 20 bytes of the second
        // run do not fit in the 8 that are left.
        EXPECT_EQ(DecodeRuns(c.encoded.data(), c.encoded.size(), dest.data(), dest.size()), c.written) << c.what;
    }
    uint8_t dest[4];
    // A null source or a null destination decodes nothing.
    EXPECT_EQ(DecodeRuns(nullptr, 8, dest, 4), 0u);
    const std::vector<uint8_t> ok = Bytes({1, 0});
    EXPECT_EQ(DecodeRuns(ok.data(), ok.size(), nullptr, 4), 0u);
}

TEST(RLE, CoderKeepsItsResultsUntilTheNextCall)
{
    const std::vector<uint32_t> pixels{0, 0, 0xFF112233, 0xFF445566, 0};
    TRLE coder;
    // The size is in bytes: 20 bytes are the five pixels.
    coder.SetEncodeSource(pixels.data(), 20);
    coder.Encode();
    EXPECT_EQ(coder.PlainSize(), 20);
    const std::vector<uint8_t> encoded(coder.EncodedData(), coder.EncodedData() + coder.EncodedSize());
    // The coding is two clear pixels, a literal of two, and one clear pixel.
    EXPECT_EQ(encoded, Bytes({2, 0, 2, 0xFF112233, 0xFF445566, 1, 0}));

    // A null source and a zero size are both ignored, so the earlier PlainSize of 20 remains.
    coder.SetEncodeSource(nullptr, 20); // ignored
    coder.SetEncodeSource(pixels.data(), 0);
    EXPECT_EQ(coder.PlainSize(), 20);

    // The arguments are the coded bytes, the plain size of 20, and the coded size.
    coder.SetDecodeSource(encoded.data(), 20, static_cast<int32_t>(encoded.size()));
    coder.Decode();
    ASSERT_EQ(coder.PlainDataSize(), 20);
    EXPECT_EQ(std::memcmp(coder.PlainData(), pixels.data(), 20), 0);
}
