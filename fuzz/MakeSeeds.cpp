// fuzz_make_seeds OUT: writes the seed inputs of the newer fuzz targets into OUT/<target>,
// each a small valid file made by the program's own writers plus a few cut-off copies.
#include "GifWriter.h"

#include "engine/JigsawDataType.h"
#include "engine/JigsawFile.h"
#include "engine/PzPieceTemplate.h"
#include "engine/TemplateGenerator.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/PngCodec.h"
#include "package/GameExecutableBuilder.h"
#include "package/GamePackage.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"
#include "rtl/SafeFile.h"
#include "skins/PzThemeBitmap.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The first channel argument grows across, the second down, the third stays 128 and the last drops
// by one per column; at width 24, column 12 gets 12*255/24 = 127.
graphics::TBitmap32 Gradient(int width, int height)
{
    graphics::TBitmap32 bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.Bits()[y * width + x] =
                graphics::Color32(static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height), 128,
                                  static_cast<uint8_t>(255 - x));
    return bitmap;
}

// Writes seed files under one root folder, with one subfolder per fuzz target, made when first
// needed.
class SeedWriter {
public:
    explicit SeedWriter(const QString& root) : root_(root) {}

    // Writes prefix + bytes as name, and cut-off copies at a third and two thirds.
    void Write(const char* target, const std::string& name, const Bytes& bytes, Bytes prefix = {})
    {
        QDir(root_).mkpath(QString::fromLatin1(target));
        const std::string folder = QDir(root_).filePath(QString::fromLatin1(target)).toStdString() + "/";
        // Each file gets the whole prefix and then the first length bytes of the body, so the cut
        // copies still carry the selector byte that routes them inside their target.
        const auto put = [&](const std::string& file, size_t length) {
            Bytes content = prefix;
            content.insert(content.end(), bytes.begin(), bytes.begin() + static_cast<long>(length));
            rtl::WriteFileReplacing(folder + file, content);
        };
        // For a 100-byte body, the cut copies keep 33 and 66 bytes.
        put(name, bytes.size());
        put(name + "-cut1", bytes.size() / 3);
        put(name + "-cut2", bytes.size() * 2 / 3);
    }

private:
    QString root_;
};

// Encodes through Qt's JPEG writer into an in-memory buffer, with progressive scans requested.
Bytes ProgressiveJpeg(const graphics::TBitmap32& bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(bitmap.AsImage());
    return {bytes.begin(), bytes.end()};
}

// An icon file of one PNG entry.
Bytes Icon(const Bytes& png, int size)
{
    rtl::TMemoryStream s;
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    // A six-byte header (reserved zero, type 1, one image) and one 16-byte directory entry come
    // first, which is why the image data starts at offset 22.
    f.WriteWord(0, s);
    f.WriteWord(1, s); // icon
    f.WriteWord(1, s); // one entry
    f.WriteByte(static_cast<uint8_t>(size), s);
    f.WriteByte(static_cast<uint8_t>(size), s);
    f.WriteByte(0, s); // no palette
    f.WriteByte(0, s);
    f.WriteWord(1, s);  // planes
    f.WriteWord(32, s); // bits per pixel
    f.WriteInteger(static_cast<int32_t>(png.size()), s);
    f.WriteInteger(22, s);
    s.WriteBuffer(png.data(), static_cast<int64_t>(png.size()));
    return s.TakeBytes();
}

void WriteImages(SeedWriter& out)
{
    const graphics::TBitmap32 picture = Gradient(24, 16);
    // The prefix byte picks the decoder in the image target, which takes the first byte modulo 6:
    // 0 JPEG, 1 BMP, 2 PNG, 3 GIF, 4 icon, 5 package picture.
    out.Write("images", "jpeg", graphics::EncodeJPEG(picture), {0});
    out.Write("images", "package-picture", graphics::EncodeJPEG(Gradient(32, 24)), {5});
    out.Write("images", "jpeg-progressive", ProgressiveJpeg(picture), {0});
    out.Write("images", "bmp24", graphics::EncodeBMP(picture), {1});
    out.Write("images", "bmp32", graphics::EncodeBMP(picture, 32), {1});
    out.Write("images", "png", graphics::EncodePNG(picture), {2});
    TestGifFrame first{0, 0, 4, 3, Bytes(12, 1), 10, 1, -1, false};
    TestGifFrame second{1, 1, 2, 2, {0, 1, 2, 0}, 20, 2, 0, true};
    out.Write("images", "gif", WriteTestGif(4, 3, {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 0, {first, second}), {3});
    out.Write("images", "ico", Icon(graphics::EncodePNG(Gradient(16, 16)), 16), {4});
}

// The first size class of the library with its templates: small enough to fuzz quickly.
engine::TTemplateSet SmallTemplateSet()
{
    // Generates the library with argument 1, then keeps only the first size class and the
    // templates whose index is 0, so each kept template refers to the one class left.
    engine::TTemplateSet library = engine::TTemplateGenerator(1).MakeLibrary();
    engine::TTemplateSet set;
    set.SizeClasses.push_back(library.SizeClasses.front());
    for (const engine::TPzPieceTemplate& t : library.Templates)
        if (t.SizeClassIndex == 0)
            set.Templates.push_back(t);
    return set;
}

void WriteTemplateSets(SeedWriter& out, const Bytes& block)
{
    // Prefix 1 is odd, so the template-set target reads these bytes as the whole block.
    out.Write("template-set", "block", block, {1});
    // The inflated data alone: the target compresses inputs with an even first byte itself.
    rtl::TMemoryStream packed(Bytes(block.begin() + 4, block.end())), data;
    // The first four bytes hold the length integer that frames the compressed data, the same
    // framing the target adds itself; skipping them leaves only the zlib stream to inflate.
    rtl::StreamFunc().DecompressStream(packed, data);
    out.Write("template-set", "data", data.Bytes(), {0});
}

// Writes the older saved-game layout field by field: magic, version, a 2x1 grid and a scale, then
// the fields each version added, then the records.
Bytes OldSavedGame(int version, const engine::TJigsawArrayData& records)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    rtl::TMemoryStream s;
    f.WriteInteger(engine::TJigsawFile::kMagic, s);
    f.WriteInteger(version, s);
    f.WriteInteger(2, s); // columns
    f.WriteInteger(1, s); // rows
    // The scale goes out as the raw bit pattern of the float, copied with memcpy so no conversion
    // changes it.
    const float scale = 1.5f;
    int32_t bits;
    std::memcpy(&bits, &scale, sizeof bits);
    f.WriteInteger(bits, s);
    // Versions 2 and up add the game time, 3 and up the program path and 4 and up the picture ID;
    // version 5 gets the same fields as 4 from this function.
    if (version >= 2)
        f.WriteInteger(75, s); // game time
    if (version >= 3)
        f.WriteString("C:\\Games\\jigsaw.exe", s);
    if (version >= 4)
        f.WriteInteger(3, s); // picture ID
    engine::WriteRecords(records, s);
    return s.TakeBytes();
}

void WriteSavedGames(SeedWriter& out, const QString& work)
{
    engine::TJigsawArrayData records(2);
    records[0].RightEdge = 1;
    records[1].LeftEdge = 2;
    records[1].X = 40;
    records[1].Rotation = 1;
    for (int version = 1; version <= 5; ++version)
        out.Write("saved-game", "version" + std::to_string(version), OldSavedGame(version, records));

    engine::TJigsawFile file;
    file.Columns = 2;
    file.Rows = 1;
    file.Records = records;
    file.KeepRecords = true;
    file.ProgramPath = "/usr/games/jigsaw";
    const std::string path = QDir(work).filePath(QStringLiteral("game.jsw")).toStdString();
    // Version 6 comes from the program's own writer, through a file in the work folder that is
    // then read back as bytes.
    file.Save(path);
    rtl::TMemoryStream saved;
    saved.LoadFromFile(path);
    out.Write("saved-game", "version6", saved.Bytes());
    // A picture after the records, as old versions could carry.
    Bytes withPicture = OldSavedGame(3, records);
    const Bytes bmp = graphics::EncodeBMP(Gradient(4, 3));
    withPicture.insert(withPicture.end(), bmp.begin(), bmp.end());
    out.Write("saved-game", "version3-picture", withPicture);
}

void WriteSkinStreams(SeedWriter& out)
{
    // The two items set different fields: a border with split type 3, and width and height with
    // split type 4.
    skins::TPzThemeBitmapCollection theme;
    skins::TPzThemeBitmapItem& frame = theme.Add();
    frame.SkinName = "window";
    frame.SplitType = 3;
    frame.Border = 2;
    frame.SetBitmap(Gradient(12, 12));
    skins::TPzThemeBitmapItem& grid = theme.Add();
    grid.SkinName = "buttons";
    grid.SplitType = 4;
    grid.Width = 2;
    grid.Height = 1;
    grid.SetBitmap(Gradient(8, 4));
    rtl::TMemoryStream stream;
    theme.SaveToStream(stream);
    // In the skin target an even first byte reads theme bitmaps, and odd bytes 1 and 3 both reach
    // the collection loader; 3 also has the bit of value 2 that is passed as the loader's second
    // argument.
    out.Write("skin-stream", "theme", stream.Bytes(), {0});
    out.Write("skin-stream", "collection-bmp", graphics::EncodeBMP(Gradient(6, 4)), {1});
    out.Write("skin-stream", "collection-jpeg", graphics::EncodeJPEG(Gradient(6, 4)), {3});
}

void WriteGameFile(SeedWriter& out, const QString& work, const Bytes& templateBlock)
{
    const auto file = [&](const char* name) { return QDir(work).filePath(QString::fromLatin1(name)).toStdString(); };
    // The builder is given the saved project stream, the project, one extra JPEG, the output path
    // and an eight-byte stub player starting with MZ; the built file is read back whole as the
    // seed.
    rtl::WriteFileReplacing(file("all.pzkt"), templateBlock);
    rtl::WriteFileReplacing(file("player"), Bytes{'M', 'Z', 0x90, 0, 3, 0, 0, 0});
    rtl::WriteFileReplacing(file("picture.jpg"), graphics::EncodeJPEG(Gradient(40, 30)));

    package::TJigsawProject2 project;
    project.TemplateLibraryPath = file("all.pzkt");
    project.AddPicture(package::TJigsawProject2::TPictureKind::Puzzle).data = graphics::EncodeJPEG(Gradient(48, 32));
    rtl::TMemoryStream stream;
    project.SaveToStream(stream);
    package::BuildGameExecutable(stream, project, {file("picture.jpg")}, file("game"), file("player"));
    rtl::TMemoryStream game;
    game.LoadFromFile(file("game"));
    out.Write("game-file", "game", game.Bytes());
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QGuiApplication starts, so the tool runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "Usage: fuzz_make_seeds OUT\n";
        return 2;
    }
    // Holds the intermediate files and is removed when main returns.
    QTemporaryDir work;
    SeedWriter out(QString::fromLocal8Bit(argv[1]));
    rtl::TMemoryStream block;
    // The block is made once and shared by the template-set and game-file seeds.
    engine::WriteTemplateSet(SmallTemplateSet(), block);
    WriteImages(out);
    WriteTemplateSets(out, block.Bytes());
    WriteSavedGames(out, work.path());
    WriteSkinStreams(out);
    WriteGameFile(out, work.path(), block.Bytes());
    return 0;
}
