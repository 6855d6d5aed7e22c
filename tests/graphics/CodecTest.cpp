#include "GifWriter.h"

#include "graphics/BmpCodec.h"
#include "graphics/GifCodec.h"
#include "graphics/IcoCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/PngCodec.h"
#include "rtl/MemoryStream.h"

#include "support/JpegRepeatingAScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace graphics;

namespace {

using Bytes = std::vector<uint8_t>;

// Smooth colours with some detail: what the puzzle pictures look like.
TBitmap32 Picture(int w, int h, bool withAlpha = false)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h),
                                     withAlpha ? static_cast<uint8_t>((x * 37 + y * 11) % 256) : 255));
    return b;
}

int MaxChannelDifference(const TBitmap32& a, const TBitmap32& b)
{
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return worst;
}

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A bitmap file with a 40-byte header, optional bit-field masks and palette, and raw rows.
Bytes BmpFile(int width, int height, int bits, uint32_t compression, const std::vector<uint32_t>& masks,
              const std::vector<TColor32>& palette, const Bytes& rows)
{
    Bytes out{'B', 'M'};
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(masks.size() + palette.size());
    Put32(out, offset + static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, compression);
    Put32(out, static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    for (uint32_t m : masks)
        Put32(out, m);
    for (TColor32 c : palette)
        Put32(out, c & 0x00FFFFFF);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

void ExpectAllRejected(const std::function<void(const Bytes&)>& decode, const std::vector<Bytes>& inputs)
{
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_THROW(decode(inputs[i]), EGraphicsError) << "input " << i;
}

} // namespace

TEST(Jpeg, RoundTripKeepsSizeAndColoursClosely)
{
    const TBitmap32 original = Picture(64, 48);
    const Bytes file = EncodeJPEG(original, 95);
    const TBitmap32 decoded = DecodeJPEG(file);
    ASSERT_EQ(decoded.Width(), 64);
    ASSERT_EQ(decoded.Height(), 48);
    EXPECT_LE(MaxChannelDifference(original, decoded), 16);
    EXPECT_EQ(AlphaOf(decoded.Pixel(10, 10)), 255);
    // Lower quality: smaller file.
    EXPECT_LT(EncodeJPEG(original, 20).size(), file.size());
}

TEST(Jpeg, DamagedDataRaises)
{
    const Bytes good = EncodeJPEG(Picture(64, 48), 90);
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // A Huffman table (FF C4, length, class and id, 16 counts) whose counts claim more
    // codes than a table can hold.
    Bytes badTable = good;
    for (size_t i = 0; i + 21 < badTable.size(); ++i)
        if (badTable[i] == 0xFF && badTable[i + 1] == 0xC4) {
            std::fill(badTable.begin() + static_cast<long>(i) + 5, badTable.begin() + static_cast<long>(i) + 21, 0xFF);
            break;
        }
    // The frame header (FF C0, length, precision, height, width) claims 60000 x 60000.
    Bytes huge = good;
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }
    ExpectAllRejected([](const Bytes& b) { DecodeJPEG(b); },
                      {{}, {0xFF, 0xD8}, {'B', 'M', 0, 0}, truncated, badTable, huge});
    // Damage inside the compressed scan may go unnoticed by the format; it must never do
    // more than raise.
    for (size_t at = good.size() / 4; at < good.size() - 2; at += good.size() / 8) {
        Bytes garbled = good;
        for (size_t i = at; i < std::min(at + 64, good.size() - 2); ++i)
            garbled[i] = static_cast<uint8_t>(i * 97);
        try {
            DecodeJPEG(garbled);
        } catch (const EJPEGError&) {
        }
    }
    EXPECT_THROW(EncodeJPEG(TBitmap32()), EJPEGError);
}

TEST(Jpeg, AFileThatRepeatsAScanIsRefused)
{
    const TBitmap32 original = Picture(64, 48);
    using testing_support::JpegRepeatingAScan;
    EXPECT_LE(MaxChannelDifference(original, DecodeJPEG(JpegRepeatingAScan(original.AsImage(), 0))), 24);
    // A few repeats are a damaged file that still decodes; thousands kept the decoder busy for
    // minutes and are refused once the file passes 100 scans.
    EXPECT_NO_THROW(DecodeJPEG(JpegRepeatingAScan(original.AsImage(), 20)));
    try {
        DecodeJPEG(JpegRepeatingAScan(original.AsImage(), 2000));
        FAIL() << "decoded a file of 2000 scans";
    } catch (const EJPEGError& e) {
        EXPECT_EQ(e.message(), "JPEG error: the picture has more than 100 scans");
    }
}

TEST(Jpeg, APictureLargerThanTheFileCanHoldIsRefused)
{
    // 396 bytes found by the fuzzer: a progressive frame of 11544x6160 pixels, which took
    // seconds and hundreds of MiB before the data ran out.
    rtl::TMemoryStream file;
    file.LoadFromFile(JIGSAW_GRAPHICS_DATA "/huge-picture-timeout.jpg");
    try {
        DecodeJPEG(file.Bytes());
        FAIL() << "decoded a picture the file cannot hold";
    } catch (const EJPEGError& e) {
        EXPECT_EQ(e.message(), "JPEG error: picture size 11544x6160 is more than the file can hold");
    }
    // Beyond 2^27 pixels a picture is refused from its header, whatever the file holds: the
    // same file claiming 16384 x 8192 gets the other message, one row more this one.
    const std::vector<uint8_t> frame{0xFF, 0xC2};
    const auto sof = std::search(file.Bytes().begin(), file.Bytes().end(), frame.begin(), frame.end());
    ASSERT_NE(sof, file.Bytes().end());
    const size_t at = size_t(sof - file.Bytes().begin()) + 5; // length and precision come first
    const struct {
        int width, height;
        std::string message;
    } sizes[] = {
        {16384, 8192, "JPEG error: picture size 16384x8192 is more than the file can hold"},
        {16384, 8193, "JPEG error: picture size 16384x8193 is too large (more than 134 megapixels)"},
        {65500, 65500, "JPEG error: picture size 65500x65500 is too large (more than 134 megapixels)"},
    };
    for (const auto& size : sizes) {
        Bytes patched = file.Bytes();
        patched[at] = uint8_t(size.height >> 8), patched[at + 1] = uint8_t(size.height);
        patched[at + 2] = uint8_t(size.width >> 8), patched[at + 3] = uint8_t(size.width);
        try {
            DecodeJPEG(patched, 2048, 1536);
            ADD_FAILURE() << size.width << "x" << size.height << " decoded";
        } catch (const EJPEGError& e) {
            EXPECT_EQ(e.message(), size.message);
        }
    }
    // A real picture of that size, mostly one colour, is far from the bound.
    TBitmap32 flat(4096, 4096);
    flat.Clear(Color32(90, 120, 200));
    EXPECT_EQ(DecodeJPEG(EncodeJPEG(flat, 75)).Width(), 4096);
}

// A picture far larger than needed is decoded at libjpeg's DCT scale: the smallest of 1, 1/2,
// 1/4, 1/8 that is still at least as wide or as high as asked (sizes rounded up).
TEST(Jpeg, DecodesAtTheSmallestScaleThatStillCoversTheNeed)
{
    const TBitmap32 original = Picture(400, 300);
    const Bytes file = EncodeJPEG(original, 90);
    const struct {
        int minWidth, minHeight;
        int width, height;
    } cases[] = {
        {400, 300, 400, 300}, // exactly the picture: whole
        {401, 301, 400, 300}, // more than it has: whole
        {200, 150, 200, 150},
        {201, 151, 400, 300},
        {201, 150, 200, 150}, // the height alone is enough
        {100, 75, 100, 75},
        {50, 38, 50, 38},     // 300 / 8 rounds up to 38
        {1, 1, 50, 38},       // never below 1/8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minWidth) + "x" + std::to_string(c.minHeight));
        const TBitmap32 decoded = DecodeJPEG(file, c.minWidth, c.minHeight);
        EXPECT_EQ(decoded.Width(), c.width);
        EXPECT_EQ(decoded.Height(), c.height);
        // The same picture, only smaller: compare with the original at the same place.
        const TColor32 middle = decoded.Pixel(c.width / 2, c.height / 3);
        const TColor32 expected = original.Pixel(400 * (c.width / 2) / c.width, 300 * (c.height / 3) / c.height);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int(middle >> shift & 0xFF), int(expected >> shift & 0xFF), 12) << shift;
    }
}

TEST(Bmp, WriterLayoutIsExact)
{
    TBitmap32 b(3, 2);
    b.SetPixel(0, 0, 0xFF010203);
    b.SetPixel(2, 1, 0x80A0B0C0);
    const Bytes file = EncodeBMP(b, 24);
    ASSERT_EQ(file.size(), 54u + 2 * 12); // rows of 9 bytes padded to 12
    const Bytes header(file.begin(), file.begin() + 54);
    const Bytes expected{'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,     // file header
                         40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,   // size, w, h, planes, bits
                         0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // compression, image size, dpi
                         0, 0, 0, 0, 0, 0, 0, 0};                            // colours
    EXPECT_EQ(header, expected);
    // Bottom-up: the first row stored is y = 1, whose last pixel is 0xA0B0C0 as B, G, R.
    EXPECT_EQ(file[54 + 6], 0xC0);
    EXPECT_EQ(file[54 + 8], 0xA0);
    EXPECT_EQ(file[54 + 12], 0x03); // y = 0, x = 0
    EXPECT_EQ(EncodeBMP(b, 32).size(), 54u + 3 * 2 * 4);
    EXPECT_THROW(EncodeBMP(b, 8), EBMPError);
}

TEST(Bmp, RoundTrips24And32Bits)
{
    const TBitmap32 opaque = Picture(7, 5);
    EXPECT_EQ(DecodeBMP(EncodeBMP(opaque, 24)), opaque);
    const TBitmap32 translucent = Picture(7, 5, true);
    EXPECT_EQ(DecodeBMP(EncodeBMP(translucent, 32)), translucent);
    // 24 bits drop alpha: every pixel comes back opaque.
    const TBitmap32 flattened = DecodeBMP(EncodeBMP(translucent, 24));
    EXPECT_EQ(AlphaOf(flattened.Pixel(3, 3)), 255);
    EXPECT_EQ(flattened.Pixel(3, 3) & 0xFFFFFF, translucent.Pixel(3, 3) & 0xFFFFFF);
}

TEST(Bmp, ReadsPalettesBitFieldsTopDownAndOldHeaders)
{
    const std::vector<TColor32> palette{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<TColor32> expected; // 3 x 2, top row first
    };
    const std::vector<TColor32> pattern{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0xFFFF0000};
    Bytes core{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 24, 0};
    for (uint8_t v : {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0, 0, 0,  // bottom row
                      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0}) // top row
        core.push_back(v);
    const std::vector<Case> cases{
        // 1 bit, two-entry palette; rows bottom-up, bits from the high end.
        {"1 bit", BmpFile(3, 2, 1, 0, {}, {0xFF000000, 0xFFFFFFFF}, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}),
         {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"4 bits", BmpFile(3, 2, 4, 0, {}, palette, {0x03, 0x10, 0, 0, 0x12, 0x30, 0, 0}), pattern},
        {"8 bits top-down", BmpFile(3, -2, 8, 0, {}, palette, {1, 2, 3, 0, 0, 3, 1, 0}), pattern},
        {"16 bits 5-6-5",
         BmpFile(3, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {0, 0, 0x1F, 0, 0, 0xF8, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0, 0, 0}),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0xFFFF0000}},
        {"32 bits without alpha",
         BmpFile(3, 1, 32, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}),
         {0xFF030201, 0xFF060504, 0xFF090807}},
        {"core header", core, pattern},
    };
    for (const Case& c : cases) {
        const TBitmap32 b = DecodeBMP(c.file);
        ASSERT_EQ(size_t(b.Width()) * b.Height(), c.expected.size()) << c.name;
        for (int i = 0; i < int(c.expected.size()); ++i)
            EXPECT_EQ(b.Pixel(i % b.Width(), i / b.Width()), c.expected[i]) << c.name << " pixel " << i;
    }
}

TEST(Bmp, DamagedDataRaises)
{
    const Bytes good = EncodeBMP(Picture(8, 8), 24);
    const Bytes truncated(good.begin(), good.end() - 10);
    Bytes huge = good;
    huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01; // width 100000
    huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01; // height 100000
    Bytes badBits = good;
    badBits[28] = 7;
    Bytes rle = good;
    rle[28] = 8, rle[30] = 1; // 8 bits, run-length compressed
    Bytes offsetOutside = good;
    offsetOutside[10] = 0xFF, offsetOutside[11] = 0xFF;
    const Bytes manyColours = BmpFile(2, 1, 8, 0, {}, std::vector<TColor32>(300, 0), {0, 0, 0, 0});
    ExpectAllRejected([](const Bytes& b) { DecodeBMP(b); },
                      {{}, {'B', 'M'}, {'P', 'K', 3, 4}, Bytes(good.begin(), good.begin() + 30), truncated, huge,
                       badBits, rle, offsetOutside, manyColours});
}

TEST(Png, RoundTripIsExactWithAlpha)
{
    const TBitmap32 original = Picture(9, 6, true);
    EXPECT_EQ(DecodePNG(EncodePNG(original)), original);
}

TEST(Png, DamagedDataRaises)
{
    const Bytes good = EncodePNG(Picture(32, 32));
    const Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3));
    Bytes garbled = good;
    for (size_t i = 45; i < garbled.size() - 20; i += 3)
        garbled[i] ^= 0x5A;
    Bytes huge = good;
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xA0; // width 100000
    huge[20] = 0, huge[21] = 1, huge[22] = 0x86, huge[23] = 0xA0;
    ExpectAllRejected([](const Bytes& b) { DecodePNG(b); },
                      {{}, Bytes(good.begin(), good.begin() + 8), truncated, garbled, huge});
}

TEST(Png, AChunkLongerThanTheFileIsRefusedBeforeDecoding)
{
    // 51 bytes: signature, IHDR of a 1x1 picture, then a tEXt chunk that claims 2 GiB (which
    // made the decoder allocate them).
    Bytes file(EncodePNG(Picture(1, 1)));
    file.resize(33);
    file.insert(file.end(), {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0, 0});
    ASSERT_EQ(file.size(), 51u);
    try {
        DecodePNG(file);
        FAIL() << "decoded a chunk longer than the file";
    } catch (const EPNGError& e) {
        EXPECT_EQ(e.message(), "PNG error: a chunk is longer than the rest of the file");
    }
}

TEST(Gif, DecodesEveryFrameWithDelayPositionDisposalAndTransparency)
{
    const std::vector<TColor32> palette{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    std::vector<TestGifFrame> frames;
    for (int i = 0; i < 5; ++i) {
        TestGifFrame f;
        f.x = i;
        f.y = 2 * i;
        f.width = 4 + i;
        f.height = 9; // enough rows for all four interlace passes
        f.delay = 10 * (i + 1);
        f.disposal = i % 4;
        f.transparentIndex = i == 2 ? 3 : -1;
        f.interlaced = i == 1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.indices.push_back(static_cast<uint8_t>((x + y) % 4));
        frames.push_back(f);
    }
    const Bytes file = WriteTestGif(20, 30, palette, 2, frames);
    const TGifPicture gif = DecodeGIF(file);
    EXPECT_EQ(gif.Width, 20);
    EXPECT_EQ(gif.Height, 30);
    EXPECT_EQ(gif.BackgroundColor, 0xFF00FF00u);
    ASSERT_EQ(gif.Frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const TGifFrame& f = gif.Frames[i];
        EXPECT_EQ(f.X, i);
        EXPECT_EQ(f.Y, 2 * i);
        EXPECT_EQ(f.Delay, 10 * (i + 1));
        EXPECT_EQ(f.Disposal, i % 4);
        ASSERT_EQ(f.Bitmap.Width(), 4 + i);
        for (int y = 0; y < 9; ++y) // the interlaced frame comes out in normal row order
            for (int x = 0; x < f.Bitmap.Width(); ++x) {
                const TColor32 c = palette[(x + y) % 4];
                EXPECT_EQ(f.Bitmap.Pixel(x, y), i == 2 && c == 0xFF0000FF ? 0x000000FFu : c);
            }
    }
    EXPECT_TRUE(gif.Frames[2].HasTransparentColor);
    EXPECT_EQ(gif.Frames[2].TransparentColor, 0xFF0000FFu);
    EXPECT_FALSE(gif.Frames[3].HasTransparentColor);
}

TEST(Gif, AFrameLargerThanTheFileCanHoldIsRefused)
{
    // 76 bytes found by the fuzzer: a frame of 16478x7091 pixels, which took seconds to fill.
    rtl::TMemoryStream file;
    file.LoadFromFile(JIGSAW_GRAPHICS_DATA "/huge-frame-timeout.gif");
    try {
        DecodeGIF(file.Bytes());
        FAIL() << "decoded a frame the file cannot hold";
    } catch (const EGIFError& e) {
        EXPECT_EQ(e.message(), "GIF error: frame size 16478x7091 is more than the file can hold");
    }
}

TEST(Gif, DamagedDataRaises)
{
    TestGifFrame f{0, 0, 8, 8, std::vector<uint8_t>(64, 1)};
    const Bytes good = WriteTestGif(8, 8, {0xFF000000, 0xFFFFFFFF}, 0, {f});
    const Bytes truncated(good.begin(), good.end() - 12);
    // The image descriptor (",", left, top, width, height) claims 65535 x 65535.
    Bytes huge = good;
    for (size_t i = 13; i + 9 < huge.size(); ++i)
        if (huge[i] == ',') {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    ExpectAllRejected([](const Bytes& b) { DecodeGIF(b); },
                      {{}, {'G', 'I', 'F', '8', '9', 'a'}, truncated, huge, Bytes(good.begin(), good.begin() + 20)});
}

TEST(Ico, ReadsPngAndMaskedBitmapEntries)
{
    const TBitmap32 small = Picture(16, 16, true);
    const Bytes png = EncodePNG(small);
    // A 4 x 2 eight-bit bitmap entry: header with doubled height, palette, rows, then the mask.
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, 4);
    Put32(dib, 4); // 2 rows of colour, 2 of mask
    Put16(dib, 1);
    Put16(dib, 8);
    for (int i = 0; i < 6; ++i)
        Put32(dib, 0);
    Put32(dib, 0xFF0000); // palette entry 0: red (B, G, R, 0)
    Put32(dib, 0x0000FF); // entry 1: blue
    for (int i = 254; i > 0; --i)
        Put32(dib, 0);
    for (uint8_t v : {0, 1, 0, 1, 1, 0, 1, 0}) // bottom row, then top row
        dib.push_back(v);
    for (uint8_t v : {0x80, 0, 0, 0, 0x10, 0, 0, 0}) // mask: bottom-left and top-right... of 4
        dib.push_back(v);
    Bytes ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 2);
    const uint32_t first = 6 + 32;
    for (auto [w, size, at] : {std::tuple{16u, uint32_t(png.size()), first},
                               std::tuple{4u, uint32_t(dib.size()), first + uint32_t(png.size())}}) {
        ico.push_back(static_cast<uint8_t>(w));
        ico.push_back(static_cast<uint8_t>(w));
        Put16(ico, 0);
        Put16(ico, 1);
        Put16(ico, 32);
        Put32(ico, size);
        Put32(ico, at);
    }
    ico.insert(ico.end(), png.begin(), png.end());
    ico.insert(ico.end(), dib.begin(), dib.end());

    const std::vector<TBitmap32> pictures = DecodeICO(ico);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], small);
    const TBitmap32& masked = pictures[1];
    ASSERT_EQ(masked.Width(), 4);
    ASSERT_EQ(masked.Height(), 2);
    EXPECT_EQ(masked.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(masked.Pixel(3, 0), 0u); // masked (top row's mask byte is 0x10: bit 3)
    EXPECT_EQ(masked.Pixel(0, 1), 0u); // masked (bottom row's mask byte is 0x80: bit 0)
    EXPECT_EQ(masked.Pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(DecodeLargestICO(ico), small);

    Bytes pastEnd = ico;
    pastEnd[6 + 12] = 0xF0; // first entry's offset far beyond the data
    ExpectAllRejected([](const Bytes& b) { DecodeICO(b); },
                      {{}, {0, 0, 1, 0, 0, 0}, Bytes(ico.begin(), ico.begin() + 20),
                       Bytes(ico.begin(), ico.end() - 5), pastEnd});
}
