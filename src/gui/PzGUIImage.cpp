/*
 * Keeps a picture at the control's size and paints it through the current engine in one of three
 * ways. It shows either the picture's top-left part, the whole picture scaled into the control, or
 * a pre-scaled copy rebuilt on resize. The animated image adds a composition bitmap: AdvanceFrame
 * counts ticks and blends the frame that is due onto the composition. ComposePicture then lays the
 * composition into the picture according to Layout. composed_ links the two steps: drawing a frame
 * or resizing clears it and ComposePicture sets it, so the picture is recomposed only after a
 * change.
 */
#include "gui/PzGUIImage.h"

#include "graphics/PlatformColor.h"
#include "gui/PzGraphicEngine.h"
#include "skins/PzBitmap.h"

namespace gui {

namespace {
constexpr graphics::TColor32 kCompositionBackdrop = 0xFF7F7F7F;
}

void TPzGUIGraphicControl::Initialize()
{
    TPzGUIControl::Initialize();
    picture_.SetDrawMode(graphics::TDrawMode::Blend);
    picture_.SetResampler(graphics::TResamplerKind::Linear);
}

void TPzGUIGraphicControl::DoResize()
{
    TPzGUIControl::DoResize();
    // Negative sizes become 0, and the picture is resized without keeping its content.
    picture_.SetSize(std::max(Width(), 0), std::max(Height(), 0));
}

void TPzGUIImage::Initialize()
{
    TPzGUIGraphicControl::Initialize();
    InputOptions = 0; // images ignore the mouse
}

void TPzGUIImage::SetFitPicture(bool fit)
{
    fitPicture_ = fit;
    Invalidate();
}

void TPzGUIImage::DoResize()
{
    TPzGUIGraphicControl::DoResize();
    if (Stretch)
        RebuildScaled();
}

const graphics::TBitmap32& TPzGUIImage::Shown() const
{
    return Stretch ? scaledPicture_ : Picture();
}

graphics::TRect TPzGUIImage::GetPaintRect() const
{
    if (fitPicture_)
        return {0, 0, Shown().Width(), Shown().Height()};
    return {0, 0, Width(), Height()};
}

void TPzGUIImage::PaintContent()
{
    CurrentGraphicEngine()->DrawBitmap(GetScreenRect(), GetPaintRect(), Shown());
}

void TPzGUIImage::RebuildScaled()
{
    scaledPicture_.SetSize(std::max(Width(), 0), std::max(Height(), 0));
    // Clearing first leaves a blank copy when the picture is empty. Draw mode and master alpha are
    // copied so the copy paints like the picture.
    scaledPicture_.Clear();
    scaledPicture_.SetDrawMode(Picture().DrawMode());
    scaledPicture_.SetMasterAlpha(Picture().MasterAlpha());
    if (!Picture().Empty())
        scaledPicture_.Draw({0, 0, Width(), Height()}, {0, 0, Picture().Width(), Picture().Height()}, Picture());
}

TPzGUIAnimatedImage::TPzGUIAnimatedImage() = default;
TPzGUIAnimatedImage::~TPzGUIAnimatedImage() = default;

void TPzGUIAnimatedImage::Initialize()
{
    // The collection and the tick are set up before the base Initialize runs, so the overrides
    // find them ready.
    frames_ = std::make_unique<skins::TPzBitmapCollection>();
    composition_.SetResampler(graphics::TResamplerKind::Lanczos);
    frameTick_ = 0;
    TPzGUIImage::Initialize();
}

void TPzGUIAnimatedImage::DoResize()
{
    // Cleared before the base resize, so that its RebuildScaled recomposes into the resized
    // picture.
    composed_ = false; // the resized picture lost its content
    TPzGUIImage::DoResize();
}

void TPzGUIAnimatedImage::PaintContent()
{
    // A tick of 0 means no cycle is running, either at the first paint or after the last frame has
    // ended one; this call starts a cycle.
    if (frameTick_ == 0)
        AdvanceFrame();
    ComposePicture();
    TPzGUIImage::PaintContent();
}

void TPzGUIAnimatedImage::RebuildScaled()
{
    if (composition_.Empty())
        AdvanceFrame();
    ComposePicture();
    TPzGUIImage::RebuildScaled();
}

void TPzGUIAnimatedImage::DrawFrame(skins::TPzCustomBitmapItem& frame)
{
    // Frames are drawn over what is there, so their transparent pixels keep earlier frames.
    frame.Bitmap().SetDrawMode(graphics::TDrawMode::Blend);
    composition_.Draw(frame.X, frame.Y, frame.Bitmap());
    composed_ = false;
}

void TPzGUIAnimatedImage::AdvanceFrame()
{
    const int count = frames_ ? frames_->Count() : 0;
    if (!Enabled() || count == 0)
        return;
    // Starting a cycle sizes the composition to the collection and fills it with the collection's
    // background colour, which the frames blend over.
    if (frameTick_ == 0) {
        composition_.SetSize(frames_->Width(), frames_->Height());
        composition_.Clear(graphics::Color32FromPlatform(frames_->BackgroundColor()));
        composed_ = false;
    }
    ++frameTick_;
    // A single frame is drawn once, on the first tick. The tick is then held at 1, so that frame
    // never redraws and the cycle never restarts.
    if (count == 1) {
        if (frameTick_ == 1) {
            skins::TPzCustomBitmapItem& frame = frames_->Items(0);
            currentFrame_ = &frame;
            composition_.Clear();
            DrawFrame(frame);
        }
        frameTick_ = 1;
        return;
    }
    // Finds the frame whose delay window holds the tick. With delays 2 and 3, ticks 1-2 give frame
    // 0, ticks 3-5 give frame 1, and tick 6 runs past both and resets the tick. A frame is drawn
    // only when it changes, so earlier frames stay under later ones.
    int64_t remaining = frameTick_;
    for (int i = 0; i < count; ++i) {
        skins::TPzCustomBitmapItem& frame = frames_->Items(i);
        remaining -= frame.Delay;
        if (remaining <= 0) {
            if (&frame != currentFrame_) {
                currentFrame_ = &frame;
                DrawFrame(frame);
            }
            return;
        }
    }
    frameTick_ = 0; // past the last frame: the next advance starts the cycle again
}

void TPzGUIAnimatedImage::ComposePicture()
{
    // There is nothing to lay out before a frame exists, or while the picture already shows this
    // composition.
    if (composition_.Empty() || composed_)
        return;
    composed_ = true;
    graphics::TBitmap32& picture = Picture();
    const int cw = composition_.Width(), ch = composition_.Height();
    const int pw = picture.Width(), ph = picture.Height();
    switch (Layout) {
    case Corner:
        picture.Clear(kCompositionBackdrop);
        picture.Draw(0, 0, composition_);
        break;
    case Centered:
        picture.Clear(kCompositionBackdrop);
        // A 200-wide picture with a 100-wide composition gives an offset of 50. A larger
        // composition gets a negative offset and is cut on both sides.
        picture.Draw((pw - cw) / 2, (ph - ch) / 2, composition_);
        break;
    case Tiled: {
        // The tile sheet is rounded up by one extra tile in each direction: a 200-wide picture
        // with 64-wide tiles gives 64 * 4 = 256.
        graphics::TBitmap32 tiles(cw * (pw / cw + 1), ch * (ph / ch + 1));
        for (int y = 0; y < tiles.Height(); y += ch)
            for (int x = 0; x < tiles.Width(); x += cw)
                tiles.Draw(x, y, composition_);
        picture.Draw(0, 0, tiles);
        break;
    }
    case Stretched:
        picture.Draw({0, 0, pw, ph}, {0, 0, cw, ch}, composition_);
        break;
    default:
        break;
    }
}

} // namespace gui
