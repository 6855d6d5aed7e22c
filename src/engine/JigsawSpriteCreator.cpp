/*
 * Builds piece sets outside a game, from a picture or from a saved game. MakePieces and MakeLayout
 * both call Prepare first: it refuses to go on without templates or an area, takes the saved
 * picture when one is stored, computes the old grid at the current scale and gives the picture and
 * difficulty to the collection before it prepares the cut. MakePieces then lets TPieceMaker cut
 * new pieces or restore the saved records. MakeLayout only assigns edge codes, extents, scattered
 * places and home positions on the grid. The working picture is scaled only when first asked for,
 * and a saved game fixes the grid size whatever the scale.
 */
#include "engine/JigsawSpriteCreator.h"

#include "graphics/Resampler.h"
#include "services/PzFunc.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// std::nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 37.5 gives 38 and 22.5 gives 22.
int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Edge code 0 gives extent 0, and code n looks up template n-1. Top and bottom edges take the
// template's height, left and right edges its width.
uint8_t Extent(const TPzJigsawPieceCollection& collection, uint8_t code, bool across)
{
    if (code == 0)
        return 0;
    const TPzPieceTemplate& t = collection.GetTemplate(code - 1);
    return static_cast<uint8_t>(across ? t.TemplateHeight : t.TemplateWidth);
}

void SetExtents(const TPzJigsawPieceCollection& collection, TPiece& piece)
{
    piece.TopExtent = Extent(collection, piece.TopEdge, true);
    piece.BottomExtent = Extent(collection, piece.BottomEdge, true);
    piece.RightExtent = Extent(collection, piece.RightEdge, false);
    piece.LeftExtent = Extent(collection, piece.LeftEdge, false);
}

} // namespace

TJigsawSpriteCreator::TJigsawSpriteCreator(const graphics::TBitmap32& picture) : source_(picture)
{
    services::StandardFunc().RandomSource().Randomize();
}

TJigsawSpriteCreator::TJigsawSpriteCreator(const TJigsawFile& savedGame) : saved_(savedGame)
{
    Difficulty = savedGame.Difficulty;
    services::StandardFunc().RandomSource().Randomize();
}

void TJigsawSpriteCreator::SetArea(int left, int top, int right, int bottom)
{
    areaLeft_ = left;
    areaTop_ = top;
    areaRight_ = right;
    areaBottom_ = bottom;
}

void TJigsawSpriteCreator::SetScale(float scale)
{
    if (scale > 0)
        scale_ = scale;
}

bool TJigsawSpriteCreator::Prepared() const
{
    return collection_.TemplateCount() > 0 && areaRight_ > areaLeft_ && areaBottom_ > areaTop_;
}

void TJigsawSpriteCreator::Prepare()
{
    if (collection_.TemplateCount() == 0)
        throw ECutError(kNoTemplates);
    if (!(areaRight_ > areaLeft_ && areaBottom_ > areaTop_))
        throw ECutError(kNoArea);
    // The saved game's picture replaces the given one only when the file stored one.
    if (saved_ && !saved_->Picture.Empty())
        source_ = saved_->Picture;
    // Building the grid here sets columns_ and rows_, which MakeLayout sizes its pieces by.
    MakeOldGrid();
    collection_.SourcePicture() = source_;
    collection_.SetDifficulty(Difficulty);
    collection_.PrepareCut();
}

TJigsawSpriteCreator::TOldGrid TJigsawSpriteCreator::OldGrid(float scale) const
{
    TOldGrid grid;
    // A scale below 1/30 would give no cell at all.
    grid.Cell = std::max(1, RoundEven(scale * 15.0));
    // At scale 1 a cell is 15 pixels and a knob 4; at scale 2.5 the cell is 37.5, rounded to 38,
    // and the knob 10.
    grid.Knob = RoundEven(scale * 4.0);
    if (saved_) {
        grid.Columns = saved_->Columns;
        grid.Rows = saved_->Rows;
        return grid;
    }
    const double w = source_.Width(), h = source_.Height();
    const double areaWidth = areaRight_ - areaLeft_, areaHeight = areaBottom_ - areaTop_;
    // The usable height loses one cell and one knob, or two knobs when the picture is at least as
    // tall as it is wide.
    const double usableHeight = areaHeight - grid.Cell - (h >= w ? 2 : 1) * grid.Knob;
    const double sx = w > areaWidth ? areaWidth / w : 1.0;
    const double sy = h > usableHeight ? usableHeight / h : 1.0;
    const double s = std::min(sx, sy);
    // Example: a 600x400 picture in an 800x600 area at scale 1 has a usable height of 581, so s
    // stays 1. That gives 600/15 + 2 = 42 columns and 400/15 + 2 = 28 rows, because integer
    // division drops the partial cell.
    grid.Columns = std::max(1, RoundEven(w * s) / grid.Cell) + 2;
    grid.Rows = std::max(1, RoundEven(h * s) / grid.Cell) + 2;
    return grid;
}

float TJigsawSpriteCreator::ScaleForBand(int lowest, int highest) const
{
    float scale = 0;
    // Each pass adds 0.25 to the scale, which makes cells larger and the grid smaller. A saved
    // game's grid ignores scale, so the loop returns 0.25 at once. Once a cell is larger than the
    // picture, the grid stays at 3x3, and the smallest test ends the loop. An empty picture ends
    // it on the first pass.
    for (;;) {
        scale += 0.25f;
        const TOldGrid grid = OldGrid(scale);
        const int count = grid.Columns * grid.Rows;
        // The grid cannot get any smaller once a cell holds the whole picture.
        const bool smallest = grid.Cell > std::max(source_.Width(), source_.Height());
        if (count <= highest || count < lowest || smallest || saved_)
            return scale;
    }
}

void TJigsawSpriteCreator::MakeOldGrid()
{
    // The grid is kept so that WorkingPicture later scales to these sizes even if the scale
    // changes in between.
    workingGrid_ = OldGrid(scale_);
    columns_ = workingGrid_.Columns;
    rows_ = workingGrid_.Rows;
    working_ = graphics::TBitmap32();
    // The working picture is only marked to be rebuilt on the next request; with an empty source
    // it stays empty.
    workingPending_ = !source_.Empty();
}

const graphics::TBitmap32& TJigsawSpriteCreator::WorkingPicture() const
{
    if (!workingPending_)
        return working_;
    workingPending_ = false;
    const TOldGrid& grid = workingGrid_;
    // The picture spans the grid minus one knob on each side: 42 columns of 15 with knobs of 4
    // give 630 - 8 = 622 pixels.
    const int width = std::max(1, grid.Columns * grid.Cell - 2 * grid.Knob);
    const int height = std::max(1, grid.Rows * grid.Cell - 2 * grid.Knob);
    working_.SetSize(width, height);
    // Changing the draw mode and resampler on a copy leaves the settings of source_ as they were.
    graphics::TBitmap32 source = source_;
    source.SetDrawMode(graphics::TDrawMode::Opaque);
    source.SetResampler(graphics::TResamplerKind::Linear);
    graphics::StretchTransfer(working_, working_.BoundsRect(), source, source.BoundsRect());
    // Near-black is lifted so that it never reads as the transparent colour of 24-bit sprites.
    for (int y = 0; y < height; ++y) {
        graphics::TColor32* row = working_.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const graphics::TColor32 c = row[x];
            // A pixel with every channel below 30 becomes opaque (16, 16, 16); every other pixel
            // keeps its colour with alpha forced to 255.
            row[x] = graphics::RedOf(c) < 30 && graphics::GreenOf(c) < 30 && graphics::BlueOf(c) < 30
                         ? 0xFF101010u
                         : c | 0xFF000000u;
        }
    }
    return working_;
}

void TJigsawSpriteCreator::MakePieces()
{
    Prepare();
    TPieceMaker maker(collection_, coder_);
    maker.OnProgress = OnProgress;
    TPieceMakerOptions options;
    options.AreaWidth = areaRight_ - areaLeft_;
    options.AreaHeight = areaBottom_ - areaTop_;
    options.RotationOff = RotationOff;
    // The saved records are restored onto the cut if there is a saved game, and new pieces are cut
    // otherwise. The grid size then comes from the pieces, replacing the old grid that Prepare
    // set.
    pieces_ = saved_ ? maker.Restore(saved_->Records, options) : maker.MakeNew(options);
    columns_ = pieces_.Columns();
    rows_ = pieces_.Rows();
}

int TJigsawSpriteCreator::RandomTemplate(bool vertical) const
{
    // Draws until a template of the wanted orientation turns up; MakeLayout checks beforehand that
    // one exists, which is what lets the loop end.
    for (;;) {
        const int index = services::StandardFunc().Random(collection_.TemplateCount());
        if (collection_.GetTemplate(index).Vertical == vertical)
            return index;
    }
}

void TJigsawSpriteCreator::MakeLayout()
{
    Prepare();
    const int cutColumns = collection_.ColumnCount(), cutRows = collection_.RowCount();
    if (saved_) {
        // A code above the template count would name a template that does not exist, while code 0
        // always passes.
        const auto fits = [&](const TJigsawPieceData& r) {
            return std::max({r.LeftEdge, r.TopEdge, r.RightEdge, r.BottomEdge}) <= collection_.TemplateCount();
        };
        if (columns_ < 0 || rows_ < 0 || saved_->Records.size() != static_cast<size_t>(columns_) * rows_ ||
            !std::all_of(saved_->Records.begin(), saved_->Records.end(), fits))
            throw ECutError(TPieceMaker::kRecordsDoNotFit);
    }
    const auto& templates = collection_.Templates().Templates;
    const bool hasVertical = std::any_of(templates.begin(), templates.end(), [](const auto& t) { return t.Vertical; });
    const bool hasHorizontal = std::any_of(templates.begin(), templates.end(), [](const auto& t) { return !t.Vertical; });
    // Horizontal templates cut between rows and vertical ones between columns, so a grid with a
    // single row needs no horizontal ones.
    if ((rows_ > 1 && !hasHorizontal) || (columns_ > 1 && !hasVertical))
        throw ECutError("The cutting templates have no piece shapes for this piece size");

    pieces_ = TPieces(rows_, columns_);
    // Size of one cut cell, used for home positions; integer division drops any remainder.
    const int cellWidth = collection_.CutWidth() / cutColumns, cellHeight = collection_.CutHeight() / cutRows;
    services::TPzStandardFunc& random = services::StandardFunc();
    const int areaWidth = areaRight_ - areaLeft_, areaHeight = areaBottom_ - areaTop_;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            TPiece& piece = pieces_.At(r, c);
            if (saved_) {
                RecordToPiece(saved_->Records[static_cast<size_t>(r) * columns_ + c], piece);
            } else {
                piece.Rotation = piece.StartRotation = RotationOff ? 0 : static_cast<uint8_t>(random.Random(4));
                piece.Joined = false;
                piece.X = piece.StartX = random.Random(areaWidth - 50);
                piece.Y = piece.StartY = random.Random(areaHeight - 50);
                // Edges are only cut inside the collection's cut grid. The code chosen for a
                // bottom or right edge is copied to the neighbour below or to the right, so the
                // two sides of a shared edge agree.
                if (r < cutRows - 1) {
                    piece.BottomEdge = static_cast<uint8_t>(1 + RandomTemplate(false));
                    if (r + 1 < rows_)
                        pieces_.At(r + 1, c).TopEdge = piece.BottomEdge;
                }
                if (c < cutColumns - 1) {
                    piece.RightEdge = static_cast<uint8_t>(1 + RandomTemplate(true));
                    if (c + 1 < columns_)
                        pieces_.At(r, c + 1).LeftEdge = piece.RightEdge;
                }
            }
            SetExtents(collection_, piece);
            if (!saved_) {
                // Home is the cell corner, moved back by half the knob extent on a side that has a
                // template: column 3 with 40-pixel cells and a left extent of 10 gives 120 - 5 =
                // 115.
                piece.HomeX = c * cellWidth - (piece.LeftEdge != 0 ? piece.LeftExtent / 2 : 0);
                piece.HomeY = r * cellHeight - (piece.TopEdge != 0 ? piece.TopExtent / 2 : 0);
            }
        }
}

} // namespace engine
