/*
 * Provides the helpers the jigsaw-tool commands share: option parsing that raises UsageError, file
 * reading whose errors name the file, picture decoding and PNG writing, and CutAsGame, which runs
 * the game's own cutting and piece making. The parsers move the caller's argument index, so a
 * command's loop sees each option value only once. ReportingFile wraps a read so that any failure
 * comes back as one rtl::Exception carrying the path; ReadPicture and CutAsGame both go through
 * it. CutAsGame seeds the shared random source before any template is loaded or any cut is made.
 */
#include "ToolSupport.h"

#include "ToolCommands.h"

#include "engine/BoardView.h"
#include "engine/JigsawFile.h"
#include "engine/PieceMaker.h"
#include "engine/RLE.h"
#include "graphics/BmpCodec.h"
#include "graphics/GifCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/PngCodec.h"
#include "rtl/MemoryStream.h"
#include "rtl/SafeFile.h"
#include "services/PzFunc.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <initializer_list>
#include <new>

const std::string& OptionValue(const std::vector<std::string>& args, size_t& i)
{
    // With i on the last argument there is no value: args {"--seed"} at i 0 raises "--seed needs a
    // value".
    if (i + 1 >= args.size())
        throw UsageError{args[i] + " needs a value"};
    // Moving i onto the value lets the caller's ++i step past it.
    return args[++i];
}

uint32_t ParseSeed(const std::string& text, const std::string& option)
{
    return static_cast<uint32_t>(ParseNumber(text, option, 0, 4294967295L));
}

long ParseNumber(const std::string& text, const std::string& option, long lo, long hi)
{
    try {
        size_t used = 0;
        // stol skips leading blanks and stops at the first non-digit, and used counts what it
        // consumed, so "12a" (2 of 3 characters) is refused; a number beyond long's range throws
        // and lands in the catch.
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= lo && value <= hi)
            return value;
    } catch (const std::exception&) {
    }
    // Bad text, trailing characters, overflow and values outside lo..hi all end in this same
    // message.
    throw UsageError{option + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi)};
}

std::pair<int, int> ParseSize(const std::string& text, const std::string& option, int lo, int hi)
{
    // Split at the first x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" for the
    // height, which ParseNumber refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        throw UsageError{option + " needs WIDTHxHEIGHT"};
    return {static_cast<int>(ParseNumber(text.substr(0, x), option, lo, hi)),
            static_cast<int>(ParseNumber(text.substr(x + 1), option, lo, hi))};
}

std::string DefaultTemplatesPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("all.pzkt")).toStdString();
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    rtl::TMemoryStream file;
    file.LoadFromFile(path);
    return file.TakeBytes();
}

void ReportingFile(const std::string& path, const std::function<void()>& read)
{
    const auto named = [&](const std::string& message) {
        // Messages of the file layer already name the file.
        return message.find(path) == std::string::npos ? path + ": " + message : message;
    };
    try {
        read();
    } catch (const engine::EJigsawFileError& e) {
        throw rtl::Exception(named(e.Cause().empty() ? e.message() : e.message() + " (" + e.Cause() + ")"));
    } catch (const std::bad_alloc&) {
        throw rtl::Exception(path + ": not enough memory to read the file");
    } catch (const std::exception& e) {
        throw rtl::Exception(named(e.what()));
    }
}

graphics::TBitmap32 DecodePicture(const std::vector<uint8_t>& bytes)
{
    // True when bytes begins with every byte of magic; shorter input never matches.
    const auto starts = [&](std::initializer_list<uint8_t> magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    // Signatures are tried in the order JPEG, PNG, BMP, GIF, so a file goes to the first decoder
    // whose start it matches.
    if (starts({0xFF, 0xD8}))
        return graphics::DecodeJPEG(bytes);
    if (graphics::IsPNG(bytes))
        return graphics::DecodePNG(bytes);
    if (starts({'B', 'M'}))
        return graphics::DecodeBMP(bytes);
    if (starts({'G', 'I', 'F', '8'}))
        return graphics::DecodeGIF(bytes).Frames.front().Bitmap;
    // Anything else goes through Qt, and its size must still fit TBitmap32's limits; empty input
    // fails here.
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) ||
        !graphics::TBitmap32::ValidSize(image.width(), image.height()))
        throw rtl::Exception("not a picture this tool can read");
    graphics::TBitmap32 bitmap;
    bitmap.Assign(image);
    return bitmap;
}

graphics::TBitmap32 ReadPicture(const std::string& path)
{
    graphics::TBitmap32 bitmap;
    // Reading and decoding both run inside ReportingFile, so a decoder's error names the picture's
    // path.
    ReportingFile(path, [&] { bitmap = DecodePicture(ReadFileBytes(path)); });
    return bitmap;
}

void WritePNG(const graphics::TBitmap32& bitmap, const std::string& path)
{
    rtl::WriteFileReplacing(path, graphics::EncodePNG(bitmap));
}

std::unique_ptr<TGameCut> CutAsGame(const TGameCutOptions& options)
{
    auto cut = std::make_unique<TGameCut>();
    // Seeding comes before the templates, the picture and the cut, so every random draw of the cut
    // follows the seed.
    if (options.seed)
        services::StandardFunc().RandomSource().SetSeed(*options.seed);
    const std::string templates = options.templates.empty() ? DefaultTemplatesPath() : options.templates;
    ReportingFile(templates, [&] { cut->collection.LoadTemplatesFromFile(templates); });
    cut->collection.SourcePicture() = ReadPicture(options.picture);
    engine::TPieceMakerOptions makerOptions;
    makerOptions.AreaWidth = options.areaWidth;
    makerOptions.AreaHeight = options.areaHeight;
    // With a piece count the picture is cut here and the play area becomes a table sized for the
    // cut, so the scattered pieces have room; the band is not used on this path.
    if (options.pieces > 0) {
        cut->collection.PrepareCutForPieces(options.pieces);
        // A large picture is cut from its scaled copy alone; the original would only add to
        // the peak while the pieces are made.
        cut->collection.CutPicture();
        cut->collection.SourcePicture() = graphics::TBitmap32();
        const graphics::TPoint table = engine::TBoardView::TableSizeFor(
            options.areaWidth, options.areaHeight, cut->collection.CutWidth(), cut->collection.CutHeight());
        makerOptions.AreaWidth = table.X;
        makerOptions.AreaHeight = table.Y;
    } else {
        // Without a piece count the band sets the difficulty and the maker receives the area
        // exactly as given in options.
        cut->collection.SetDifficulty(options.band);
        cut->collection.PrepareCut();
    }
    engine::TRLE coder;
    engine::TPieceMaker maker(cut->collection, coder);
    // options asks for rotation positively, while the maker takes a switch that turns it off.
    makerOptions.RotationOff = !options.rotation;
    cut->pieces = maker.MakeNew(makerOptions);
    return cut;
}
