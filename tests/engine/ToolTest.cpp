// jigsaw-tool templates, cut and inspect of saved games, run as the program.
#include "support/JpegRepeatingAScan.h"
#include "support/ToolRunner.h"
#include "EngineFixtures.h"

#include "engine/PzJigsawCreator.h"
#include "graphics/PngCodec.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::ToolRun;

// Runs the jigsaw-tool executable named by JIGSAW_TOOL and returns its exit code and its output
// and error bytes.
ToolRun Tool(const QStringList& args)
{
    return testing_support::RunTool(QStringLiteral(JIGSAW_TOOL), args);
}

// A file that cannot be opened reads as empty, which the isEmpty checks rely on.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder holding a template library made with seed 4 and a 400 x
// 300 PNG picture.
class ToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        library = dir.filePath(QStringLiteral("all.pzkt"));
        // The library must be built before any test, so a failed run stops the test here.
        ASSERT_EQ(Tool({QStringLiteral("templates"), library, QStringLiteral("--seed"), QStringLiteral("4")}).exitCode, 0);
        picture = dir.filePath(QStringLiteral("picture.png"));
        const std::vector<uint8_t> png = graphics::EncodePNG(enginetest::Picture(400, 300));
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<qint64>(png.size()));
    }

    QTemporaryDir dir;
    QString library;
    QString picture;
};

} // namespace

TEST_F(ToolTest, TemplatesAreTheSameForASeedAndLoad)
{
    const QString again = dir.filePath(QStringLiteral("again.pzkt")), other = dir.filePath(QStringLiteral("other.pzkt"));
    ASSERT_EQ(Tool({QStringLiteral("templates"), again, QStringLiteral("--seed"), QStringLiteral("4")}).exitCode, 0);
    ASSERT_EQ(Tool({QStringLiteral("templates"), other, QStringLiteral("--seed"), QStringLiteral("5")}).exitCode, 0);
    // Seed 4 gives identical bytes again, and seed 5 gives different ones.
    EXPECT_EQ(ReadAll(library), ReadAll(again));
    EXPECT_NE(ReadAll(library), ReadAll(other));
    engine::TPzJigsawPieceCollection collection;
    // The library loads through the engine and holds every default size class.
    collection.LoadTemplatesFromFile(library.toStdString());
    EXPECT_EQ(collection.SizeClasses().size(), engine::TTemplateGenerator::DefaultSizeClasses().size());
    // A missing path is a usage error and exits with 2; failures while working exit with 1.
    EXPECT_EQ(Tool({QStringLiteral("templates")}).exitCode, 2);
}

TEST_F(ToolTest, CutDescribesWritesAndSavesThePieces)
{
    const QString pngs = dir.filePath(QStringLiteral("pieces")), saved = dir.filePath(QStringLiteral("game.jsw"));
    const QString sheet = dir.filePath(QStringLiteral("sheet.png")), assembled = dir.filePath(QStringLiteral("assembled.png"));
    // Band 1 with seed 9 prints JSON and writes the piece PNGs, a sheet, the assembled picture and
    // a saved game.
    const ToolRun run = Tool({QStringLiteral("cut"), picture, QStringLiteral("--templates"), library, QStringLiteral("--band"),
                              QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("9"), QStringLiteral("--json"),
                              QStringLiteral("--png"), pngs, QStringLiteral("--sheet"), sheet, QStringLiteral("--assembled"),
                              assembled, QStringLiteral("--save-game"), saved});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject cut = QJsonDocument::fromJson(run.out).object();
    const int columns = cut[QStringLiteral("columns")].toInt(), rows = cut[QStringLiteral("rows")].toInt();
    // Band 1 gives between 25 and 50 pieces.
    EXPECT_GE(columns * rows, 25);
    EXPECT_LE(columns * rows, 50);
    // The cut width is a whole number of cells.
    EXPECT_EQ(cut[QStringLiteral("cutWidth")].toInt(), columns * cut[QStringLiteral("cellWidth")].toInt());
    const QJsonArray pieces = cut[QStringLiteral("pieces")].toArray();
    ASSERT_EQ(pieces.size(), columns * rows);
    for (int i = 0; i < pieces.size(); ++i) {
        const QJsonObject p = pieces[i].toObject();
        // Pieces are listed row by row, so index i is at row i / columns and column i % columns.
        EXPECT_EQ(p[QStringLiteral("row")].toInt(), i / columns);
        EXPECT_EQ(p[QStringLiteral("col")].toInt(), i % columns);
        const QJsonArray edges = p[QStringLiteral("edges")].toArray(), sizes = p[QStringLiteral("imageSizes")].toArray();
        if (i % columns < columns - 1) {
            // Entry 2 of a piece's edges must equal entry 0 of its right neighbour's edges, so
            // neighbours share the edge.
            EXPECT_EQ(edges[2], pieces[i + 1].toObject()[QStringLiteral("edges")].toArray()[0]);
        }
        EXPECT_EQ(p[QStringLiteral("rotation")].toInt(), 0);
        EXPECT_GT(sizes[0].toInt(), 0);
        EXPECT_EQ(sizes[1].toInt(), 0); // no --rotation: one image
        // Each piece image is named piece_<row>_<col>.png inside the pieces folder.
        const QString png = QDir(pngs).filePath(QStringLiteral("piece_%1_%2.png").arg(i / columns).arg(i % columns));
        const QByteArray bytes = ReadAll(png);
        const graphics::TBitmap32 image =
            graphics::DecodePNG({reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
        // The PNG's size must match the width and height in the JSON.
        EXPECT_EQ(image.Width(), p[QStringLiteral("width")].toInt());
        EXPECT_EQ(image.Height(), p[QStringLiteral("height")].toInt());
    }
    EXPECT_FALSE(ReadAll(sheet).isEmpty());
    EXPECT_FALSE(ReadAll(assembled).isEmpty());

    // Inspect reads the saved game back as JSON: format saved-game, version 6, the same columns,
    // and difficulty 1.
    const ToolRun inspect = Tool({QStringLiteral("inspect"), saved});
    ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
    const QJsonObject game = QJsonDocument::fromJson(inspect.out).object();
    EXPECT_EQ(game[QStringLiteral("format")].toString(), QStringLiteral("saved-game"));
    EXPECT_EQ(game[QStringLiteral("version")].toInt(), 6);
    EXPECT_EQ(game[QStringLiteral("columns")].toInt(), columns);
    EXPECT_EQ(game[QStringLiteral("difficulty")].toInt(), 1);
    const QJsonArray records = game[QStringLiteral("records")].toArray();
    ASSERT_EQ(records.size(), pieces.size());
    for (int i = 0; i < records.size(); ++i) {
        // The saved records keep the x and homeY that cut reported, in the same order.
        EXPECT_EQ(records[i].toObject()[QStringLiteral("x")], pieces[i].toObject()[QStringLiteral("x")]);
        EXPECT_EQ(records[i].toObject()[QStringLiteral("homeY")], pieces[i].toObject()[QStringLiteral("homeY")]);
    }
}

TEST_F(ToolTest, CutGivesTheAskedPieceCountWithinATenth)
{
    // One small count and one large count are tried, both with rotation on.
    for (const int n : {12, 150}) {
        SCOPED_TRACE(n);
        const ToolRun run = Tool({QStringLiteral("cut"), picture, QStringLiteral("--templates"), library,
                                  QStringLiteral("--pieces"), QString::number(n), QStringLiteral("--seed"),
                                  QStringLiteral("3"), QStringLiteral("--rotation"), QStringLiteral("--json")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject cut = QJsonDocument::fromJson(run.out).object();
        const int pieces = cut[QStringLiteral("pieces")].toArray().size();
        EXPECT_EQ(pieces, cut[QStringLiteral("columns")].toInt() * cut[QStringLiteral("rows")].toInt());
        // The piece count must be within a tenth of the request. For 150 that means 135 to 165;
        // for 12 it means 11 to 13.
        EXPECT_LE(std::abs(pieces - n) * 10, n) << pieces;
    }
    // A count of 0 is a usage error.
    EXPECT_EQ(Tool({QStringLiteral("cut"), picture, QStringLiteral("--pieces"), QStringLiteral("0")}).exitCode, 2);
}

TEST_F(ToolTest, CutReportsBadInput)
{
    // Usage errors exit with 2: cut without a picture, and band 9.
    EXPECT_EQ(Tool({QStringLiteral("cut")}).exitCode, 2);
    EXPECT_EQ(Tool({QStringLiteral("cut"), picture, QStringLiteral("--band"), QStringLiteral("9")}).exitCode, 2);
    const ToolRun missing = Tool({QStringLiteral("cut"), picture, QStringLiteral("--templates"), dir.filePath(QStringLiteral("none.pzkt"))});
    // A missing template file is a working failure, exits with 1, and names the file.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.pzkt"));
    const QString broken = dir.filePath(QStringLiteral("broken.jsw"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A 7-byte file is too short for the 20 bytes read first, as the expected message states.
    file.write(QByteArray::fromHex("af390100060000"));
    file.close();
    const ToolRun inspect = Tool({QStringLiteral("inspect"), broken});
    EXPECT_EQ(inspect.exitCode, 1);
    EXPECT_TRUE(inspect.err.contains("broken.jsw: Error (Stream read error: 20 bytes needed at offset 0, 7 left)"))
        << inspect.err.toStdString();

    // A picture that repeats a scan thousands of times kept the decoder busy for a minute.
    const QString scans = dir.filePath(QStringLiteral("scans.jpg"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    // The JPEG repeats one scan 2000 times. The decoder refuses more than 100 scans, and the tool
    // exits with 1 and names the file.
    const std::vector<uint8_t> jpeg = testing_support::JpegRepeatingAScan(image, 2000);
    QFile scanFile(scans);
    ASSERT_TRUE(scanFile.open(QIODevice::WriteOnly));
    scanFile.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size()));
    scanFile.close();
    const ToolRun cut = Tool({QStringLiteral("cut"), scans, QStringLiteral("--templates"), library});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.err.contains("scans.jpg: JPEG error: the picture has more than 100 scans")) << cut.err.toStdString();
}

TEST(ToolCommandLine, EveryCommandAnswersHelpAndTheToolPrintsOnlyItsOwnMessages)
{
    // As root without a login session: the toolkit would note the missing runtime folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Without the variable, the toolkit could print its own note on stderr, which the checks below
    // must not see.
    qunsetenv("XDG_RUNTIME_DIR");
    const ToolRun list = Tool({QStringLiteral("--help")});
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.err, QByteArray());
    // The command names are the first words of the usage lines under "Commands:".
    QStringList names;
    // Command names are taken from lines indented by exactly two spaces that are not option lines.
    for (const QByteArray& line : list.out.split('\n'))
        if (line.startsWith("  ") && !line.startsWith("   ") && !line.trimmed().startsWith("--"))
            names << QString::fromUtf8(line.trimmed().split(' ').first());
    ASSERT_TRUE(names.contains(QStringLiteral("templates"))) << list.out.toStdString();
    ASSERT_TRUE(names.contains(QStringLiteral("inspect"))) << list.out.toStdString();
    for (const QString& name : names) {
        for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const ToolRun run = Tool({name, help});
            EXPECT_EQ(run.exitCode, 0) << name.toStdString() << " " << help.toStdString();
            // Each command prints its usage on stdout starting with "Usage: jigsaw-tool <name> ",
            // exits with 0, and writes nothing on stderr.
            EXPECT_TRUE(run.out.startsWith("Usage: jigsaw-tool " + name.toUtf8() + " ")) << run.out.toStdString();
            EXPECT_EQ(run.err, QByteArray()) << name.toStdString();
        }
    }
    QTemporaryDir dir;
    // The templates command without a seed also succeeds and stays silent on stderr.
    const ToolRun made = Tool({QStringLiteral("templates"), dir.filePath(QStringLiteral("all.pzkt"))});
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_EQ(made.err, QByteArray());
    // The variable is put back only if it was set before.
    if (!runtime.isNull())
        qputenv("XDG_RUNTIME_DIR", runtime);
}
