// A picture of the player's own: every format the toolkit reads plays, a huge JPEG is decoded
// no larger than the cut uses, and a file that cannot be played is refused by name.
#include "package/OwnPicture.h"

#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Fills the picture red and paints its top-left quarter blue, so one sample in each corner shows
// that the picture was neither flipped nor shifted.
QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(20, 40, 220));
    return image;
}

// ASSERT_TRUE here leaves only this helper on failure; the calling test goes on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(OwnPicture, EveryFormatTheToolkitReadsDecodesToThePicture)
{
    QTemporaryDir dir;
    // (GIF and WebP take the toolkit's path as PNG and BMP do; the toolkit writes neither.)
    for (const char* format : {"png", "bmp", "jpg"}) {
        SCOPED_TRACE(format);
        const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(format));
        // QImage writes a real file in each format for LoadOwnPicture to read.
        ASSERT_TRUE(Quadrants(64, 48).save(path, format));
        EXPECT_TRUE(package::IsPictureFile(path));
        const graphics::TBitmap32 picture = package::LoadOwnPicture(path);
        ASSERT_EQ(picture.Width(), 64);
        ASSERT_EQ(picture.Height(), 48);
        // In the 64x48 picture, (8,8) lies in the blue top-left quarter and (56,40) in the red
        // remainder.
        const graphics::TColor32 topLeft = picture.Pixel(8, 8), bottomRight = picture.Pixel(56, 40);
        // The top byte must be fully opaque. The checks read blue from the low byte and red from
        // bits 16 to 23.
        EXPECT_EQ(topLeft >> 24, 0xFFu);
        EXPECT_GT(topLeft & 0xFF, 150u);               // blue
        EXPECT_GT((bottomRight >> 16) & 0xFF, 150u);   // red
    }
    // Known by its bytes whatever its name; a project is not a picture.
    const QString unnamed = dir.filePath(QStringLiteral("photo"));
    // A file without an extension must still be recognised from its content.
    ASSERT_TRUE(Quadrants(16, 16).save(unnamed, "png"));
    EXPECT_TRUE(package::IsPictureFile(unnamed));
    // A .prj file made of four leading bytes and 64 zero bytes must not be taken for a picture.
    WriteBytes(dir.filePath(QStringLiteral("game.prj")), QByteArray("\x03PZZ", 4) + QByteArray(64, '\0'));
    EXPECT_FALSE(package::IsPictureFile(dir.filePath(QStringLiteral("game.prj"))));
    // Only the folder and the last extension are stripped; spaces and digits in the name are kept.
    EXPECT_EQ(package::OwnPictureName(dir.filePath(QStringLiteral("Holiday 2024.jpeg"))), "Holiday 2024");
}

TEST(OwnPicture, AHugeJpegIsDecodedAtTheScaleTheCutNeeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    // A single fill colour keeps the encoded JPEG small while its pixel size stays huge.
    graphics::TBitmap32 huge(9600, 7200);
    huge.Clear(0xFF336699u);
    const std::vector<uint8_t> jpeg = graphics::EncodeJPEG(huge, 80);
    WriteBytes(path, QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())));
    const graphics::TBitmap32 picture = package::LoadOwnPicture(path);
    // A half is still 4000 wide; a quarter would not be.
    EXPECT_EQ(picture.Width(), 4800);
    EXPECT_EQ(picture.Height(), 3600);
}

TEST(OwnPicture, AFileThatCannotBePlayedIsRefusedByName)
{
    QTemporaryDir dir;
    QImage photo = Quadrants(64, 48);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "jpg");
    }
    // Each bad file trips a different check: an empty file, plain text behind a picture extension,
    // and a JPEG cut to its first half.
    WriteBytes(dir.filePath(QStringLiteral("empty.jpg")), {});
    WriteBytes(dir.filePath(QStringLiteral("text.png")), "no picture in here");
    WriteBytes(dir.filePath(QStringLiteral("cut.jpg")), jpeg.left(jpeg.size() / 2));
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"missing.jpg", "does not exist"}, {"empty.jpg", "empty"}, {"text.png", "format"},
                 {"cut.jpg", "cannot be played"}, {"", "regular file"}}; // "": the folder itself
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty name yields the temporary folder's own path.
        const QString path = dir.filePath(QLatin1String(c.name));
        try {
            package::LoadOwnPicture(path);
            ADD_FAILURE() << "not refused";
        } catch (const package::EOwnPictureError& error) {
            const std::string message = error.what();
            // The message must contain the path with native separators as well as the reason
            // fragment for that case.
            EXPECT_NE(message.find(QDir::toNativeSeparators(path).toStdString()), std::string::npos) << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
        }
    }
}

// MakeOwnPictureFrame reshapes a game project into a frame for the player's own pictures. Puzzle
// pictures, piece-count records and startup scripts are removed, wallpapers stay, and the template
// library is read from a file.
TEST(OwnPicture, AGameBecomesTheFrameOfOwnPicturesWithTheWholeTemplateLibrary)
{
    package::TJigsawProject2 project;
    project.AddPicture(package::TJigsawProject2::TPictureKind::Puzzle).name = "first";
    project.AddPicture(package::TJigsawProject2::TPictureKind::Wallpaper).name = "wood";
    project.AddPicture(package::TJigsawProject2::TPictureKind::Puzzle).name = "second";
    project.AddPicture(package::TJigsawProject2::TPictureKind::Wallpaper).name = "blue";
    // Index 3 is the blue wallpaper. Once the two puzzles are gone it must point at index 1, which
    // the check reads back through the index.
    project.BackgroundWallpaperIndex = 3;
    project.PieceCountRecords.push_back({});
    project.StartupAction.AddScript();
    project.OptionFlags = 0;
    project.Title.text = "Nature";
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("all.pzkt"));
    // The library's contents mean nothing to this test; the frame must copy them byte for byte.
    WriteBytes(library, QByteArray("templates"));

    package::MakeOwnPictureFrame(project, library.toStdString());
    ASSERT_EQ(project.Pictures.size(), 2u);
    EXPECT_EQ(project.Pictures[size_t(project.BackgroundWallpaperIndex)].name, "blue");
    EXPECT_EQ(project.PuzzlePictureCount(), 0);
    EXPECT_TRUE(project.PieceCountRecords.empty());
    EXPECT_EQ(project.StartupAction.ScriptCount(), 0);
    // The frame also turns high scores off and replaces the title.
    EXPECT_TRUE(project.OptionFlags & package::TPzCustomJigsawProject::kHighScoresOff);
    EXPECT_EQ(project.Title.text, "Vellacort Jigsaw");
    EXPECT_EQ(std::string(project.CuttingTemplates.begin(), project.CuttingTemplates.end()), "templates");
    // A library file that does not exist makes the call throw.
    EXPECT_THROW(package::MakeOwnPictureFrame(project, dir.filePath(QStringLiteral("none.pzkt")).toStdString()),
                 std::exception);
}

} // namespace
