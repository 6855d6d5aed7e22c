#pragma once

#include "engine/PzJigsawCreator.h"
#include "engine/TemplateGenerator.h"
#include "graphics/Bitmap32.h"

#include <vector>

namespace enginetest {

// An opaque picture whose every pixel differs from its neighbours, so that a misplaced pixel
// shows.
inline graphics::TBitmap32 Picture(int width, int height)
{
    graphics::TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, graphics::Color32(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + x / 3),
                                                     static_cast<uint8_t>((x ^ y) * 3)));
    return picture;
}

// A small generated template set with the given classes.
inline engine::TTemplateSet Templates(const std::vector<engine::TSizeClass>& classes, int perOrientation = 6,
                                      uint32_t seed = 1)
{
    engine::TTemplateGenerator generator(seed);
    return generator.MakeLibrary(classes, perOrientation);
}

// A collection with those templates and the picture, prepared for a band.
inline void Prepare(engine::TPzJigsawPieceCollection& collection, const std::vector<engine::TSizeClass>& classes,
                    const graphics::TBitmap32& picture, int band)
{
    collection.SetTemplates(Templates(classes));
    collection.SourcePicture() = picture;
    collection.SetDifficulty(band);
    collection.PrepareCut();
}

// The image of one piece of the cut.
inline graphics::TBitmap32 PieceImage(const engine::TPzJigsawPieceCollection& collection, int index)
{
    graphics::TBitmap32 image;
    collection.RenderPiece(collection.CutPicture(), collection.GetPieceItem(index), image);
    return image;
}

} // namespace enginetest
