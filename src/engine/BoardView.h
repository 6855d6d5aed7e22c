#pragma once

#include "graphics/Geometry.h"

namespace engine {

// How the table is shown in the board's control: a zoom factor and the table point at the
// control's top-left corner. At zoom 1 with the origin at whole pixels a table pixel is a
// control pixel, so play at 100% looks exactly as without a view.
class TBoardView {
public:
    static constexpr double kMaxZoom = 2.0;
    static constexpr double kZoomStep = 1.25; // one wheel notch or one + / - key

    double Zoom() const { return zoom_; }
    double OriginX() const { return originX_; }
    double OriginY() const { return originY_; }
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }
    int TableWidth() const { return tableWidth_; }
    int TableHeight() const { return tableHeight_; }

    // The control's size and the table's; the origin is kept valid.
    void SetViewSize(int width, int height);
    void SetTableSize(int width, int height);

    // The zoom at which the whole table fits the control (at most 1), and the smallest zoom
    // allowed (the same).
    double FitZoom() const;
    // Sets the zoom, keeping the table point under the control point (x, y) in place.
    void ZoomAbout(double zoom, double x, double y);
    void ZoomIn(double x, double y) { ZoomAbout(zoom_ * kZoomStep, x, y); }
    void ZoomOut(double x, double y) { ZoomAbout(zoom_ / kZoomStep, x, y); }
    void ZoomToFit() { ZoomAbout(FitZoom(), 0, 0); }
    void ZoomToActualSize(double x, double y) { ZoomAbout(1.0, x, y); }
    // Moves the shown part of the table by (dx, dy) control pixels.
    void PanBy(double dx, double dy);

    // The table point under a control pixel, and the control point of a table point.
    graphics::TPoint ToTable(int x, int y) const;
    double ToViewX(double tableX) const { return (tableX - originX_) * zoom_; }
    double ToViewY(double tableY) const { return (tableY - originY_) * zoom_; }
    // The control pixels covered by a table rectangle (rounded outwards).
    graphics::TRect ToView(const graphics::TRect& table) const;
    // The table rectangle seen in the control.
    graphics::TRect VisibleTable() const;
    // At 100% with whole-pixel origin: table pixels are control pixels shifted by whole pixels.
    bool IsIdentityScale() const;

    // The table for a cut picture shown in a control of the given size: the control's size,
    // enlarged in its proportions when the pieces would need more room than it has (the
    // scattered pieces want about kRoomPerPicturePixel table pixels per picture pixel).
    static constexpr double kRoomPerPicturePixel = 1.5;
    static graphics::TPoint TableSizeFor(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);

private:
    // Keeps the table covering the control where it can, and centred where it is smaller.
    void ClampOrigin();
    static double ClampAxis(double origin, double table, double seen);

    double zoom_ = 1.0;
    double originX_ = 0;
    double originY_ = 0;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int tableWidth_ = 0;
    int tableHeight_ = 0;
};

} // namespace engine
