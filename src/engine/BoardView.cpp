/*
 * Maps between control pixels and table pixels through a zoom and a floating origin. After every
 * change in size, zoom or pan, the zoom is clamped between FitZoom and kMaxZoom and ClampOrigin is
 * applied. ClampOrigin keeps the table filling the control, centres a table that is smaller than
 * it, and snaps the origin to whole pixels at 100%.
 */
#include "engine/BoardView.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TBoardView::SetViewSize(int width, int height)
{
    viewWidth_ = std::max(width, 0);
    viewHeight_ = std::max(height, 0);
    // A new size changes FitZoom, so the current zoom is clamped again.
    zoom_ = std::clamp(zoom_, FitZoom(), kMaxZoom);
    ClampOrigin();
}

void TBoardView::SetTableSize(int width, int height)
{
    tableWidth_ = std::max(width, 0);
    tableHeight_ = std::max(height, 0);
    zoom_ = std::clamp(zoom_, FitZoom(), kMaxZoom);
    ClampOrigin();
}

double TBoardView::FitZoom() const
{
    if (tableWidth_ <= 0 || tableHeight_ <= 0 || viewWidth_ <= 0 || viewHeight_ <= 0)
        return 1.0;
    // With an 800x600 control and a 1600x900 table, min(1, 0.5, 0.667) gives 0.5. Any size of zero
    // gives 1.
    return std::min({1.0, double(viewWidth_) / tableWidth_, double(viewHeight_) / tableHeight_});
}

void TBoardView::ZoomAbout(double zoom, double x, double y)
{
    zoom = std::clamp(zoom, FitZoom(), kMaxZoom);
    // Steps that land within a hair of 100% land on it, so that 100% is reachable by wheel.
    if (std::abs(zoom - 1.0) < 1e-6)
        zoom = 1.0;
    // Finds the table point under (x, y) at the old zoom, then solves for the origin that keeps it
    // there. From origin 0 at zoom 1, x 100 is table point 100; at zoom 2 the origin becomes 100 -
    // 50 = 50.
    const double tx = originX_ + x / zoom_, ty = originY_ + y / zoom_;
    zoom_ = zoom;
    originX_ = tx - x / zoom_;
    originY_ = ty - y / zoom_;
    ClampOrigin();
}

void TBoardView::PanBy(double dx, double dy)
{
    // Control pixels are divided by the zoom, so the table follows the pointer at any scale.
    originX_ -= dx / zoom_;
    originY_ -= dy / zoom_;
    ClampOrigin();
}

graphics::TPoint TBoardView::ToTable(int x, int y) const
{
    // The centre of the control pixel, so that hit tests match what is drawn there.
    return {static_cast<int>(std::floor(originX_ + (x + 0.5) / zoom_)),
            static_cast<int>(std::floor(originY_ + (y + 0.5) / zoom_))};
}

graphics::TRect TBoardView::ToView(const graphics::TRect& table) const
{
    // Floor on the near sides and ceil on the far sides, so partly covered pixels are included.
    return {static_cast<int>(std::floor(ToViewX(table.Left))), static_cast<int>(std::floor(ToViewY(table.Top))),
            static_cast<int>(std::ceil(ToViewX(table.Right))), static_cast<int>(std::ceil(ToViewY(table.Bottom)))};
}

graphics::TRect TBoardView::VisibleTable() const
{
    return {static_cast<int>(std::floor(originX_)), static_cast<int>(std::floor(originY_)),
            static_cast<int>(std::ceil(originX_ + viewWidth_ / zoom_)),
            static_cast<int>(std::ceil(originY_ + viewHeight_ / zoom_))};
}

bool TBoardView::IsIdentityScale() const
{
    return zoom_ == 1.0 && originX_ == std::floor(originX_) && originY_ == std::floor(originY_);
}

graphics::TPoint TBoardView::TableSizeFor(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight)
{
    const double view = double(viewWidth) * viewHeight;
    const double wanted = kRoomPerPicturePixel * double(pictureWidth) * pictureHeight;
    if (view <= 0 || wanted <= view)
        return {viewWidth, viewHeight};
    // The table keeps the control's proportions and grows in area to the wanted room. With an
    // 800x600 control and a 1000x800 picture, 1.2M over 480k gives a scale of about 1.581 and a
    // table of 1265x949.
    const double scale = std::sqrt(wanted / view);
    return {static_cast<int>(std::ceil(viewWidth * scale)), static_cast<int>(std::ceil(viewHeight * scale))};
}

double TBoardView::ClampAxis(double origin, double table, double seen)
{
    if (table <= seen)
        return (table - seen) / 2; // centred
    return std::clamp(origin, 0.0, table - seen);
}

void TBoardView::ClampOrigin()
{
    originX_ = ClampAxis(originX_, tableWidth_, viewWidth_ / zoom_);
    originY_ = ClampAxis(originY_, tableHeight_, viewHeight_ / zoom_);
    // At 100% the origin stays on whole pixels: pieces are drawn unscaled and exact.
    if (zoom_ == 1.0) {
        originX_ = std::round(originX_);
        originY_ = std::round(originY_);
    }
}

} // namespace engine
