// Puzzle pictures from the nature photographs of the MATE desktop backgrounds (GPL-2+).
#include "DemoContent.h"

#include "graphics/Bitmap32.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"
#include "rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace demo {

namespace {

// All puzzle pictures are scaled to this width. The height follows each photograph's proportions.
constexpr int kPictureWidth = 1024;
constexpr int kJpegQuality = 88;
// The demo starts at 25 to 50 pieces: a first game of a few minutes, "Easy" in the
// high-score tables. The difficulty command changes it.
constexpr int kMinPieces = 25, kMaxPieces = 50;

// "FreshFlower.jpg" -> "Fresh Flower".
std::string TitleFromFileName(const QString& fileName)
{
    // completeBaseName strips only the last suffix.
    const QString base = QFileInfo(fileName).completeBaseName();
    QString title;
    for (qsizetype i = 0; i < base.size(); ++i) {
        // A space goes in only where a lower-case letter meets an upper-case one, so "NewYORK"
        // becomes "New YORK".
        if (i > 0 && base[i].isUpper() && base[i - 1].isLower())
            title += u' ';
        title += base[i];
    }
    return title.toStdString();
}

std::vector<uint8_t> ScaledJpeg(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception("cannot read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    graphics::TBitmap32 photo = graphics::DecodeJPEG(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
    // The height is rounded to the nearest pixel. For example, 1920 × 1080 gives (1080·1024 + 960)
    // / 1920 = 576.5, which truncates to 576.
    const int height = (photo.Height() * kPictureWidth + photo.Width() / 2) / photo.Width();
    graphics::TBitmap32 scaled;
    scaled.Assign(photo.AsImage().scaled(kPictureWidth, height, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
    return graphics::EncodeJPEG(scaled, kJpegQuality);
}

} // namespace

void AddPuzzlePictures(package::TJigsawProject2& project, const std::string& photoFolder, int maxPictures)
{
    const QDir folder(QString::fromStdString(photoFolder));
    // Name order makes the choice of pictures the same on every build.
    QStringList files = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw rtl::Exception("no photographs (*.jpg) in " + photoFolder);
    // Keeps the first maxPictures names in sorted order.
    if (files.size() > maxPictures)
        files.resize(maxPictures);
    // The same range is set project-wide and, below, on each picture's own record.
    project.PieceCountMin = kMinPieces;
    project.PieceCountMax = kMaxPieces;
    // Picture numbers run from 1 in sorted-name order.
    uint32_t id = 1; // fixed IDs keep the build reproducible
    for (const QString& file : files) {
        package::TBMPData& picture =
            project.AddPicture(package::TJigsawProject2::TPictureKind::Puzzle, id);
        picture.name = TitleFromFileName(file);
        picture.data = ScaledJpeg(folder.filePath(file));
        package::TPieceCountRecord* range = project.FindPieceCountRecord(id);
        range->minimum = kMinPieces;
        range->maximum = kMaxPieces;
        ++id;
    }
}

} // namespace demo
