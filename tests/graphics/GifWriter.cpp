/*
 * Encodes a small GIF into a byte vector with giflib: a screen descriptor with a global palette,
 * then for each frame a graphics control extension, an image descriptor and its rows of palette
 * indices. Giflib hands every encoded chunk to Append, and any failure it reports is thrown as
 * std::runtime_error.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <stdexcept>

namespace {

int Append(GifFileType* gif, const GifByteType* bytes, int count)
{
    // UserData is the vector given to EGifOpen, so every chunk is appended to the caller's result.
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

void Check(int result)
{
    if (result == GIF_ERROR)
        throw std::runtime_error("giflib could not write the test picture");
}

} // namespace

std::vector<uint8_t> WriteTestGif(int width, int height, const std::vector<graphics::TColor32>& palette,
                                  int backgroundIndex, const std::vector<TestGifFrame>& frames)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    if (!gif)
        throw std::runtime_error("giflib could not start a test picture");
    // Graphics control extensions belong to GIF89, so the file is marked with that version.
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colors;
    for (graphics::TColor32 c : palette)
        colors.push_back({graphics::RedOf(c), graphics::GreenOf(c), graphics::BlueOf(c)});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    Check(EGifPutScreenDesc(gif, width, height, 8, backgroundIndex, map));
    for (const TestGifFrame& f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparentIndex};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        Check(EGifPutImageDesc(gif, f.x, f.y, f.width, f.height, f.interlaced, nullptr));
        std::vector<int> order;
        if (f.interlaced) {
            // Interlaced rows go out in the four GIF passes, every eighth row from 0, every eighth
            // from 4, every fourth from 2, every second from 1; a height of 5 writes 0, 4, 2, 1,
            // 3.
            for (int start : {0, 4, 2, 1})
                for (int y = start; y < f.height; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order)
            Check(EGifPutLine(gif, const_cast<GifPixelType*>(f.indices.data() + y * f.width), f.width));
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        throw std::runtime_error("giflib could not finish a test picture");
    return out;
}
