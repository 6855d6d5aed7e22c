/*
 * Decodes a GIF file held in memory into its frames through giflib, which pulls bytes from a
 * Reader via the ReadBytes callback. DecodeGIF walks the file's records in order. A graphics
 * control extension sets the delay, disposal and transparent index, kept in a local block until
 * the next image. Each image is read into a byte-index raster and mapped through a 256-entry
 * colour lookup into its frame's bitmap. Each giflib failure becomes an EGIFError, and GifCloser
 * closes the decoder on every exit path.
 */
#include "graphics/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace graphics {

namespace {

struct Reader {
    std::span<const uint8_t> data;
    size_t position = 0;
};

// Hands giflib up to count bytes from the current position: fewer near the end of the data, and
// none for a negative count.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), reader->data.size() - reader->position);
    std::memcpy(buffer, reader->data.data() + reader->position, n);
    reader->position += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// When GifErrorString gives no text for the code, a generic message is used.
[[noreturn]] void Fail(int code)
{
    const char* text = GifErrorString(code);
    throw EGIFError(std::string("GIF error: ") + (text ? text : "the picture data is damaged"));
}

// A missing table or an index outside it gives opaque black; table colours are always opaque.
TColor32 MapColor(const ColorMapObject* map, int index)
{
    if (!map || index < 0 || index >= map->ColorCount)
        return clBlack32;
    const GifColorType& c = map->Colors[index];
    return Color32(c.Red, c.Green, c.Blue);
}

// An LZW code of at least 3 bits stands for at most 4096 pixels, so a frame cannot hold more
// pixels than this many per byte of the file; a few bytes claiming a huge frame are refused
// before its raster is allocated.
constexpr int64_t kMostPixelsPerByte = 4096 * 8 / 3;

} // namespace

TGifPicture DecodeGIF(std::span<const uint8_t> data)
{
    // The signature is checked before giflib is opened.
    if (data.size() < 6 || std::memcmp(data.data(), "GIF8", 4) != 0)
        throw EGIFError("GIF error: not a GIF file");
    Reader reader{data};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadBytes, &error));
    if (!gif)
        Fail(error);

    TGifPicture picture;
    picture.Width = gif->SWidth;
    picture.Height = gif->SHeight;
    // The background comes only from the global table; without one it stays clBlack32.
    if (gif->SColorMap)
        picture.BackgroundColor = MapColor(gif->SColorMap, gif->SBackGroundColor);

    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    // Sums the pixels of all frames, so many mid-sized frames together are still held to the
    // single-bitmap limit.
    int64_t pixelsSoFar = 0;
    std::vector<GifPixelType> raster;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            Fail(gif->Error);
        if (record == TERMINATE_RECORD_TYPE)
            break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                Fail(gif->Error);
            // Only a graphics control block with at least 4 data bytes is parsed; block[0] is the
            // block's length.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            // The remaining sub-blocks of any extension are read until giflib returns null, so the
            // next record read starts after the extension.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    Fail(gif->Error);
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            Fail(gif->Error);
        const GifImageDesc& desc = gif->Image;
        const int w = desc.Width, h = desc.Height;
        pixelsSoFar += int64_t(w) * h;
        if (w <= 0 || h <= 0 || !TBitmap32::ValidSize(w, h) || pixelsSoFar > TBitmap32::kMaxPixels)
            throw EGIFError("GIF error: frame size " + std::to_string(w) + "x" + std::to_string(h) +
                            " is not supported");
        // The constant is 4096 * 8 / 3 = 10922 in integers, so a 100-byte file can claim at most
        // 1,092,200 pixels for a frame.
        if (int64_t(w) * h > int64_t(data.size()) * kMostPixelsPerByte)
            throw EGIFError("GIF error: frame size " + std::to_string(w) + "x" + std::to_string(h) +
                            " is more than the file can hold");
        // A frame uses its own colour table, else the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map)
            throw EGIFError("GIF error: a frame has no colour table");

        // The raster is reused across frames; assign resizes it and zeroes it.
        raster.assign(static_cast<size_t>(w) * h, 0);
        if (desc.Interlace) {
            // Rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
            // every 2nd from 1.
            static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            // Each pass writes its rows in place, so the raster ends in display order; a 10-row
            // frame reads rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < h; y += kStep[pass])
                    if (DGifGetLine(gif.get(), raster.data() + static_cast<size_t>(y) * w, w) == GIF_ERROR)
                        Fail(gif->Error);
        } else {
            for (int y = 0; y < h; ++y)
                if (DGifGetLine(gif.get(), raster.data() + static_cast<size_t>(y) * w, w) == GIF_ERROR)
                    Fail(gif->Error);
        }

        TGifFrame frame;
        frame.X = desc.Left;
        frame.Y = desc.Top;
        frame.Delay = control.DelayTime;
        // Only the low 3 bits are kept as the disposal mode.
        frame.Disposal = static_cast<uint8_t>(control.DisposalMode & 7);
        frame.HasTransparentColor = control.TransparentColor != NO_TRANSPARENT_COLOR;
        if (frame.HasTransparentColor)
            frame.TransparentColor = MapColor(map, control.TransparentColor);
        // The lookup covers all 256 values a byte index can take, so raster values index it
        // directly; entries past the colour table are opaque black.
        TColor32 lookup[256];
        for (int i = 0; i < 256; ++i)
            lookup[i] = MapColor(map, i);
        // Only the alpha byte is cleared, so the transparent index keeps its colour.
        if (frame.HasTransparentColor && control.TransparentColor < 256)
            lookup[control.TransparentColor] &= 0x00FFFFFF;
        frame.Bitmap.SetSize(w, h);
        TColor32* out = frame.Bitmap.Bits();
        for (size_t i = 0; i < raster.size(); ++i)
            out[i] = lookup[raster[i]];
        picture.Frames.push_back(std::move(frame));
        // A control block applies to the one image that follows it.
        control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (picture.Frames.empty())
        throw EGIFError("GIF error: the file holds no picture");
    return picture;
}

} // namespace graphics
