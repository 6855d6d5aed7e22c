#pragma once

#include "gui/PzGUIControl.h"

#include <memory>

namespace skins {
class TPzBitmapCollection;
class TPzCustomBitmapItem;
}

namespace gui {

// A control that owns a picture, kept at the control's size (its content is not kept).
class TPzGUIGraphicControl : public TPzGUIControl {
public:
    graphics::TBitmap32& Picture() { return picture_; }
    const graphics::TBitmap32& Picture() const { return picture_; }

    std::string ClassName() const override { return "TPzGUIGraphicControl"; }
    void Initialize() override;
    void DoResize() override;

private:
    graphics::TBitmap32 picture_;
};

// Shows its picture: cut at the control's size, scaled into it (FitPicture), or from a
// pre-scaled copy (Stretch) so that paints copy 1:1.
class TPzGUIImage : public TPzGUIGraphicControl {
public:
    bool FitPicture() const { return fitPicture_; }
    void SetFitPicture(bool fit);
    bool Stretch = false;
    graphics::TBitmap32& ScaledPicture() { return scaledPicture_; }
    void SetOpacity(uint8_t alpha) { Picture().SetMasterAlpha(alpha); }

    std::string ClassName() const override { return "TPzGUIImage"; }
    void Initialize() override;
    void DoResize() override;
    void PaintContent() override;
    graphics::TRect GetPaintRect() const override;
    // New virtual operation.
    virtual void RebuildScaled();

private:
    const graphics::TBitmap32& Shown() const;

    bool fitPicture_ = false;
    graphics::TBitmap32 scaledPicture_;
};

// A picture composed from the frames of a bitmap collection, advanced frame by frame.
class TPzGUIAnimatedImage : public TPzGUIImage {
public:
    enum TLayout : uint8_t { Corner = 0, Centered = 1, Tiled = 2, Stretched = 3 };

    TPzGUIAnimatedImage();
    ~TPzGUIAnimatedImage() override;

    skins::TPzBitmapCollection& Frames() { return *frames_; }
    graphics::TBitmap32& Composition() { return composition_; }
    uint8_t Layout = Corner;
    int32_t FrameTick() const { return frameTick_; }
    const skins::TPzCustomBitmapItem* CurrentFrame() const { return currentFrame_; }

    std::string ClassName() const override { return "TPzGUIAnimatedImage"; }
    void Initialize() override;
    void DoResize() override;
    void PaintContent() override;
    void RebuildScaled() override;
    // New virtual operation; Delay counts calls of it.
    virtual void AdvanceFrame();

    // Lays the composition out in the picture; nothing to do while neither changed.
    void ComposePicture();

private:
    void DrawFrame(skins::TPzCustomBitmapItem& frame);

    std::unique_ptr<skins::TPzBitmapCollection> frames_;
    graphics::TBitmap32 composition_;
    int32_t frameTick_ = 0;
    const skins::TPzCustomBitmapItem* currentFrame_ = nullptr; // not owned
    bool composed_ = false; // the picture shows the present composition
};

} // namespace gui
