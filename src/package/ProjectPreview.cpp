/*
 * Builds the project's preview from its first puzzle picture: a thumbnail bitmap and the old-grid
 * columns and rows. UpdatePreview decodes the picture's JPEG data and shrinks it with
 * MakePreviewThumbnail, sized by PreviewSize. It then stores the thumbnail as a 32-bit BMP and
 * asks PreviewGrid for the grid.
 */
#include "package/ProjectPreview.h"

#include "graphics/BmpCodec.h"
#include "graphics/Geometry.h"
#include "graphics/JpegCodec.h"
#include "graphics/Resampler.h"
#include "package/JigsawProject2.h"
#include "package/ProjectCutting.h"

#include <algorithm>
#include <cmath>

namespace package {

namespace {

constexpr int kPreviewSide = 64;

// Nearest integer, halves to even.
int RoundEven(double value)
{
    // std::nearbyint uses the current rounding mode, which rounds halves to even by default.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

TPreviewSize PreviewSize(int width, int height)
{
    if (width <= kPreviewSide && height <= kPreviewSide)
        return {width, height};
    // Example for 65 x 10: one step gives factor 0.95, 61.75 rounds to 62 and 9.5 rounds to 10, so
    // the result is 62 x 10. For 100 x 50 it takes nine steps (factor about 0.6302), giving 63 x
    // 32.
    double factor = 1;
    while (RoundEven(width * factor) >= kPreviewSide || RoundEven(height * factor) >= kPreviewSide)
        factor *= 0.95;
    return {RoundEven(width * factor), RoundEven(height * factor)};
}

graphics::TBitmap32 MakePreviewThumbnail(const graphics::TBitmap32& picture)
{
    const TPreviewSize size = PreviewSize(picture.Width(), picture.Height());
    // The resampler and draw mode are set on the local source, because picture is const.
    graphics::TBitmap32 source = picture;
    source.SetResampler(graphics::TResamplerKind::Linear);
    source.SetDrawMode(graphics::TDrawMode::Opaque);
    graphics::TBitmap32 thumbnail(size.width, size.height);
    thumbnail.Clear();
    graphics::StretchTransfer(thumbnail, graphics::TRect::FromSize(0, 0, size.width, size.height), source,
                              graphics::TRect::FromSize(0, 0, picture.Width(), picture.Height()));
    return thumbnail;
}

void UpdatePreview(TJigsawProject2& project)
{
    // Takes the first picture in list order whose id passes IsPuzzlePictureID.
    const auto puzzle = std::find_if(project.Pictures.begin(), project.Pictures.end(),
                                     [](const TBMPData& p) { return IsPuzzlePictureID(p.id); });
    if (puzzle == project.Pictures.end())
        return;
    const graphics::TBitmap32 picture = graphics::DecodeJPEG(puzzle->data);
    project.PreviewThumbnail = graphics::EncodeBMP(MakePreviewThumbnail(picture), 32);
    // The grid is reset first, so a picture without a piece-count record ends at 0 x 0.
    project.PreviewColumns = 0;
    project.PreviewRows = 0;
    if (const TPieceCountRecord* record = project.FindPieceCountRecord(puzzle->id))
        PreviewGrid(project, picture, *record, project.PreviewColumns, project.PreviewRows);
}

} // namespace package
