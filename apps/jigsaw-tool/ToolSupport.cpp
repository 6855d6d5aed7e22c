#include "ToolSupport.h"

#include "ToolCommands.h"

#include "engine/PieceMaker.h"
#include "engine/RLE.h"
#include "graphics/PngCodec.h"
#include "rtl/SafeFile.h"
#include "services/PzFunc.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

const std::string& OptionValue(const std::vector<std::string>& args, size_t& i)
{
    if (i + 1 >= args.size())
        throw UsageError{args[i] + " needs a value"};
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
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= lo && value <= hi)
            return value;
    } catch (const std::exception&) {
    }
    throw UsageError{option + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi)};
}

std::pair<int, int> ParseSize(const std::string& text, const std::string& option, int lo, int hi)
{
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

graphics::TBitmap32 ReadPicture(const std::string& path)
{
    const QImage image(QString::fromStdString(path));
    if (image.isNull())
        throw rtl::Exception("Cannot read the picture " + path);
    graphics::TBitmap32 bitmap;
    bitmap.Assign(image);
    return bitmap;
}

void WritePNG(const graphics::TBitmap32& bitmap, const std::string& path)
{
    rtl::WriteFileReplacing(path, graphics::EncodePNG(bitmap));
}

std::unique_ptr<TGameCut> CutAsGame(const TGameCutOptions& options)
{
    auto cut = std::make_unique<TGameCut>();
    if (options.seed)
        services::StandardFunc().RandomSource().SetSeed(*options.seed);
    cut->collection.LoadTemplatesFromFile(options.templates.empty() ? DefaultTemplatesPath() : options.templates);
    cut->collection.SourcePicture() = ReadPicture(options.picture);
    cut->collection.SetDifficulty(options.band);
    cut->collection.PrepareCut();
    engine::TRLE coder;
    engine::TPieceMaker maker(cut->collection, coder);
    engine::TPieceMakerOptions makerOptions;
    makerOptions.AreaWidth = options.areaWidth;
    makerOptions.AreaHeight = options.areaHeight;
    makerOptions.RotationOff = !options.rotation;
    cut->pieces = maker.MakeNew(makerOptions);
    return cut;
}
