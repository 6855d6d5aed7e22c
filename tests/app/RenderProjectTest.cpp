// jigsaw-tool render run on a project, as an author runs it: the game's own set-up of the
// picture (wallpaper, preview window, pieces) saved as a PNG, and solved on request.
#include "support/ToolRunner.h"

#include "graphics/JpegCodec.h"
#include "graphics/PngCodec.h"
#include "package/JigsawProject2.h"
#include "rtl/FileStream.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a bitmap of the given size with every pixel set to one colour; the test encodes these as
// JPEG pictures so each picture has one colour that can be counted in the rendered frame.
graphics::TBitmap32 Filled(int width, int height, graphics::TColor32 color)
{
    graphics::TBitmap32 bitmap(width, height);
    bitmap.Clear(color);
    return bitmap;
}

graphics::TBitmap32 ReadPNG(const QString& path)
{
    QFile file(path);
    // A missing or unreadable output file yields an empty bitmap, so the size assertions below
    // fail instead of the test crashing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return graphics::DecodePNG({reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(bytes.size())});
}

TEST(RenderProject, TheFirstFrameShowsWallpaperPreviewAndPiecesAndSolves)
{
    QTemporaryDir dir;
    package::TJigsawProject2 project;
    project.TemplateLibraryPath = JIGSAW_TEMPLATES;
    // With the preview shown at start, the preview window is drawn as well, and its red pixels are
    // counted together with the pieces.
    project.OptionFlags = package::TPzCustomJigsawProject::kPreviewAtStart;
    package::TBMPData& picture = project.AddPicture(package::TJigsawProject2::TPictureKind::Puzzle);
    picture.name = "Red";
    picture.data = graphics::EncodeJPEG(Filled(320, 240, 0xFFD02020));
    package::TBMPData& wallpaper = project.AddPicture(package::TJigsawProject2::TPictureKind::Wallpaper);
    wallpaper.data = graphics::EncodeJPEG(Filled(64, 64, 0xFF2050D0));
    // Picture 0 is the red puzzle picture and picture 1 the blue wallpaper, so this points the
    // background at the wallpaper.
    project.BackgroundWallpaperIndex = 1;
    project.WallpaperStyles.back().style = 2; // tiled over the play area
    const QString path = dir.filePath(QStringLiteral("game.prj"));
    {
        // Ending the stream's scope before the tool runs lets the saved project be read back
        // whole.
        rtl::TFileStream file(path.toStdString(), rtl::TFileStream::Mode::Create);
        project.SaveToStream(file);
    }

    const QString out = dir.filePath(QStringLiteral("frame.png"));
    const auto run = testing_support::RunTool(QStringLiteral(JIGSAW_TOOL),
                                              {QStringLiteral("render"), path, QStringLiteral("--band"), QStringLiteral("0"),
                                               QStringLiteral("--size"), QStringLiteral("640x480"), QStringLiteral("--seed"),
                                               QStringLiteral("5"), QStringLiteral("--out"), out});
    // On failure the tool's error output is printed to show why.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const graphics::TBitmap32 frame = ReadPNG(out);
    ASSERT_EQ(frame.Width(), 640);
    ASSERT_EQ(frame.Height(), 480);
    int blue = 0, red = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const graphics::TColor32 c = frame.Pixel(x, y);
            // Colours are held as 0xAARRGGBB, so red is bits 16 to 23 and blue the low byte; the
            // loose thresholds leave room for JPEG shifting 0xD0 and 0x20 a little.
            const int r = (c >> 16) & 0xFF, b = c & 0xFF;
            blue += b > 180 && r < 80;
            red += r > 180 && b < 80;
        }
    // More than a quarter of the 640 x 480 = 307200 pixels, that is over 76800, must be wallpaper
    // blue.
    EXPECT_GT(blue, 640 * 480 / 4) << "the wallpaper";
    // More than half of the picture's own 320 x 240 = 76800 pixels, that is over 38400, must be
    // red.
    EXPECT_GT(red, 320 * 240 / 2) << "the pieces and the preview";

    // The second run passes no size and asks for the solved state; only its exit code and the word
    // "solved" on standard output are checked.
    const auto solved = testing_support::RunTool(QStringLiteral(JIGSAW_TOOL),
                                                 {QStringLiteral("render"), path, QStringLiteral("--band"), QStringLiteral("0"),
                                                  QStringLiteral("--solve"), QStringLiteral("--out"), out});
    EXPECT_EQ(solved.exitCode, 0) << solved.out.toStdString() << solved.err.toStdString();
    EXPECT_TRUE(solved.out.contains("solved"));

    // The project holds one puzzle picture, so asking for picture 3 must fail with a message that
    // names it.
    const auto missing = testing_support::RunTool(QStringLiteral(JIGSAW_TOOL),
                                                  {QStringLiteral("render"), path, QStringLiteral("--picture"), QStringLiteral("3")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("no picture 3")) << missing.err.toStdString();
}

} // namespace
