/*
 * Base drawn control in a tree of GUI objects: it keeps its position, size, pixel buffer,
 * visibility, enabled state, a focus index into its children and the child under the pointer.
 * Mouse input enters ProcessMouse and goes down the tree in each child's own coordinates; keys go
 * to the focused child. Invalidate climbs to the root, which repaints the whole tree through the
 * current engine, and InvalidateArea does the same under a clip. The child hooks and move calls
 * keep the focus index and hovered child from pointing at a removed or moved control.
 */
#include "gui/PzGUIControl.h"

#include "gui/PzCommandSink.h"
#include "gui/PzGraphicEngine.h"

#include <optional>

namespace gui {

TPzGUIControl* TPzGUIControl::ParentControl() const
{
    return dynamic_cast<TPzGUIControl*>(Parent());
}

TPzGUIControl* TPzGUIControl::ControlAt(int index) const
{
    return dynamic_cast<TPzGUIControl*>(GetChild(index));
}

void TPzGUIControl::SetVisible(bool visible)
{
    // Repeats are ignored, so the handlers fire only on a change.
    if (visible == visible_)
        return;
    visible_ = visible;
    if (visible_) {
        // Showing runs DoShow before OnShow; hiding runs OnHide before DoHide.
        DoShow();
        if (OnShow)
            OnShow(this);
    } else {
        if (OnHide)
            OnHide(this);
        DoHide();
    }
}

void TPzGUIControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_)
        DoEnable();
    else
        DoDisable();
}

void TPzGUIControl::SetPosition(graphics::TPoint position)
{
    left_ = position.X;
    top_ = position.Y;
    DoMove();
    if (OnMove)
        OnMove(this);
}

void TPzGUIControl::MoveTo(int x, int y)
{
    // Unlike SetPosition, which always notifies, this moves only on a change.
    if (x != left_ || y != top_)
        SetPosition({x, y});
}

void TPzGUIControl::SetSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // The buffer follows the size, with negatives clamped to zero.
    buffer_.SetSize(std::max(width, 0), std::max(height, 0));
    // Children are told the parent was resized.
    DoResize();
}

void TPzGUIControl::SetCaption(const std::string& caption)
{
    caption_ = caption;
    Invalidate();
}

int TPzGUIControl::FirstFocusableChild() const
{
    // Gives the first child that is visible and enabled, or -1 when there is none.
    for (int i = 0; i < ChildCount(); ++i) {
        const TPzGUIControl* child = ControlAt(i);
        if (child && child->Visible() && child->Enabled())
            return i;
    }
    return -1;
}

void TPzGUIControl::RefocusFirst()
{
    focusIndex_ = FirstFocusableChild();
}

void TPzGUIControl::SetFocusIndex(int index)
{
    focusIndex_ = index;
    // An index of -1 means the control itself holds the focus.
    if (index == -1) {
        DoFocus();
    } else if (TPzGUIControl* child = ControlAt(index)) {
        child->DoFocus();
    }
}

void TPzGUIControl::SetMouseOverChild(TPzGUIControl* child)
{
    if (mouseOverChild_ == child)
        return;
    // The old child is left before the new one is entered.
    if (mouseOverChild_)
        mouseOverChild_->MouseLeave();
    mouseOverChild_ = child;
    if (child)
        child->MouseEnter();
}

void TPzGUIControl::RouteTo(TPzGUIControl& child, graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button)
{
    // Converts the point into the child's coordinates.
    const graphics::TPoint local{point.X - child.Left(), point.Y - child.Top()};
    // A child with children routes the event further down; a leaf handles it itself.
    if (child.ChildCount() > 0)
        child.ProcessMouse(local, kind, shift, button);
    else
        child.MouseEvent(local, kind, shift, button);
}

void TPzGUIControl::ProcessMouse(graphics::TPoint point, uint8_t kind, uint8_t shift, uint8_t button)
{
    // A disabled control drops all mouse input, its children's included.
    if (!enabled_)
        return;

    TPzGUIControl* focused = ControlAt(focusIndex_);
    // A focused child that was hidden passes the focus on before the event is routed.
    if (focused && !focused->Visible()) {
        SetFocusIndex(FirstFocusableChild());
        focused = ControlAt(focusIndex_);
    }

    // The focused child captures every move, wherever the pointer is.
    if (focused && kind == mkMove) {
        // The hover moves to the focused child, but only when some child was already hovered.
        if (mouseOverChild_ && mouseOverChild_ != focused) {
            mouseOverChild_->MouseLeave();
            mouseOverChild_ = focused;
            focused->MouseEnter();
        }
        RouteTo(*focused, point, kind, shift, button);
        return;
    }

    if (ChildCount() == 0)
        return;
    // Index 0 is painted last and so lies on top; hit testing starts there, and the first hit
    // takes the event.
    for (int i = 0; i < ChildCount(); ++i) {
        TPzGUIControl* child = ControlAt(i);
        if (!child || !(child->InputOptions & ioMouse) || !child->Visible() || !child->Enabled())
            continue;
        if (kind == mkEnter || kind == mkLeave) {
            // A leave goes to the first hot child and an enter to the first child that is not hot,
            // each without a hit test.
            if (child->Hot() == (kind == mkLeave)) {
                child->MouseEvent(point, kind, shift, button);
                return;
            }
            continue;
        }
        if (!child->HitTest(point))
            continue;
        if (kind == mkMove)
            SetMouseOverChild(child);
        // A mouse down on a child gives that child the focus.
        if (kind == mkDown)
            SetFocusIndex(i);
        RouteTo(*child, point, kind, shift, button);
        return;
    }

    // A pointer over no child clears the hover, a press there focuses the control itself, and the
    // control handles the event.
    if (kind == mkMove && mouseOverChild_) {
        mouseOverChild_->MouseLeave();
        mouseOverChild_ = nullptr;
    }
    if (kind == mkDown)
        SetFocusIndex(-1);
    MouseEvent(point, kind, shift, button);
}

void TPzGUIControl::ProcessKey(uint16_t key, uint8_t kind, uint8_t shift)
{
    // Only the focused child's KeyEvent runs, and OnKey fires only when no child has the focus.
    if (TPzGUIControl* focused = ControlAt(focusIndex_)) {
        focused->KeyEvent(key, kind, shift);
        return;
    }
    KeyEvent(key, kind, shift);
    if (OnKey)
        OnKey(this, key, kind, shift);
}

void TPzGUIControl::SendCommand(uint32_t code, int32_t p, int32_t q)
{
    // Commands are dropped when there is no Application.
    if (Application)
        Application->SendCommand(code, p, q);
}

void TPzGUIControl::Clear()
{
    // The hover is cleared before the children are freed.
    mouseOverChild_ = nullptr;
    FreeChildren();
    Invalidate();
}

void TPzGUIControl::ChildAdded(int index, TPzGUIObject*)
{
    // The first child added while nothing has the focus takes it.
    if (focusIndex_ == -1)
        focusIndex_ = index;
}

void TPzGUIControl::ChildRemoved(int index, TPzGUIObject* child)
{
    if (child == mouseOverChild_)
        mouseOverChild_ = nullptr; // never keep a pointer to a freed control
    // Removing the focused child hands the focus to the first child that can take it.
    if (index == focusIndex_)
        RefocusFirst();
}

void TPzGUIControl::MoveChildToFront(int index)
{
    // The front is index 0, so a focused child moved there keeps the focus.
    if (index == focusIndex_)
        focusIndex_ = 0;
    TPzGUIObject::MoveChildToFront(index);
}

void TPzGUIControl::MoveChildToBack(int index)
{
    // The back is the last index.
    if (index == focusIndex_)
        focusIndex_ = ChildCount() - 1;
    TPzGUIObject::MoveChildToBack(index);
}

void TPzGUIControl::Initialize()
{
    visible_ = true;
    enabled_ = true;
    // The caption and name default to the class name.
    caption_ = ClassName();
    Name = ClassName();
    InputOptions = ioMouse | ioKeys;
    mouseOverChild_ = nullptr;
}

void TPzGUIControl::Finalize()
{
    // Releases the control's pixel buffer.
    buffer_.SetSize(0, 0);
}

void TPzGUIControl::DoHide()
{
    TPzGUIControl* parent = ParentControl();
    // A hidden child that held the focus hands it to the first visible, enabled child.
    if (parent && parent->FocusIndex() == parent->IndexOfChild(this))
        parent->RefocusFirst();
    Invalidate();
}

void TPzGUIControl::DoShow()
{
    TPzGUIControl* parent = ParentControl();
    // A parent with nothing focused picks a child once one shows.
    if (parent && parent->FocusIndex() == -1)
        parent->RefocusFirst();
    Invalidate();
}

void TPzGUIControl::DoResize()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (TPzGUIControl* child = ControlAt(i))
            child->ParentResized();
}

void TPzGUIControl::Invalidate()
{
    // The root repaints at its last origin; a control whose parent is not a GUI control does
    // nothing.
    if (TPzGUIControl* parent = ParentControl())
        parent->Invalidate();
    else if (!Parent())
        Paint(paintOrigin_);
}

void TPzGUIControl::InvalidateArea(const graphics::TRect& area)
{
    if (TPzGUIControl* parent = ParentControl())
        return parent->InvalidateArea(area);
    if (Parent())
        return;
    TPzCustomGraphicEngine* engine = CurrentGraphicEngine();
    if (area.IsEmpty() || !engine)
        return;
    // An engine with no surface to clip paints the whole tree instead.
    if (!engine->SetClipRect(area))
        return Paint(paintOrigin_);
    // The clip is reset when this returns, even if painting throws.
    struct ClipGuard {
        TPzCustomGraphicEngine* engine;
        ~ClipGuard() { engine->ResetClipRect(); }
    } guard{engine};
    Paint(paintOrigin_);
}

void TPzGUIControl::MouseEnter()
{
    hot_ = true;
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TPzGUIControl::MouseLeave()
{
    hot_ = false;
    if (OnMouseLeave)
        OnMouseLeave(this);
}

std::string TPzGUIControl::GetSkinName() const
{
    return ClassName();
}

TPzGUIDrawState TPzGUIControl::GetDrawState() const
{
    if (!enabled_)
        return dsDisabled;
    return hot_ ? dsHot : dsNormal;
}

graphics::TRect TPzGUIControl::GetClientRect() const
{
    return {0, 0, width_, height_};
}

void TPzGUIControl::PaintBackground(graphics::TPoint)
{
    if (CurrentGraphicEngine()->CanPaintControl(GetDrawState()))
        PaintContent();
}

void TPzGUIControl::Paint(graphics::TPoint origin)
{
    // Kept so that Invalidate repaints at the same origin.
    paintOrigin_ = origin;
    const graphics::TPoint p{origin.X + left_, origin.Y + top_};
    TPzCustomGraphicEngine* engine = CurrentGraphicEngine();
    if (!engine)
        return; // nothing to paint into yet
    engine->BeginUpdate();
    // Closes the engine update on every exit, including an exception.
    struct UpdateGuard {
        TPzCustomGraphicEngine* engine;
        ~UpdateGuard() { engine->EndUpdate(); }
    } guard{engine};
    // In a repaint of one area, a child that covers it hides everything painted before it.
    int bottom = ChildCount() - 1;
    bool covered = false;
    // Finds the topmost visible child covering the clip. For example, with three children and
    // child 1 covering it, the control's own background and child 2 are skipped, and children 1
    // and 0 are painted.
    if (const std::optional<graphics::TRect> clip = engine->ClipRect())
        for (int i = 0; i < ChildCount() && !covered; ++i)
            if (TPzGUIControl* child = ControlAt(i); child && child->Visible() && child->CoversArea(*clip)) {
                bottom = i;
                covered = true;
            }
    if (!covered) {
        PaintBackground(p);
        PaintOverlay(p);
    }
    // Paints from back to front, so index 0 ends up on top.
    for (int i = bottom; i >= 0; --i) {
        TPzGUIControl* child = ControlAt(i);
        if (child && child->Visible())
            child->Paint(p);
    }
}

graphics::TRect TPzGUIControl::GetBoundsRect() const
{
    return {left_, top_, left_ + width_, top_ + height_};
}

graphics::TRect TPzGUIControl::GetPaintRect() const
{
    return GetBoundsRect();
}

graphics::TRect TPzGUIControl::GetScreenRect() const
{
    const graphics::TRect bounds = GetBoundsRect();
    // Adds up the offsets of every ancestor control.
    if (const TPzGUIControl* parent = ParentControl()) {
        const graphics::TRect outer = parent->GetScreenRect();
        return bounds.Offset(outer.Left, outer.Top);
    }
    return bounds;
}

// Works in the parent's coordinates; a control at left 0 with width 10 takes x from 0 to 10, which
// is 11 columns.
bool TPzGUIControl::HitTest(graphics::TPoint point) const
{
    // The right and bottom edges count as inside.
    return point.X >= left_ && point.X <= left_ + width_ && point.Y >= top_ && point.Y <= top_ + height_;
}

void TPzGUIControl::BringToFront()
{
    if (TPzGUIControl* parent = ParentControl())
        parent->MoveChildToFront(parent->IndexOfChild(this));
}

void TPzGUIControl::SendToBack()
{
    if (TPzGUIControl* parent = ParentControl())
        parent->MoveChildToBack(parent->IndexOfChild(this));
}

void TPzGUIControl::SetFocus()
{
    if (TPzGUIControl* parent = ParentControl()) {
        // Sets the index directly, so no DoFocus runs, and then focuses each ancestor in turn.
        parent->focusIndex_ = parent->IndexOfChild(this);
        parent->SetFocus();
    }
}

} // namespace gui
