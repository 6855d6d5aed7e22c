/*
 * Paints and drives the concrete controls through whichever engine CurrentGraphicEngine returns.
 * Buttons fire OnClick on press, and forms carry a close button and follow the pointer while
 * dragged. Labels draw their caption, the workspace starts disabled, and shape controls fill a
 * box. Each Initialize calls the base version first and then sets its own defaults and size. Forms
 * close through OnDismiss when it is set; otherwise the close button hides the form and Escape
 * asks the application to close the main window.
 */
#include "gui/PzGUIControls.h"

#include "graphics/PlatformColor.h"
#include "gui/PzCommandSink.h"
#include "gui/PzGraphicEngine.h"

#include <QString>

namespace gui {

namespace {

constexpr graphics::TPlatformColor kBlack = 0x000000;
constexpr graphics::TPlatformColor kWhite = 0xFFFFFF;
constexpr uint16_t kEscape = 27;

} // namespace

void TPzGUIButton::Initialize()
{
    TPzGUIControl::Initialize();
    SkinName = "@button";
    ButtonState = 0;
    SetSize(64, 28);
}

void TPzGUIButton::PaintContent()
{
    TPzCustomGraphicEngine* engine = CurrentGraphicEngine();
    const graphics::TRect r = GetScreenRect();
    // The default skin is drawn as a frame. Any other skin name is drawn as a part: index 2 while
    // ButtonState is 1, which MouseEnter sets, and 0 otherwise.
    if (SkinName == "@button")
        engine->DrawSkinFrame(r, SkinName, false);
    else
        engine->DrawSkinPart(r, SkinName, ButtonState == 1 ? 2 : 0);
    if (!Caption().empty()) {
        const int w = engine->TextWidth(Caption());
        // Centres the caption horizontally, shifted one pixel right: a 64-wide button with text 40
        // wide draws it at Left + 13.
        engine->DrawText((r.Right - r.Left - w) / 2 + r.Left + 1, r.Top + 7, kBlack, Caption());
    }
}

void TPzGUIButton::MouseEnter()
{
    TPzGUIControl::MouseEnter();
    ButtonState = 1;
    Invalidate();
}

void TPzGUIButton::MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button)
{
    // Buttons click on press.
    if (kind == mkDown && OnClick)
        OnClick(this);
    TPzGUIControl::MouseEvent(point, kind, shift, button);
}

void TPzGUIForm::Initialize()
{
    TPzGUIControl::Initialize();
    dragging_ = false;
    closeButton_ = &Create<TPzGUIButton>(*this);
    closeButton_->SkinName = "window_buttons";
    closeButton_->SetSize(19, 19);
    closeButton_->SetCaption("");
    // DoResize later places the button at Width - 27, which is 273 for a 300-wide form.
    closeButton_->SetPosition({173, 4});
    closeButton_->OnClick = [this](TPzGUIControl*) {
        if (OnDismiss)
            OnDismiss();
        else
            Close();
    };
    SetSize(300, 210);
    SetPosition({0, 0});
}

void TPzGUIForm::PaintContent()
{
    TPzCustomGraphicEngine* engine = CurrentGraphicEngine();
    const graphics::TRect r = GetScreenRect();
    engine->DrawSkinFrame(r, "window", dragging_); // a window being dragged casts a shadow
    engine->DrawText(r.Left + 15, r.Top + 8, kBlack, Caption());
    // Drawing black one pixel down and right, then white on top, gives the caption a drop shadow.
    engine->DrawText(r.Left + 14, r.Top + 7, kWhite, Caption());
}

void TPzGUIForm::DoResize()
{
    TPzGUIControl::DoResize();
    if (closeButton_)
        closeButton_->SetPosition({Width() - 27, 4});
}

void TPzGUIForm::MouseEvent(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button)
{
    TPzGUIControl::MouseEvent(point, kind, shift, button);
    // q is point shifted by the form's own offset: point (10,5) on a form at (100,50) gives
    // (110,55). If the pointer then moves 3 right, q becomes (113,55), MoveTo(103,50) follows it,
    // and q becomes the new drag start.
    const graphics::TPoint q{point.X + Left(), point.Y + Top()};
    if (kind == mkDown) {
        dragStart_ = q;
        dragging_ = true;
    } else if (kind == mkUp) {
        dragging_ = false;
        Invalidate();
    } else if (kind == mkMove && button == mbLeft && dragging_ && !(q == dragStart_)) {
        MoveTo(Left() + q.X - dragStart_.X, Top() + q.Y - dragStart_.Y);
        dragStart_ = q;
        Invalidate();
    }
}

void TPzGUIForm::MouseEnter()
{
    TPzGUIControl::MouseEnter();
    // Entering the form ends any drag, so a drag does not resume on its own when the pointer comes
    // back.
    dragging_ = false;
}

void TPzGUIForm::MouseLeave()
{
    TPzGUIControl::MouseLeave();
    // Leaving the form also ends any drag.
    dragging_ = false;
}

void TPzGUIForm::KeyEvent(uint16_t key, uint8_t kind, uint8_t shift)
{
    TPzGUIControl::KeyEvent(key, kind, shift);
    // Only a press of Escape dismisses the form; releases, typed characters and other keys stop
    // here after the base handling.
    if (key != kEscape || kind != kkDown)
        return;
    if (OnDismiss)
        OnDismiss();
    else
        SendCommand(kCommandApplication, kCloseMainWindow, 0);
}

void TPzGUIForm::Show()
{
    SetVisible(true);
    // Focuses the form among its siblings by giving the parent the form's index.
    if (TPzGUIControl* parent = ParentControl())
        parent->SetFocusIndex(parent->IndexOfChild(this));
}

void TPzGUILabel::PaintContent()
{
    if (Caption().empty())
        return;
    const graphics::TRect r = GetScreenRect();
    CurrentGraphicEngine()->DrawText(r.Left, r.Top, kBlack, Caption());
}

void TPzGUIWorkspace::Initialize()
{
    TPzGUIControl::Initialize();
    SetEnabled(false);
}

void TPzGUIShapeControl::PaintContent()
{
    // Only the fill-box shape paints; other types draw nothing here.
    if (ShapeType != TPzGUIShapeType::gstFillBox)
        return;
    CurrentGraphicEngine()->DrawBox(GetPaintRect(), graphics::PlatformColorOf(BackgroundColor),
                                    graphics::AlphaOf(BackgroundColor));
}

} // namespace gui
