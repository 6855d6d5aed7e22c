/*
 * Turns the collection's cut into pieces ready for play: new ones from MakeNew, with random
 * rotation and place, or saved ones from Restore, once CheckRecords has refused records that do
 * not fit the cut. Both render each piece into the shared image_ and then call Finish. Finish
 * reads that image to set the size, the run-length codings per rotation, the shadow bits and the
 * edge extents, so rendering must come first. OnProgress, when set, is told after each piece, and
 * edge codes are always the template index plus one.
 */
#include "engine/PieceMaker.h"

#include "engine/PixelOps.h"
#include "graphics/QuarterTurn.h"
#include "services/PzFunc.h"

#include <algorithm>

namespace engine {

using graphics::TColor32;

namespace {

uint8_t Extent(const TPzJigsawPieceCollection& collection, uint8_t edgeCode, bool across)
{
    if (edgeCode == 0)
        return 0;
    const TPzPieceTemplate& t = collection.GetTemplate(edgeCode - 1);
    return static_cast<uint8_t>(across ? t.TemplateHeight : t.TemplateWidth);
}

} // namespace

void TPieceMaker::Report(int done, int total) const
{
    if (OnProgress)
        OnProgress(done, total);
}

TPieces TPieceMaker::MakeNew(const TPieceMakerOptions& options)
{
    collection_.Cut();
    const int rows = collection_.RowCount(), columns = collection_.ColumnCount();
    TPieces pieces(rows, columns);
    services::TPzStandardFunc& random = services::StandardFunc();
    int p = 0;
    for (TPiece& piece : pieces) {
        const TPzPuzzlePieceItem& item = collection_.GetPieceItem(p);
        const uint8_t rotation = options.RotationOff ? 0 : static_cast<uint8_t>(random.Random(4));
        piece.Rotation = piece.StartRotation = rotation;
        piece.Joined = false;
        collection_.RenderPiece(collection_.CutPicture(), item, image_);
        const int w = image_.Width(), h = image_.Height();
        // The range shrinks by half the piece's width and height, read from the image just
        // rendered.
        piece.X = piece.StartX = random.Random(options.AreaWidth - w / 2);
        piece.Y = piece.StartY = random.Random(options.AreaHeight - h / 2);
        piece.HomeX = item.HomeX;
        piece.HomeY = item.HomeY;
        // Template indices are stored plus one, so index -1 becomes edge code 0.
        piece.LeftEdge = static_cast<uint8_t>(item.LeftTemplate + 1);
        piece.TopEdge = static_cast<uint8_t>(item.TopTemplate + 1);
        piece.RightEdge = static_cast<uint8_t>(item.RightTemplate + 1);
        piece.BottomEdge = static_cast<uint8_t>(item.BottomTemplate + 1);
        Finish(piece, options);
        Report(++p, pieces.Count());
    }
    return pieces;
}

void TPieceMaker::CheckRecords(const TJigsawArrayData& records) const
{
    const int rows = collection_.RowCount(), columns = collection_.ColumnCount();
    // The product is taken in size_t so that rows x columns cannot overflow int.
    if (records.size() != static_cast<size_t>(rows) * static_cast<size_t>(columns))
        throw ECutError(kRecordsDoNotFit);
    for (const TJigsawPieceData& r : records) {
        // Codes may go up to the template count, since code n names template n-1; rotations are
        // quarter turns from 0 to 3.
        for (uint8_t code : {r.LeftEdge, r.TopEdge, r.RightEdge, r.BottomEdge})
            if (code > collection_.TemplateCount())
                throw ECutError(kRecordsDoNotFit);
        if (r.Rotation > 3 || r.StartRotation > 3)
            throw ECutError(kRecordsDoNotFit);
    }
}

TPieces TPieceMaker::Restore(const TJigsawArrayData& records, const TPieceMakerOptions& options)
{
    CheckRecords(records);
    const int rows = collection_.RowCount(), columns = collection_.ColumnCount();
    std::vector<TPzPuzzlePieceItem>& items = collection_.PieceItems();
    // The collection's items are rebuilt from the records so that RenderPiece cuts the saved edges
    // at the saved home positions.
    items.clear();
    items.reserve(records.size());
    TPieces pieces(rows, columns);
    int p = 0;
    for (TPiece& piece : pieces) {
        RecordToPiece(records[static_cast<size_t>(p)], piece);
        TPzPuzzlePieceItem& item = items.emplace_back();
        item.LeftTemplate = piece.LeftEdge - 1;
        item.TopTemplate = piece.TopEdge - 1;
        item.RightTemplate = piece.RightEdge - 1;
        item.BottomTemplate = piece.BottomEdge - 1;
        item.HomeX = piece.HomeX;
        item.HomeY = piece.HomeY;
        collection_.RenderPiece(collection_.CutPicture(), item, image_);
        Finish(piece, options);
        Report(++p, pieces.Count());
    }
    return pieces;
}

void TPieceMaker::Finish(TPiece& piece, const TPieceMakerOptions& options)
{
    const graphics::TBitmap32& image = image_;
    const int w = image.Width(), h = image.Height();
    piece.Width = w;
    piece.Height = h;
    piece.PixelCount = w * h;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Without rotation only the image of rotation 0 is needed, and that of the rotation a
    // saved game may still give the piece.
    bool needed[4];
    for (int k = 0; k < 4; ++k)
        needed[k] = !options.RotationOff || k == 0 || k == piece.Rotation || k == piece.StartRotation;

    // Drawing the image blended onto a cleared bitmap copies it, so rotation 0 is coded straight
    // from the piece image. A half turn reverses the pixel order, so rotations 2 and 3 are the
    // codings of 0 and 1 read backwards.
    const auto encode = [&](const graphics::TColor32* from) {
        coder_.SetEncodeSource(from, static_cast<int32_t>(pixels * sizeof(graphics::TColor32)));
        coder_.Encode();
    };
    const auto reverse = [&](const uint8_t* from, size_t size, std::vector<uint8_t>& to) {
        to.resize(size);
        ReverseRuns(from, size, to.data());
    };
    encode(image.Bits());
    piece.Images[0].assign(coder_.EncodedData(), coder_.EncodedData() + coder_.EncodedSize());
    if (needed[2])
        reverse(piece.Images[0].data(), piece.Images[0].size(), piece.Images[2]);
    if (needed[1] || needed[3]) {
        // The scratch buffer only grows and is reused for every piece; a quarter turn keeps the
        // same w x h pixel count.
        if (turned_.size() < pixels)
            turned_.resize(pixels);
        graphics::CopyRotated(image.Bits(), w, h, 1, turned_.data());
        encode(turned_.data());
        if (needed[1])
            piece.Images[1].assign(coder_.EncodedData(), coder_.EncodedData() + coder_.EncodedSize());
        // Reversed straight from the coder's buffer, before the next encode overwrites it.
        if (needed[3])
            reverse(coder_.EncodedData(), static_cast<size_t>(coder_.EncodedSize()), piece.Images[3]);
    }

    // Shadows are made by the board when a piece is first held: most pieces never are in a
    // session, and a shadow per piece at the start would cost as much memory as their images.
    piece.CleanShadows = 0;
    // Bit k is set for a needed rotation k when the piece is joined, or when k is its start
    // rotation.
    for (int k = 0; k < 4; ++k)
        if (needed[k] && (piece.Joined || k == piece.StartRotation))
            piece.CleanShadows |= static_cast<uint8_t>(1u << k);
    // Extents are taken from the edge codes just set, after the images, with the same template
    // lookup as the layout path.
    piece.TopExtent = Extent(collection_, piece.TopEdge, true);
    piece.BottomExtent = Extent(collection_, piece.BottomEdge, true);
    piece.RightExtent = Extent(collection_, piece.RightEdge, false);
    piece.LeftExtent = Extent(collection_, piece.LeftEdge, false);
}

} // namespace engine
