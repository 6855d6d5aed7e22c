#pragma once

#include "bgv/PzBGVBaseItem.h"
#include "graphics/Color32.h"
#include "graphics/Polygon32.h"

#include <memory>

namespace graphics {
class TBitmap32;
}

namespace bgv {

// Tag 4: defines shape object ObjectID, a polygon filled with a colour or a picture object.
class TPzBGVShape : public TPzBGVBaseItem {
public:
    static constexpr int kTag = 4;
    static constexpr int32_t kSolidFill = -1;

    int GetTag() const override { return kTag; }
    void Init() override;
    void WriteBody(rtl::TStream& stream) const override;
    void ReadBody(rtl::TStream& stream) override;

    int32_t FillID = kSolidFill;
    graphics::TColor32 FillColor = 0xFF0000FF;
    uint8_t Alpha = 255;

    graphics::TPolygon32& Polygon() { return *polygon_; }
    const graphics::TPolygon32& Polygon() const { return *polygon_; }

protected:
    void WriteProperties(rtl::TStream& stream) const override;
    void ReadProperties(rtl::TStream& stream) override;

private:
    std::unique_ptr<graphics::TPolygon32> polygon_;
};

// Fills the shape into target: its colour with the shape's alpha, or the picture object
// FillID of the same document as a pattern; nothing when that picture does not exist.
void DrawShape(const TPzBGVShape& shape, graphics::TBitmap32& target);

} // namespace bgv
