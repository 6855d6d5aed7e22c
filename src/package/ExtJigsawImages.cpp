/*
 * Reads a game's picture block into Items and moves those pictures into a TJigsawProject2. Loading
 * starts from the stream's beginning: after tag 3240 come records of a tag and a length. Entries
 * tagged 3242 carry an ID, a type, a format and the picture bytes, other records are skipped, and
 * the block ends at 3241 or at the end of the stream. AssignTo removes the project's puzzle
 * pictures, keeps the background index on the same remaining picture, and then adds each item,
 * converting BMP data to JPEG.
 */
#include "package/ExtJigsawImages.h"

#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"
#include "package/StreamIO.h"
#include "rtl/Exceptions.h"
#include "rtl/PzStreamFunc.h"

#include <string>

namespace package {

void TExtJigsawImages::LoadFromStream(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    Items.clear();
    // Reads from the start, whatever position the stream was at.
    stream.SetPosition(0);
    if (stream.Size() < 2 || f.ReadWord(stream) != kPictureBlockTag)
        return;
    do {
        const uint16_t tag = f.ReadWord(stream);
        const auto length = static_cast<uint32_t>(f.ReadInteger(stream));
        if (tag == kPictureEntryTag) {
            // Checked before adding, so 10000 pictures load and the 10001st throws.
            if (Items.size() == kMaxEntries)
                throw rtl::EReadError("The picture block holds more than " + std::to_string(kMaxEntries) +
                                      " pictures");
            TExtJigsawImage& item = Items.emplace_back();
            item.ImageID = static_cast<uint32_t>(f.ReadInteger(stream));
            item.ImgType = f.ReadByte(stream);
            item.ImgFormat = f.ReadByte(stream);
            // The record's length counts the picture bytes that follow the ID, type and format.
            item.Stream = io::ReadBytes(stream, length);
        } else {
            io::Skip(stream, length);
        }
        // The end tag's own length is skipped before the loop stops.
        if (tag == kPictureBlockEndTag)
            break;
    } while (stream.Position() < stream.Size());
}

namespace {

// The project holds JPEG data only: a BMP picture is converted; an unknown format (or a BMP
// that cannot be decoded) leaves the picture without data.
TBytes ProjectPictureData(const TExtJigsawImage& item)
{
    if (item.ImgFormat == uint8_t(TImageFormat::ifJPEG))
        return item.Stream;
    if (item.ImgFormat == uint8_t(TImageFormat::ifBMP)) {
        // A BMP that fails to decode or encode gives empty data instead of stopping AssignTo.
        try {
            return graphics::EncodeJPEG(graphics::DecodeBMP(item.Stream));
        } catch (const graphics::EGraphicsError&) {
            return {};
        }
    }
    return {};
}

} // namespace

void TExtJigsawImages::AssignTo(TJigsawProject2& project) const
{
    if (Items.empty())
        return;

    // Keep the background wallpaper index on the same picture while the puzzle pictures go.
    auto& pictures = project.Pictures;
    const int32_t background = project.BackgroundWallpaperIndex;
    const bool backgroundKnown = background >= 0 && background < static_cast<int32_t>(pictures.size());
    const bool backgroundStays = backgroundKnown && !IsPuzzlePictureID(pictures[static_cast<size_t>(background)].id);
    int32_t newBackground = 0;
    // Counts the pictures left before the background: with [puzzle, wallpaper, puzzle, background]
    // the background moves from 3 to 1.
    for (int32_t i = 0; backgroundStays && i < background; ++i)
        if (!IsPuzzlePictureID(pictures[static_cast<size_t>(i)].id))
            ++newBackground;
    std::erase_if(pictures, [](const TBMPData& picture) { return IsPuzzlePictureID(picture.id); });
    project.CountPictures();
    // A background that was a puzzle picture, or an index out of range, leaves
    // BackgroundWallpaperIndex as it was.
    if (backgroundStays)
        project.BackgroundWallpaperIndex = newBackground;

    for (size_t i = 0; i < Items.size(); ++i) {
        const TExtJigsawImage& item = Items[i];
        // Any ImgType other than wallpaper becomes a puzzle picture.
        const auto kind = item.ImgType == uint8_t(TExtJigsawImageType::itWallpaper)
                              ? TJigsawProject2::TPictureKind::Wallpaper
                              : TJigsawProject2::TPictureKind::Puzzle;
        TBMPData& picture = project.AddPicture(kind, item.ImageID);
        picture.name = "Image#" + std::to_string(i);
        picture.data = ProjectPictureData(item);
        // Only pictures that already have a piece-count record get the range 0 to 24.
        if (TPieceCountRecord* record = project.FindPieceCountRecord(picture.id)) {
            record->minimum = 0;
            record->maximum = 24;
        }
    }
}

} // namespace package
