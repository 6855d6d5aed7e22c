/*
 * Helpers that append a filled rectangle shape, a placement of an object on a depth, and a frame
 * display to a document, in the order called. The player tests build whole documents from these
 * three calls alone.
 */
#pragma once

#include "bgv/PzBGVClass.h"
#include "bgv/PzBGVCommonItem.h"
#include "bgv/PzBGVShape.h"

#include <cstdint>

// Small documents for the player tests: solid rectangles placed on depths.
namespace bgv_test {

inline void AddRect(bgv::TPzCustomBGVClass& doc, int32_t objectId, int x, int y, int w, int h,
                    graphics::TColor32 color, uint8_t alpha = 255)
{
    auto shape = bgv::TPzBGVBaseItem::Create<bgv::TPzBGVShape>();
    shape->ObjectID = objectId;
    shape->FillColor = color;
    shape->Alpha = alpha;
    // One contour with the four corners from (x, y) round to (x, y + h).
    shape->Polygon().NewLine();
    for (auto [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}})
        shape->Polygon().Add(graphics::TFixedPoint::FromInt(px, py));
    doc.Items.Add(std::move(shape));
}

inline void Place(bgv::TPzCustomBGVClass& doc, int depth, int32_t objectId)
{
    auto place = bgv::TPzBGVBaseItem::Create<bgv::TPzBGVPlaceObject>();
    // The cast keeps only the low byte, so a depth of 256 would become 0.
    place->Depth = static_cast<uint8_t>(depth);
    place->SourceObjectID = objectId;
    doc.Items.Add(std::move(place));
}

inline void ShowFrame(bgv::TPzCustomBGVClass& doc)
{
    doc.Items.Add(bgv::TPzBGVBaseItem::Create<bgv::TPzBGVShowFrame>());
}

} // namespace bgv_test
