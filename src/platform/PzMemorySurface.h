#pragma once

#include "platform/PzSurface.h"

namespace platform {

// A surface without a window: for drawing off screen (jigsaw-tool, tests). It remembers what
// it was told to show.
class TPzMemorySurface : public TPzSurface {
public:
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPosition(int left, int top) override;
    void SetControlSize(int width, int height) override;
    TAlign Align() const override { return align_; }
    void SetAlign(TAlign align) override { align_ = align; }
    void SetPopupMenu(QObject* menu) override { popupMenu_ = menu; }
    void SetBackgroundColor(graphics::TColor32 color) override { backgroundColor_ = color; }
    void Invalidate() override;

    int InvalidateCount() const { return invalidateCount_; }
    // The area the last Invalidate would have repainted.
    graphics::TRect LastInvalidArea() const { return lastInvalid_; }
    graphics::TColor32 BackgroundColor() const { return backgroundColor_; }
    QObject* PopupMenu() const { return popupMenu_; }

private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::None;
    QObject* popupMenu_ = nullptr;
    graphics::TColor32 backgroundColor_ = 0;
    int invalidateCount_ = 0;
    graphics::TRect lastInvalid_;
};

} // namespace platform
