// jigsaw-tool cut: cuts a picture into pieces exactly as a game does, and shows the result.
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "engine/JigsawFile.h"
#include "engine/RLE.h"
#include "engine/Shadow.h"
#include "graphics/Bitmap32.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <tuple>
#include <iostream>

namespace {

using engine::TPiece;
using engine::TPieces;
using graphics::TBitmap32;

// Everything the cut command reads from its arguments. RunCut hands on every field, so these
// defaults, not those of TGameCutOptions, are what a cut uses.
struct TCutArgs {
    std::string picture;
    std::string templates;
    // Decides the cut only when pieces stays 0; it still becomes a saved game's difficulty.
    int band = 3;
    int pieces = 0;
    std::optional<uint32_t> seed;
    bool rotation = false;
    int areaWidth = 1280;
    int areaHeight = 960;
    // JSON on standard output takes the place of the one-line summary.
    bool json = false;
    // Each empty path means that output is not written.
    std::string pngFolder;
    std::string sheet;
    std::string assembled;
    std::string saveGame;
};

TCutArgs Parse(const std::vector<std::string>& args)
{
    TCutArgs a;
    // Options may come in any order and a repeated option keeps its last value; OptionValue moves
    // i onto each option's value so the loop steps past it.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--templates")
            a.templates = OptionValue(args, i);
        else if (arg == "--band")
            a.band = static_cast<int>(ParseNumber(OptionValue(args, i), arg, 0, 5));
        else if (arg == "--pieces")
            a.pieces = static_cast<int>(ParseNumber(OptionValue(args, i), arg, 1, 65535));
        else if (arg == "--seed")
            a.seed = ParseSeed(OptionValue(args, i), arg);
        else if (arg == "--rotation")
            a.rotation = true;
        else if (arg == "--area")
            std::tie(a.areaWidth, a.areaHeight) = ParseSize(OptionValue(args, i), arg, 1, 32768);
        else if (arg == "--json")
            a.json = true;
        else if (arg == "--png")
            a.pngFolder = OptionValue(args, i);
        else if (arg == "--sheet")
            a.sheet = OptionValue(args, i);
        else if (arg == "--assembled")
            a.assembled = OptionValue(args, i);
        else if (arg == "--save-game")
            a.saveGame = OptionValue(args, i);
        else if (a.picture.empty() && arg.rfind("--", 0) != 0)
            a.picture = arg;
        else
            throw UsageError{"unexpected argument " + arg};
    }
    if (a.picture.empty())
        throw UsageError{"no picture"};
    return a;
}

// The image of a piece's rotation, decoded from its run-length coding.
TBitmap32 DecodeImage(const TPiece& piece, int rotation)
{
    // The bitmap takes the rotated size so the decoded runs fill it exactly; rotation must be a
    // valid index into Images.
    TBitmap32 image(piece.RotatedWidth(rotation), piece.RotatedHeight(rotation));
    const std::vector<uint8_t>& coded = piece.Images[static_cast<size_t>(rotation)];
    engine::DecodeRuns(coded.data(), coded.size(), reinterpret_cast<uint8_t*>(image.Bits()), image.ByteCount());
    // Blend mode lets whatever lies under the piece show through its transparent surroundings when
    // it is drawn.
    image.SetDrawMode(graphics::TDrawMode::Blend);
    return image;
}

constexpr graphics::TColor32 kBackground = 0xFF6F7F8F;
// The shadow grey of a game without a shade level.
constexpr uint8_t kShadowGrey = 30;

// Every piece at its current rotation, spread over a grid with room around it, its shadow
// drawn under it a few pixels down and right as the board does for a held piece.
TBitmap32 Sheet(const TPieces& pieces)
{
    // Cells are square and as large as the widest or tallest piece, so a piece fits at any
    // rotation.
    int cell = 0;
    for (const TPiece& p : pieces)
        cell = std::max({cell, p.Width, p.Height});
    // Pieces up to 90 pixels on 4 columns give a pitch of 102 and a sheet 4 * 102 + 12 = 420
    // pixels wide; the gap also forms the outer margin.
    const int gap = 12, pitch = cell + gap, offset = 6;
    TBitmap32 sheet(pieces.Columns() * pitch + gap, pieces.Rows() * pitch + gap);
    sheet.Clear(kBackground);
    for (const TPiece& p : pieces) {
        // Pieces are placed by grid position, not by their scattered X and Y.
        const int x = gap + p.Col * pitch, y = gap + p.Row * pitch;
        const TBitmap32 image = DecodeImage(p, p.Rotation);
        // CleanShadows holds one bit per rotation, so at rotation 2 the test is against 4; without
        // the bit no shadow is drawn.
        if (p.CleanShadows & (1u << p.Rotation)) {
            TBitmap32 shadow(image.Width(), image.Height());
            engine::MakeShadow(image.Bits(), shadow.Bits(), image.Width(), image.Height(), kShadowGrey);
            shadow.SetDrawMode(graphics::TDrawMode::Blend);
            // The shadow is drawn first so the piece covers it.
            sheet.Draw(x + offset, y + offset, shadow);
        }
        sheet.Draw(x, y, image);
    }
    return sheet;
}

// The solved puzzle: every piece's rotation-0 image at its home position.
TBitmap32 Assembled(const TPieces& pieces, int width, int height)
{
    // Sized as the cut, not as the source picture.
    TBitmap32 picture(width, height);
    picture.Clear(kBackground);
    for (const TPiece& p : pieces)
        picture.Draw(p.HomeX, p.HomeY, DecodeImage(p, 0));
    return picture;
}

QJsonObject Describe(const engine::TPzJigsawPieceCollection& collection, const TPieces& pieces)
{
    const int columns = collection.ColumnCount(), rows = collection.RowCount();
    QJsonObject cut;
    cut[QStringLiteral("sizeClass")] = collection.SizeClass();
    // Integer division: a 1000-pixel cut in 7 columns reports 142.
    cut[QStringLiteral("cellWidth")] = collection.CutWidth() / columns;
    cut[QStringLiteral("cellHeight")] = collection.CutHeight() / rows;
    cut[QStringLiteral("columns")] = columns;
    cut[QStringLiteral("rows")] = rows;
    cut[QStringLiteral("cutWidth")] = collection.CutWidth();
    cut[QStringLiteral("cutHeight")] = collection.CutHeight();
    QJsonArray list;
    for (const TPiece& p : pieces) {
        QJsonObject o;
        o[QStringLiteral("row")] = p.Row;
        o[QStringLiteral("col")] = p.Col;
        // Edges are listed left, top, right, bottom, while the extents below go top, right,
        // bottom, left.
        o[QStringLiteral("edges")] = QJsonArray{p.LeftEdge, p.TopEdge, p.RightEdge, p.BottomEdge};
        o[QStringLiteral("homeX")] = p.HomeX;
        o[QStringLiteral("homeY")] = p.HomeY;
        o[QStringLiteral("width")] = p.Width;
        o[QStringLiteral("height")] = p.Height;
        o[QStringLiteral("extents")] = QJsonArray{p.TopExtent, p.RightExtent, p.BottomExtent, p.LeftExtent};
        o[QStringLiteral("x")] = p.X;
        o[QStringLiteral("y")] = p.Y;
        o[QStringLiteral("rotation")] = p.Rotation;
        // Coded byte sizes of all four rotations.
        o[QStringLiteral("imageSizes")] = QJsonArray{p.ImageSizes(0), p.ImageSizes(1), p.ImageSizes(2), p.ImageSizes(3)};
        list.append(o);
    }
    cut[QStringLiteral("pieces")] = list;
    return cut;
}

int RunCut(const std::vector<std::string>& args)
{
    const TCutArgs a = Parse(args);
    // The braces fill TGameCutOptions in its own declaration order (picture, templates, band,
    // seed, area, rotation, pieces), which differs from TCutArgs; reordering either struct changes
    // what lands where.
    const std::unique_ptr<TGameCut> cut =
        CutAsGame({a.picture, a.templates, a.band, a.seed, a.areaWidth, a.areaHeight, a.rotation, a.pieces});
    const engine::TPzJigsawPieceCollection& collection = cut->collection;
    const TPieces& pieces = cut->pieces;

    // The outputs are independent, so any combination can be written in one run.
    if (a.json)
        std::cout << QJsonDocument(Describe(collection, pieces)).toJson(QJsonDocument::Indented).toStdString();
    if (!a.pngFolder.empty()) {
        // mkpath creates any missing parent folders and leaves an existing folder as it is.
        QDir().mkpath(QString::fromStdString(a.pngFolder));
        for (const TPiece& p : pieces)
            WritePNG(DecodeImage(p, 0), a.pngFolder + "/piece_" + std::to_string(p.Row) + "_" + std::to_string(p.Col) + ".png");
    }
    if (!a.sheet.empty())
        WritePNG(Sheet(pieces), a.sheet);
    if (!a.assembled.empty())
        WritePNG(Assembled(pieces, collection.CutWidth(), collection.CutHeight()), a.assembled);
    if (!a.saveGame.empty()) {
        engine::TJigsawFile saved;
        saved.Columns = pieces.Columns();
        saved.Rows = pieces.Rows();
        // The scale is fixed, and the difficulty is the band even when --pieces decided the cut.
        saved.Scale = 3.0f;
        saved.Difficulty = static_cast<uint8_t>(a.band);
        saved.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
        // pieces is passed by address; it lives in cut until RunCut returns, which is after Save.
        saved.SetPieces(&pieces);
        saved.Save(a.saveGame);
    }
    // Only without --json, so that the JSON output stays a single document.
    if (!a.json)
        std::cout << a.picture << ": " << collection.ColumnCount() << " x " << collection.RowCount() << " pieces of "
                  << collection.CutWidth() / collection.ColumnCount() << " x "
                  << collection.CutHeight() / collection.RowCount() << " pixels\n";
    return 0;
}

// A namespace-scope object whose construction during static initialization registers the command.
const RegisterToolCommand reg{
    {"cut",
     "cut PICTURE [--templates FILE] [--band 0..5 | --pieces N] [--seed N] [--rotation] [--area WxH] [--json] [--png DIR] "
     "[--sheet OUT.png] [--assembled OUT.png] [--save-game OUT.jsw]",
     "Cuts a picture into pieces as the game does and writes them as JSON, PNGs or a saved game.", RunCut}};

} // namespace
