// jigsaw-tool render run as the program: a picture laid out, solved by the board's own
// automatic solve, and the play area saved.
#include "support/ToolRunner.h"
#include "graphics/Bitmap32.h"
#include "graphics/PngCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::ToolRun;

// Runs the tool binary whose path is built in as JIGSAW_TOOL; the result carries its exit code and
// its captured output.
ToolRun Tool(const QStringList& args)
{
    return testing_support::RunTool(QStringLiteral(JIGSAW_TOOL), args);
}

// Gives an empty bitmap when the file cannot be opened, so the size assertions below fail instead
// of reading a missing file.
graphics::TBitmap32 ReadPNG(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return graphics::DecodePNG({reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(bytes.size())});
}

} // namespace

TEST(BoardRenderTest, SolvedPuzzleLiesWholeInTheCorner)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    graphics::TBitmap32 picture(320, 240);
    // Red runs from 40 to 239 across the columns, green equals the row, and blue stays at 0xC0, so
    // blue exceeds green in the picture's top 192 rows.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            picture.SetPixel(x, y, 0xFF000000u | uint32_t(40 + x * 200 / 320) << 16 | uint32_t(y) << 8 | 0xC0u);
    const QString source = dir.filePath(QStringLiteral("picture.png"));
    const std::vector<uint8_t> png = graphics::EncodePNG(picture);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<qint64>(png.size()));
    file.close();

    // Both passes write to the same out.png, so each pass reads only its own render.
    for (const bool rotation : {false, true}) {
        SCOPED_TRACE(rotation ? "with rotation" : "without rotation");
        const QString out = dir.filePath(QStringLiteral("out.png"));
        QStringList args{QStringLiteral("render"), source, QStringLiteral("--band"), QStringLiteral("0"),
                         QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--size"),
                         QStringLiteral("640x480"), QStringLiteral("--solve"), QStringLiteral("--out"), out};
        if (rotation)
            args << QStringLiteral("--rotation");
        const ToolRun run = Tool(args);
        // The tool's output is printed when the exit code is wrong.
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("solved"));
        const graphics::TBitmap32 shown = ReadPNG(out);
        ASSERT_EQ(shown.Width(), 640);
        ASSERT_EQ(shown.Height(), 480);
        // The picture inside the top-left corner, the plain background beyond it.
        EXPECT_NE(shown.Pixel(100, 100), 0xFF7F7F7Fu);
        EXPECT_GT(graphics::BlueOf(shown.Pixel(100, 100)), graphics::GreenOf(shown.Pixel(100, 100))); // the picture's own colour
        EXPECT_EQ(shown.Pixel(600, 450), 0xFF7F7F7Fu);
    }
    // Asking for a render with no picture or options must end with exit code 2.
    EXPECT_EQ(Tool({QStringLiteral("render")}).exitCode, 2);
}
