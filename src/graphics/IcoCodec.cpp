/*
 * Decodes icon and cursor files. DecodeICO checks the 6-byte directory header, bounds each 16-byte
 * entry against the data, and passes the entry's bytes to the PNG decoder or to DecodeIconDIB.
 * DecodeLargestICO decodes every entry and keeps the one with the most pixels.
 */
#include "graphics/IcoCodec.h"

#include "graphics/BmpCodec.h"
#include "graphics/PngCodec.h"

#include <string>

namespace graphics {

namespace {

uint16_t U16(std::span<const uint8_t> d, size_t at)
{
    return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}
uint32_t U32(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

} // namespace

std::vector<TBitmap32> DecodeICO(std::span<const uint8_t> data)
{
    // ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), count; then 16 bytes per entry.
    if (data.size() < 6 || U16(data, 0) != 0 || (U16(data, 2) != 1 && U16(data, 2) != 2))
        throw EICOError("Icon error: not an icon file");
    const size_t count = U16(data, 4);
    if (count == 0)
        throw EICOError("Icon error: the file holds no picture");
    // Every entry must lie within the data: 38 bytes hold (38 - 6) / 16 = 2 entries.
    if (count > (data.size() - 6) / 16)
        throw EICOError("Icon error: the data ends early");
    std::vector<TBitmap32> pictures;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + 16 * i;
        // Bytes 8 to 11 of an entry give the image's byte count and bytes 12 to 15 its offset from
        // the start of the file.
        const uint32_t size = U32(data, entry + 8), offset = U32(data, entry + 12);
        if (offset > data.size() || size > data.size() - offset)
            throw EICOError("Icon error: the data ends early");
        const std::span<const uint8_t> image = data.subspan(offset, size);
        pictures.push_back(IsPNG(image) ? DecodePNG(image) : DecodeIconDIB(image));
    }
    return pictures;
}

TBitmap32 DecodeLargestICO(std::span<const uint8_t> data)
{
    std::vector<TBitmap32> pictures = DecodeICO(data);
    size_t best = 0;
    // Areas are compared as 64-bit products; on a tie the earlier entry stays.
    for (size_t i = 1; i < pictures.size(); ++i)
        if (int64_t(pictures[i].Width()) * pictures[i].Height() >
            int64_t(pictures[best].Width()) * pictures[best].Height())
            best = i;
    // DecodeICO throws when there are no entries, so pictures[best] exists.
    return std::move(pictures[best]);
}

} // namespace graphics
