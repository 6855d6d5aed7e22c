/*
 * Supplies a base engine that draws only text, onto a scratch bitmap it owns. Frames, parts,
 * bitmaps and boxes draw nothing here. Clipping is not supported, so SetClipRect answers false and
 * ClipRect answers none. A single current engine pointer is stored for the controls to look up.
 */
#include "gui/PzGraphicEngine.h"

namespace gui {

TPzCustomGraphicEngine::TPzCustomGraphicEngine() : scratchBitmap_(std::make_unique<graphics::TBitmap32>()) {}

TPzCustomGraphicEngine::~TPzCustomGraphicEngine() = default;

void TPzCustomGraphicEngine::SetPopupMenu(QObject* menu)
{
    popupMenu_ = menu;
}

void TPzCustomGraphicEngine::SetSize(int width, int height)
{
    // Keeping the same size keeps the content; any change of size clears the bitmap to
    // transparent.
    if (width == scratchBitmap_->Width() && height == scratchBitmap_->Height())
        return;
    scratchBitmap_->SetSize(width, height);
    scratchBitmap_->Clear(graphics::clTransparent32);
}

bool TPzCustomGraphicEngine::CanPaintControl(TPzGUIDrawState)
{
    return true;
}

bool TPzCustomGraphicEngine::LoadImage(const graphics::TBitmap32& source)
{
    *scratchBitmap_ = source;
    scratchBitmap_->SetDrawMode(graphics::TDrawMode::Blend);
    return true;
}

void TPzCustomGraphicEngine::DrawSkinFrame(const graphics::TRect&, const std::string&, bool) {}

void TPzCustomGraphicEngine::DrawSkinPart(const graphics::TRect&, const std::string&, int) {}

void TPzCustomGraphicEngine::DrawText(int x, int y, graphics::TPlatformColor color, const std::string& text)
{
    scratchBitmap_->RenderText(x, y, graphics::DisplayText(text), graphics::Color32FromPlatform(color));
}

void TPzCustomGraphicEngine::DrawBitmap(const graphics::TRect&, const graphics::TRect&, const graphics::TBitmap32&) {}

void TPzCustomGraphicEngine::DrawBox(const graphics::TRect&, graphics::TPlatformColor, uint8_t) {}

void TPzCustomGraphicEngine::BeginUpdate()
{
    ++updateDepth_;
}

void TPzCustomGraphicEngine::EndUpdate()
{
    // Update calls nest: after Begin, Begin, End, only the final End brings the depth to 0 and
    // invalidates.
    if (--updateDepth_ == 0)
        Invalidate();
}

bool TPzCustomGraphicEngine::SetClipRect(const graphics::TRect&)
{
    return false;
}

void TPzCustomGraphicEngine::ResetClipRect() {}

std::optional<graphics::TRect> TPzCustomGraphicEngine::ClipRect() const
{
    return std::nullopt;
}

int TPzCustomGraphicEngine::TextWidth(const std::string& text)
{
    return scratchBitmap_->TextWidth(graphics::DisplayText(text));
}

namespace {

TPzCustomGraphicEngine* currentEngine = nullptr;

} // namespace

TPzCustomGraphicEngine* CurrentGraphicEngine()
{
    return currentEngine;
}

void SetCurrentGraphicEngine(TPzCustomGraphicEngine* engine)
{
    // Only the pointer is stored and it is not owned here; CurrentGraphicEngine returns null until
    // this has been called.
    currentEngine = engine;
}

} // namespace gui
