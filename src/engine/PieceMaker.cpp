#include "engine/PieceMaker.h"

#include "engine/PixelOps.h"
#include "engine/Shadow.h"
#include "services/PzFunc.h"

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
        const int w = item.PieceImage.Width(), h = item.PieceImage.Height();
        piece.X = piece.StartX = random.Random(options.AreaWidth - w / 2);
        piece.Y = piece.StartY = random.Random(options.AreaHeight - h / 2);
        piece.HomeX = item.HomeX;
        piece.HomeY = item.HomeY;
        piece.LeftEdge = static_cast<uint8_t>(item.LeftTemplate + 1);
        piece.TopEdge = static_cast<uint8_t>(item.TopTemplate + 1);
        piece.RightEdge = static_cast<uint8_t>(item.RightTemplate + 1);
        piece.BottomEdge = static_cast<uint8_t>(item.BottomTemplate + 1);
        Finish(piece, item.PieceImage, options);
        Report(++p, pieces.Count());
    }
    return pieces;
}

void TPieceMaker::CheckRecords(const TJigsawArrayData& records) const
{
    const int rows = collection_.RowCount(), columns = collection_.ColumnCount();
    if (records.size() != static_cast<size_t>(rows) * static_cast<size_t>(columns))
        throw ECutError(kRecordsDoNotFit);
    for (const TJigsawPieceData& r : records) {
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
        collection_.RenderPiece(collection_.CutPicture(), item.PieceImage, item.TopTemplate, item.RightTemplate,
                                item.BottomTemplate, item.LeftTemplate, item.HomeX, item.HomeY);
        Finish(piece, item.PieceImage, options);
        Report(++p, pieces.Count());
    }
    return pieces;
}

void TPieceMaker::Finish(TPiece& piece, const graphics::TBitmap32& image, const TPieceMakerOptions& options)
{
    const int w = image.Width(), h = image.Height();
    piece.Width = w;
    piece.Height = h;
    piece.PixelCount = w * h;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (turned_.size() < pixels)
        turned_.resize(pixels);
    for (int k = 0; k < 4; ++k) {
        // Without rotation only the image of rotation 0 is needed, and that of the rotation a
        // saved game may still give the piece.
        if (options.RotationOff && k != 0 && k != piece.Rotation && k != piece.StartRotation)
            continue;
        // Drawing the image blended onto a cleared bitmap copies it, so rotation 0 is encoded
        // straight from the piece image.
        const TColor32* pixelsOfK = image.Bits();
        if (k != 0) {
            CopyRotated(image.Bits(), w, h, k, turned_.data());
            pixelsOfK = turned_.data();
        }
        coder_.SetEncodeSource(pixelsOfK, static_cast<int32_t>(pixels * sizeof(TColor32)));
        coder_.Encode();
        piece.Images[static_cast<size_t>(k)].assign(coder_.EncodedData(), coder_.EncodedData() + coder_.EncodedSize());
        if (piece.Joined || k == piece.StartRotation) {
            piece.Shadows[static_cast<size_t>(k)].resize(pixels);
            const bool turned = k & 1;
            MakeShadow(pixelsOfK, piece.Shadows[static_cast<size_t>(k)].data(), turned ? h : w, turned ? w : h, options.Grey);
        }
    }
    piece.TopExtent = Extent(collection_, piece.TopEdge, true);
    piece.BottomExtent = Extent(collection_, piece.BottomEdge, true);
    piece.RightExtent = Extent(collection_, piece.RightEdge, false);
    piece.LeftExtent = Extent(collection_, piece.LeftEdge, false);
}

} // namespace engine
