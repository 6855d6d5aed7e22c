/*
 * Drives a surface holding a 32-bit back buffer, either a paint box over a widget or an off-screen
 * memory surface. CreateSurface must come first. Size, position and most drawing calls go through
 * Surface() and throw without one, while text, skin and clip calls quietly do nothing. BeginUpdate
 * and EndUpdate nest the surface's update inside the base engine's. CurrentGraphicEngineScope owns
 * one engine and publishes it as the current one for its lifetime.
 */
#include "gui/PzGR32GraphicEngine.h"

#include "engine/Shadow.h"
#include "platform/PzMemorySurface.h"
#include "platform/PzPaintBox.h"
#include "skins/PzSkinEngine.h"

namespace gui {

using graphics::TBitmap32;
using graphics::TRect;

TPzGR32GraphicEngine::TPzGR32GraphicEngine() = default;

TPzGR32GraphicEngine::~TPzGR32GraphicEngine() = default;

platform::TPzSurface& TPzGR32GraphicEngine::Surface()
{
    // Operations that need a surface fail loudly instead of drawing nowhere.
    if (!paintBox_)
        throw EGraphicEngineError("Graphic engine surface not created");
    return *paintBox_;
}

TBitmap32& TPzGR32GraphicEngine::GetSurfaceBitmap(TBitmap32& fallback)
{
    return paintBox_ ? paintBox_->Buffer() : fallback;
}

int TPzGR32GraphicEngine::GetHeight()
{
    return Surface().Height();
}

int TPzGR32GraphicEngine::GetWidth()
{
    return Surface().Width();
}

int TPzGR32GraphicEngine::GetLeft()
{
    return Surface().Left();
}

int TPzGR32GraphicEngine::GetTop()
{
    return Surface().Top();
}

platform::TAlign TPzGR32GraphicEngine::GetAlign()
{
    return Surface().Align();
}

void TPzGR32GraphicEngine::SetAlign(platform::TAlign value)
{
    Surface().SetAlign(value);
}

void TPzGR32GraphicEngine::SetPopupMenu(QObject* menu)
{
    Surface().SetPopupMenu(menu);
    // The surface gets the menu before the base engine records it.
    TPzCustomGraphicEngine::SetPopupMenu(menu);
}

int TPzGR32GraphicEngine::GetClientHeight()
{
    return Surface().ClientHeight();
}

int TPzGR32GraphicEngine::GetClientWidth()
{
    return Surface().ClientWidth();
}

void TPzGR32GraphicEngine::SetClientHeight(int value)
{
    // Changes the control's height and keeps its current outer width.
    Surface().SetControlSize(Surface().Width(), value);
}

void TPzGR32GraphicEngine::SetClientWidth(int value)
{
    Surface().SetControlSize(value, Surface().Height());
}

void TPzGR32GraphicEngine::Invalidate()
{
    if (paintBox_)
        paintBox_->Invalidate();
}

void TPzGR32GraphicEngine::CreateSurface(QObject* parent)
{
    // A second call keeps the existing surface.
    if (paintBox_)
        return;
    // A widget parent gets an on-screen paint box; a null or non-widget parent gets a memory
    // surface.
    if (parent && parent->isWidgetType())
        paintBox_ = platform::CreatePaintBox(parent);
    else
        paintBox_ = std::make_unique<platform::TPzMemorySurface>();
    // Scaled draws into the buffer use linear resampling.
    paintBox_->Buffer().SetResampler(graphics::TResamplerKind::Linear);
    surfaceControl_ = paintBox_.get();
}

void TPzGR32GraphicEngine::DestroySurface()
{
    // The base's pointer is cleared first, so it is never left pointing at a freed surface.
    surfaceControl_ = nullptr;
    paintBox_.reset();
}

void TPzGR32GraphicEngine::SetSize(int width, int height)
{
    platform::TPzSurface& surface = Surface();
    // A control laid over its parent may have its size already; the back buffer is what counts.
    const TBitmap32& current = surface.Buffer();
    // Skips the work only when both the buffer and the control already have this size.
    if (width == current.Width() && height == current.Height() && width == surface.Width() && height == surface.Height())
        return;
    // Nothing draws into the scratch bitmap's pixels: a new size leaves it transparent, and
    // clearing it would only make a whole screen of memory resident.
    ScratchBitmap().SetSize(width, height);
    TBitmap32& buffer = surface.Buffer();
    buffer.SetSize(width, height);
    // Later draws into the buffer are alpha-blended.
    buffer.SetDrawMode(graphics::TDrawMode::Blend);
    surface.SetControlSize(width, height);
    // The resized buffer starts filled with the workspace colour.
    buffer.FillRect(buffer.BoundsRect(), graphics::Color32FromPlatform(graphics::clAppWorkSpace));
}

void TPzGR32GraphicEngine::SetPosition(int left, int top)
{
    Surface().SetPosition(left, top);
}

void TPzGR32GraphicEngine::Clear(graphics::TPlatformColor color)
{
    platform::TPzSurface& surface = Surface();
    // The control's background takes color, while the buffer itself is cleared to the button-face
    // colour.
    surface.SetBackgroundColor(graphics::Color32FromPlatform(color));
    surface.Buffer().Clear(graphics::Color32FromPlatform(graphics::clBtnFace));
}

void TPzGR32GraphicEngine::DrawSkinFrame(const TRect& rect, const std::string& skinName, bool shadow)
{
    skins::TPzCustomGamesSkin* skin = skins::CurrentSkin();
    // Without a surface or a current skin nothing is drawn.
    if (!paintBox_ || !skin)
        return;
    TBitmap32& buffer = paintBox_->Buffer();
    if (!shadow) {
        skin->DrawFrame(buffer, rect, skinName);
        return;
    }
    // The frame drawn alone, then with a shadow 4 pixels down and right (both bitmaps are
    // freed by scope, also when drawing fails).
    TBitmap32 frame(std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    skin->DrawFrame(frame, frame.BoundsRect(), skinName);
    TBitmap32 withShadow;
    engine::DropShadow(frame, withShadow, 1, graphics::clTransparent32, 4);
    // The framed image is placed at the rect's top-left corner.
    buffer.Draw(rect.Left, rect.Top, withShadow);
}

void TPzGR32GraphicEngine::DrawSkinPart(const TRect& rect, const std::string& skinName, int partIndex)
{
    if (skins::TPzCustomGamesSkin* skin = skins::CurrentSkin(); paintBox_ && skin)
        skin->DrawPart(paintBox_->Buffer(), rect, partIndex, skinName);
}

void TPzGR32GraphicEngine::DrawText(int x, int y, graphics::TPlatformColor color, const std::string& text)
{
    if (!paintBox_)
        return;
    TBitmap32& buffer = paintBox_->Buffer();
    // Text uses the scratch bitmap's font.
    buffer.SetFont(ScratchBitmap().Font());
    buffer.RenderText(x, y, graphics::DisplayText(text), graphics::Color32FromPlatform(color));
}

void TPzGR32GraphicEngine::DrawBitmap(const TRect& dstRect, const TRect& srcRect, const TBitmap32& bitmap)
{
    Surface().Buffer().Draw(dstRect, srcRect, bitmap);
}

void TPzGR32GraphicEngine::DrawBox(const TRect& rect, graphics::TPlatformColor color, uint8_t alpha)
{
    TBitmap32& buffer = Surface().Buffer();
    const graphics::TColor32 c = graphics::Color32FromPlatform(color);
    buffer.FrameRect(rect, c);
    // The fill sits one pixel inside the frame.
    const TRect inside{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    // An opaque fill replaces the pixels. Otherwise alpha goes into the top byte and the fill is
    // blended; for example, alpha 128 keeps the colour's low 24 bits with 0x80 above them.
    if (alpha == 255)
        buffer.FillRect(inside, c);
    else
        buffer.FillRect(inside, (c & 0x00FFFFFF) | graphics::TColor32(alpha) << 24, graphics::TDrawMode::Blend);
}

void TPzGR32GraphicEngine::BeginUpdate()
{
    TPzCustomGraphicEngine::BeginUpdate();
    // The surface's update opens after the base engine's, mirroring EndUpdate.
    if (paintBox_)
        paintBox_->BeginUpdate();
}

void TPzGR32GraphicEngine::EndUpdate()
{
    // The buffer's update closes first, so the one invalidation at depth 0 shows it.
    if (paintBox_)
        paintBox_->EndUpdate();
    TPzCustomGraphicEngine::EndUpdate();
}

bool TPzGR32GraphicEngine::SetClipRect(const TRect& rect)
{
    if (!paintBox_)
        return false;
    // True only when a surface took the clip; InvalidateArea then paints unclipped on false.
    paintBox_->Buffer().SetClipRect(rect);
    return true;
}

void TPzGR32GraphicEngine::ResetClipRect()
{
    if (paintBox_)
        paintBox_->Buffer().ResetClipRect();
}

std::optional<TRect> TPzGR32GraphicEngine::ClipRect() const
{
    // No surface, or no clip set on the buffer, both give no clip.
    if (!paintBox_ || !paintBox_->Buffer().HasClipRect())
        return std::nullopt;
    return paintBox_->Buffer().ClipRect();
}

CurrentGraphicEngineScope::CurrentGraphicEngineScope() : engine_(std::make_unique<TPzGR32GraphicEngine>())
{
    // Published only after the engine is fully built; cleared again before it is freed.
    SetCurrentGraphicEngine(engine_.get());
}

CurrentGraphicEngineScope::~CurrentGraphicEngineScope()
{
    SetCurrentGraphicEngine(nullptr);
}

} // namespace gui
