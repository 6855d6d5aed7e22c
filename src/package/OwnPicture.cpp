/*
 * Turns a file the player chose into a playable bitmap, and makes a game's project the frame such
 * pictures are played in. LoadOwnPicture checks the file in order: it must exist, be a regular
 * file, be non-empty and be in a known format. It then decodes JPEG with the program's own
 * size-capped decoder and anything else through QImageReader. Every failure becomes an
 * EOwnPictureError naming the file. MakeOwnPictureFrame loads the whole template library into the
 * project and removes whatever belongs to the project's own puzzle pictures.
 */
#include "package/OwnPicture.h"

#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"
#include "rtl/FileStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstring>
#include <vector>

namespace package {

namespace {

// A cut by piece count holds at most 12 million pixels (4000 x 3000 at 4:3): decoding more
// would only cost time and memory.
constexpr int kLargestUsedWidth = 4000, kLargestUsedHeight = 3000;

[[noreturn]] void Refuse(const QString& path, const std::string& why)
{
    // Marked noreturn, so each caller's check needs no else branch and the compiler knows the path
    // ends here.
    throw EOwnPictureError("The picture \"" + QDir::toNativeSeparators(path).toStdString() + "\" cannot be played: " + why);
}

graphics::TBitmap32 FromImage(const QImage& image)
{
    // RGB32 stores alpha as 0xFF, so the bitmap is opaque whatever alpha the source had.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    graphics::TBitmap32 bitmap;
    bitmap.SetSize(opaque.width(), opaque.height());
    // Both are 0xAARRGGBB words.
    for (int y = 0; y < opaque.height(); ++y)
        std::memcpy(bitmap.ScanLine(y), opaque.constScanLine(y), size_t(opaque.width()) * sizeof(graphics::TColor32));
    return bitmap;
}

} // namespace

bool IsPictureFile(const QString& path)
{
    // The suffix is checked first, so "photo.PNG" matches "png"; a file without a known suffix is
    // recognised by its content instead.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix))
        return true;
    return !QImageReader::imageFormat(path).isEmpty();
}

graphics::TBitmap32 LoadOwnPicture(const QString& path)
{
    const QFileInfo info(path);
    // The checks run in this order so that a missing file, a non-regular one and an empty one each
    // get their own message before any decoding.
    if (!info.exists())
        Refuse(path, "the file does not exist.");
    try {
        rtl::RequireRegularFile(path.toStdString());
    } catch (const std::exception&) {
        Refuse(path, "it is not a regular file of a readable size.");
    }
    if (info.size() == 0)
        Refuse(path, "the file is empty.");
    QImageReader reader(path);
    // An empty format means the reader recognised no image in the file.
    const QByteArray format = reader.format();
    if (format.isEmpty())
        Refuse(path, "it is not a picture in a format this program reads.");
    graphics::TBitmap32 picture;
    // A JPEG is decoded with the 4000 x 3000 cap, so a large photograph comes out scaled down.
    // Other formats are read at full size by QImageReader.
    if (format == "jpeg") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Refuse(path, file.errorString().toStdString() + ".");
        const QByteArray bytes = file.readAll();
        try {
            picture = graphics::DecodeJPEG(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                                           kLargestUsedWidth, kLargestUsedHeight);
        } catch (const std::exception& error) {
            Refuse(path, std::string(error.what()) + ".");
        }
    } else {
        const QImage image = reader.read();
        if (image.isNull())
            Refuse(path, reader.errorString().toStdString() + ".");
        picture = FromImage(image);
    }
    // Even a decode that succeeds is refused when it yields no pixels.
    if (picture.Width() == 0 || picture.Height() == 0)
        Refuse(path, "the picture is empty.");
    return picture;
}

QString OwnPictureFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // Example: with png and jpg supported, this gives "Pictures (*.png *.jpg);;All files (*)".
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

std::string OwnPictureName(const QString& path)
{
    // Only the last extension goes: "holiday.photo.jpg" becomes "holiday.photo".
    return QFileInfo(path).completeBaseName().toStdString();
}

void MakeOwnPictureFrame(TJigsawProject2& project, const std::string& templateLibrary)
{
    rtl::RequireRegularFile(templateLibrary);
    rtl::TFileStream library(templateLibrary, rtl::TFileStream::Mode::Read);
    TBytes templates(static_cast<size_t>(library.Size()));
    rtl::NameFileInErrors(templateLibrary, [&] { library.ReadBuffer(templates.data(), library.Size()); });
    project.CuttingTemplates = std::move(templates);

    // The wallpaper index follows its picture past the puzzle pictures taken out.
    const int32_t wallpaper = project.BackgroundWallpaperIndex;
    // Stays -1 when the old index pointed at a removed picture or at no picture at all.
    int32_t newWallpaper = -1;
    std::vector<TBMPData> kept;
    for (size_t i = 0; i < project.Pictures.size(); ++i) {
        if (IsPuzzlePictureID(project.Pictures[i].id))
            continue;
        // Example: if entries 0 and 2 are puzzle pictures and the wallpaper index is 3, kept holds
        // old entries 1 and 3, and the index becomes 1.
        if (static_cast<int32_t>(i) == wallpaper)
            newWallpaper = static_cast<int32_t>(kept.size());
        kept.push_back(std::move(project.Pictures[i]));
    }
    project.Pictures = std::move(kept);
    project.BackgroundWallpaperIndex = newWallpaper;
    project.CountPictures();
    project.PieceCountRecords.clear();
    project.PieceCodeCache.clear();
    project.PictureStoredGames.clear();
    project.StoredGame = {};
    project.StartupAction.Clear();
    // High scores are switched off and the title cleared, on top of the stored games and start-up
    // action removed above.
    project.OptionFlags |= TPzCustomJigsawProject::kHighScoresOff;
    project.Title = {};
}

} // namespace package
