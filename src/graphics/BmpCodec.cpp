/*
 * Decodes Windows bitmap files, and the headerless bitmaps held in icons, into TBitmap32, and
 * encodes a TBitmap32 as a 24- or 32-bit bitmap file. ReadDibHeader parses the info header, the
 * bit-field masks and the colour table into a DibHeader. ReadPixels then uses that header to turn
 * each stored row into 0xAARRGGBB pixels. Every read of the input is preceded by a Require check,
 * so damaged data raises EBMPError. ReadPixels also reports whether the picture carried alpha of
 * its own, which DecodeIconDIB uses to decide whether the icon's 1-bit mask applies.
 */
#include "graphics/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace graphics {

namespace {

// Compression codes of the info header: 0 is uncompressed, 3 and 6 select bit-field masks, and 6
// also brings an alpha mask; every other code is refused below.
constexpr uint32_t kRGB = 0, kBitFields = 3, kAlphaBitFields = 6;

[[noreturn]] void Fail(const std::string& why)
{
    throw EBMPError("Bitmap image is not valid: " + why);
}

// Little-endian reads at an offset that the caller has checked.
uint16_t U16(std::span<const uint8_t> d, size_t at)
{
    return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}
uint32_t U32(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// The second test is written as count > size - offset and runs only once offset <= size holds, so
// neither side can wrap; count is 64-bit so callers can pass products such as stride times height.
void Require(std::span<const uint8_t> d, uint64_t offset, uint64_t count)
{
    if (offset > d.size() || count > d.size() - offset)
        Fail("the data ends early");
}

// One channel of a bit-field pixel: where it sits and how to widen it to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // Example: mask 0x7C00 gives shift 10 and max 31; a mask of 0 leaves max at 0, so Get returns
    // 0 for that channel.
    explicit Channel(uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    // Scales the field from 0..max to 0..255 with truncation: for max 31, a field of 31 gives 255
    // and a field of 16 gives 16 * 255 / 31 = 131; the product is 64-bit because a 32-bit field
    // times 255 would not fit.
    uint8_t Get(uint32_t v) const
    {
        return max ? static_cast<uint8_t>(uint64_t((v & mask) >> shift) * 255 / max) : 0;
    }
};

struct DibHeader {
    int width = 0;
    int height = 0; // of the picture (an icon's header states twice this)
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRGB;
    Channel red, green, blue, alpha;
    std::vector<TColor32> palette;
    size_t endOfHeader = 0; // where the colour table (or the pixels of an icon) ends
};

// Accepts a 12-byte core header (16-bit sizes, 3-byte colour entries) or any header of 40 bytes or
// more (signed 32-bit sizes, compression, colours used); other sizes fail. It then sets the
// channel masks, reads the colour table, and leaves endOfHeader just past the last byte it read.
DibHeader ReadDibHeader(std::span<const uint8_t> d, size_t at, bool icon)
{
    Require(d, at, 4);
    const uint32_t size = U32(d, at);
    DibHeader h;
    // Held in 64 bits so that negating the most negative 32-bit height below cannot overflow.
    int64_t height;
    size_t paletteEntrySize = 4;
    uint32_t colorsUsed = 0;
    if (size == 12) {
        Require(d, at, 12);
        h.width = U16(d, at + 4);
        height = U16(d, at + 6);
        h.bitCount = U16(d, at + 10);
        paletteEntrySize = 3;
    } else if (size >= 40) {
        Require(d, at, size);
        h.width = static_cast<int32_t>(U32(d, at + 4));
        height = static_cast<int32_t>(U32(d, at + 8));
        h.bitCount = U16(d, at + 14);
        h.compression = U32(d, at + 16);
        colorsUsed = U32(d, at + 32);
    } else {
        Fail("unknown header size " + std::to_string(size));
    }
    // A negative height marks rows stored top to bottom; the picture's height is its absolute
    // value. A core header's unsigned 16-bit height never selects top-down.
    h.topDown = height < 0;
    height = height < 0 ? -height : height;
    // An icon's header counts the colour rows and the mask rows together, so a stated 128 gives a
    // 64-row picture.
    if (icon)
        height /= 2;
    if (h.width <= 0 || height <= 0 || !TBitmap32::ValidSize(h.width, height))
        Fail("picture size " + std::to_string(h.width) + "x" + std::to_string(height) + " is not supported");
    h.height = static_cast<int>(height);
    size_t next = at + size;

    switch (h.bitCount) {
    case 1: case 4: case 8: case 24:
        if (h.compression != kRGB)
            Fail("compressed pictures are not supported");
        break;
    case 16: case 32:
        if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
            // Version 2+ headers hold the masks; a 40-byte header is followed by them.
            const size_t masksAt = size >= 52 ? at + 40 : next;
            const bool withAlpha = h.compression == kAlphaBitFields || size >= 56;
            Require(d, masksAt, withAlpha ? 16 : 12);
            h.red = Channel(U32(d, masksAt));
            h.green = Channel(U32(d, masksAt + 4));
            h.blue = Channel(U32(d, masksAt + 8));
            if (withAlpha)
                h.alpha = Channel(U32(d, masksAt + 12));
            // Only when the masks lie outside the header does next move past them, by 12 bytes or
            // by 16 with the alpha mask.
            if (size < 52)
                next = masksAt + (h.compression == kAlphaBitFields ? 16 : 12);
        } else if (h.compression == kRGB) {
            // Uncompressed 16-bit pixels use 5 bits per colour and no alpha; uncompressed 32-bit
            // pixels use 8 bits per channel with alpha in the top byte.
            const bool wide = h.bitCount == 32;
            h.red = Channel(wide ? 0x00FF0000 : 0x7C00);
            h.green = Channel(wide ? 0x0000FF00 : 0x03E0);
            h.blue = Channel(wide ? 0x000000FF : 0x001F);
            h.alpha = Channel(wide ? 0xFF000000 : 0);
        } else {
            Fail("compressed pictures are not supported");
        }
        break;
    default:
        Fail(std::to_string(h.bitCount) + " bits per pixel are not supported");
    }

    if (h.bitCount <= 8) {
        // A colours-used value of 0 means the full table for the depth, e.g. 16 entries at 4 bits;
        // pictures of 16 bits or more never read a table here.
        const uint32_t count = colorsUsed ? colorsUsed : 1u << h.bitCount;
        if (count > 256)
            Fail("too many colours");
        Require(d, next, uint64_t(count) * paletteEntrySize);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t e = next + i * paletteEntrySize;
            // Entries are stored blue, green, red (plus a fourth byte in 4-byte entries), and
            // every palette colour is made opaque.
            h.palette.push_back(Color32(d[e + 2], d[e + 1], d[e]));
        }
        next += count * paletteEntrySize;
    }
    h.endOfHeader = next;
    return h;
}

// Rows are padded to a multiple of 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
// bytes, and width 1 at 1 bit gives 4.
uint64_t Stride(int width, int bitCount)
{
    return (uint64_t(width) * bitCount + 31) / 32 * 4;
}

// Reads the pixel rows at `at`; returns whether any pixel had a non-zero alpha byte.
bool ReadPixels(std::span<const uint8_t> d, size_t at, const DibHeader& h, TBitmap32& out)
{
    const uint64_t stride = Stride(h.width, h.bitCount);
    // All rows are checked up front, so the per-row reads below need no checks of their own.
    Require(d, at, stride * h.height);
    out.SetSize(h.width, h.height);
    bool anyAlpha = false;
    // With the standard 8-bit masks on a little-endian machine, each stored blue, green, red,
    // alpha pixel already has the memory layout of a 0xAARRGGBB word, so whole rows are copied.
    const bool plain32 = h.bitCount == 32 && h.red.mask == 0x00FF0000 && h.green.mask == 0x0000FF00 &&
                         h.blue.mask == 0x000000FF && std::endian::native == std::endian::little;
    for (int row = 0; row < h.height; ++row) {
        const uint8_t* src = d.data() + at + stride * row;
        // A bottom-up file stores the last picture row first.
        TColor32* dst = out.ScanLine(h.topDown ? row : h.height - 1 - row);
        if (plain32) {
            std::memcpy(dst, src, static_cast<size_t>(h.width) * 4);
            // Without an alpha mask the fourth byte is not alpha, so it is cleared here; the loop
            // at the end then makes the picture opaque.
            if (h.alpha.mask == 0)
                for (int x = 0; x < h.width; ++x)
                    dst[x] &= 0x00FFFFFF;
            continue;
        }
        for (int x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1: case 4: case 8: {
                const int bitsAt = x * h.bitCount;
                // Pixels are packed from the high bits of each byte: at 4 bits, x = 2 reads the
                // high nibble of byte 1 (shift 4) and x = 3 its low nibble (shift 0).
                const unsigned index = (src[bitsAt / 8] >> (8 - h.bitCount - bitsAt % 8)) & ((1u << h.bitCount) - 1);
                // An index past the colour table gives opaque black.
                dst[x] = index < h.palette.size() ? h.palette[index] : clBlack32;
                break;
            }
            case 24:
                dst[x] = Color32(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                const uint32_t v = h.bitCount == 16 ? uint32_t(src[2 * x] | src[2 * x + 1] << 8)
                                                    : uint32_t(src[4 * x] | src[4 * x + 1] << 8 |
                                                               src[4 * x + 2] << 16 | uint32_t(src[4 * x + 3]) << 24);
                // Get returns 0 for an absent mask, so a bit-field picture without an alpha mask
                // gets alpha 0 here and is made opaque below.
                dst[x] = Color32(h.red.Get(v), h.green.Get(v), h.blue.Get(v), h.alpha.Get(v));
                break;
            }
            }
        }
    }
    // The scan stops at the first non-zero alpha byte.
    if (h.alpha.mask != 0) {
        for (size_t i = 0, n = size_t(h.width) * h.height; i < n && !anyAlpha; ++i)
            anyAlpha = AlphaOf(out.Bits()[i]) != 0;
    }
    // Without an alpha channel (or one left all zero) the picture is opaque.
    if (!anyAlpha)
        for (size_t i = 0, n = size_t(h.width) * h.height; i < n; ++i)
            out.Bits()[i] |= 0xFF000000u;
    return anyAlpha;
}

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

// Bytes 10 to 13 of the 14-byte file header hold the offset of the pixels, which is checked only
// by the Require in ReadPixels; the info header starts at byte 14.
TBitmap32 DecodeBMP(std::span<const uint8_t> data)
{
    if (data.size() < 14 || data[0] != 'B' || data[1] != 'M')
        Fail("not a bitmap file");
    const uint32_t pixelsAt = U32(data, 10);
    const DibHeader header = ReadDibHeader(data, 14, false);
    TBitmap32 bitmap;
    ReadPixels(data, pixelsAt, header, bitmap);
    return bitmap;
}

TBitmap32 DecodeIconDIB(std::span<const uint8_t> data)
{
    const DibHeader header = ReadDibHeader(data, 0, true);
    TBitmap32 bitmap;
    // In an icon the pixels follow the colour table directly.
    const bool ownAlpha = ReadPixels(data, header.endOfHeader, header, bitmap);
    const uint64_t maskAt = header.endOfHeader + Stride(header.width, header.bitCount) * header.height;
    const uint64_t maskStride = Stride(header.width, 1);
    // A picture with alpha of its own ignores the mask; otherwise the mask, 1 bit per pixel with
    // rows padded to 4 bytes, must be present.
    if (ownAlpha)
        return bitmap;
    Require(data, maskAt, maskStride * header.height);
    for (int row = 0; row < header.height; ++row) {
        const uint8_t* mask = data.data() + maskAt + maskStride * row;
        TColor32* dst = bitmap.ScanLine(header.topDown ? row : header.height - 1 - row);
        // Mask bits run from the high bit of each byte, so x = 0 tests 0x80; a set bit makes the
        // pixel 0, transparent black.
        for (int x = 0; x < header.width; ++x)
            if (mask[x / 8] & (0x80 >> (x % 8)))
                dst[x] = 0;
    }
    return bitmap;
}

std::vector<uint8_t> EncodeBMP(const TBitmap32& bitmap, int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw EBMPError("Bitmaps are written with 24 or 32 bits per pixel");
    if (bitmap.Empty())
        throw EBMPError("An empty picture cannot be saved");
    const uint32_t stride = static_cast<uint32_t>(Stride(bitmap.Width(), bitsPerPixel));
    const uint32_t imageSize = stride * static_cast<uint32_t>(bitmap.Height());
    // A 14-byte file header plus a 40-byte info header; the pixels start right after them, and the
    // file size field is this plus imageSize.
    constexpr uint32_t kHeaders = 14 + 40;
    std::vector<uint8_t> out;
    out.reserve(kHeaders + imageSize);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + imageSize);
    Put32(out, 0); // reserved
    Put32(out, kHeaders);
    // BITMAPINFOHEADER
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(bitmap.Width()));
    Put32(out, static_cast<uint32_t>(bitmap.Height())); // positive: bottom-up
    Put16(out, 1);                                      // planes
    Put16(out, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, kRGB);
    Put32(out, imageSize);
    Put32(out, 0); // pixels per metre, x and y
    Put32(out, 0);
    Put32(out, 0); // colours used, important
    Put32(out, 0);
    // Rows go out starting from the last picture row, matching the positive height written above.
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const TColor32* row = bitmap.ScanLine(y);
        const size_t rowStart = out.size();
        for (int x = 0; x < bitmap.Width(); ++x) {
            out.push_back(BlueOf(row[x]));
            out.push_back(GreenOf(row[x]));
            out.push_back(RedOf(row[x]));
            if (bitsPerPixel == 32)
                out.push_back(AlphaOf(row[x]));
        }
        // Pads each row with zero bytes up to the stride: at 24 bits, width 3 writes 9 bytes and
        // adds 3; 32-bit rows are already a multiple of 4, so nothing is added.
        out.resize(rowStart + stride, 0);
    }
    return out;
}

} // namespace graphics
