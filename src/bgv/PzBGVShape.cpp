/*
 * Serialises a shape in two forms: a body (kind byte, alpha, fill id, a colour only for solid
 * fills, one contour of points) and properties (object number, fill id, colour and alpha as
 * integers). It draws the shape with a solid colour or with a picture item of the list that owns
 * it.
 */
#include "bgv/PzBGVShape.h"

#include "bgv/PzBGVBitmapItem.h"
#include "bgv/PzBGVTagList.h"
#include "rtl/PzStreamFunc.h"

namespace bgv {

void TPzBGVShape::Init()
{
    polygon_ = std::make_unique<graphics::TPolygon32>();
}

void TPzBGVShape::WriteBody(rtl::TStream& stream) const
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    f.WriteByte(0, stream);
    f.WriteByte(Alpha, stream);
    f.WriteInteger(FillID, stream);
    if (FillID == kSolidFill)
        f.WriteInteger(static_cast<int32_t>(FillColor), stream);
    const auto& contours = polygon_->Contours();
    static const graphics::TPolygon32::TContour kNone;
    // Only the last contour is written; a polygon without contours writes a point count of zero.
    const graphics::TPolygon32::TContour& points = contours.empty() ? kNone : contours.back();
    f.WriteInteger(static_cast<int32_t>(points.size()), stream);
    for (const graphics::TFixedPoint& p : points) {
        f.WriteInteger(p.X, stream);
        f.WriteInteger(p.Y, stream);
    }
}

void TPzBGVShape::ReadBody(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    f.ReadByte(stream); // kind: always 0
    Alpha = f.ReadByte(stream);
    FillID = f.ReadInteger(stream);
    if (FillID == kSolidFill)
        FillColor = static_cast<graphics::TColor32>(f.ReadInteger(stream));
    const int32_t count = f.ReadInteger(stream);
    if (count < 0)
        throw rtl::EReadError();
    // Asks the stream for eight bytes per point before the contour is allocated; the product is
    // taken in 64 bits, so 1000 points ask for 8000 bytes and no count can overflow it.
    stream.RequireRemaining(int64_t(count) * 8);
    graphics::TPolygon32::TContour points(static_cast<size_t>(count));
    for (graphics::TFixedPoint& p : points) {
        p.X = f.ReadInteger(stream);
        p.Y = f.ReadInteger(stream);
    }
    // The read contour replaces every earlier one only after all its points were read.
    polygon_->Clear();
    polygon_->Contours().push_back(std::move(points));
}

void TPzBGVShape::WriteProperties(rtl::TStream& stream) const
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    f.WriteInteger(ObjectID, stream);
    f.WriteInteger(FillID, stream);
    f.WriteInteger(static_cast<int32_t>(FillColor), stream);
    f.WriteInteger(Alpha, stream);
}

void TPzBGVShape::ReadProperties(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    ObjectID = f.ReadInteger(stream);
    FillID = f.ReadInteger(stream);
    FillColor = static_cast<graphics::TColor32>(f.ReadInteger(stream));
    Alpha = static_cast<uint8_t>(f.ReadInteger(stream));
}

namespace {

// The last picture object of the shape's document with that number, or none.
const TPzBGVBitmapItem* FindPicture(const TPzBGVShape& shape, int32_t objectId)
{
    if (!shape.Owner)
        return nullptr;
    // Scans from the end so that the last definition of a number wins, as in the player's shape
    // index.
    for (int i = shape.Owner->Count() - 1; i >= 0; --i) {
        const auto* picture = dynamic_cast<const TPzBGVBitmapItem*>(shape.Owner->Item(i));
        if (picture && picture->ObjectID == objectId)
            return picture;
    }
    return nullptr;
}

} // namespace

void DrawShape(const TPzBGVShape& shape, graphics::TBitmap32& target)
{
    if (shape.FillID == TPzBGVShape::kSolidFill) {
        // Keeps the colour's low 24 bits and puts Alpha in the top byte: FillColor 0xFF0000FF with
        // Alpha 128 gives 0x800000FF.
        const graphics::TColor32 color = (shape.FillColor & 0x00FFFFFF) | (graphics::TColor32(shape.Alpha) << 24);
        shape.Polygon().Fill(target, color, graphics::TDrawMode::Blend);
        return;
    }
    const TPzBGVBitmapItem* picture = FindPicture(shape, shape.FillID);
    if (!picture)
        return;
    // A separate bitmap, so setting its draw mode and master alpha leaves the picture item as it
    // is.
    graphics::TBitmap32 pattern = picture->Picture();
    pattern.SetDrawMode(graphics::TDrawMode::Blend);
    pattern.SetMasterAlpha(shape.Alpha);
    shape.Polygon().FillPattern(target, pattern);
}

} // namespace bgv
